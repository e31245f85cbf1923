#pragma once

#include "print/PrintLabelSource.h"

#include <memory>

namespace tessaryn {

class CTessarynDoc;

// Printing's view of the document: its settings, its data records and its
// labels drawn one at a time.
class DocumentPrintSource final : public PrintLabelSource {
public:
    explicit DocumentPrintSource(CTessarynDoc& document) : m_document(document) {}
    // Prints from a document of its own (a job's copy of the label).
    explicit DocumentPrintSource(std::unique_ptr<CTessarynDoc> document);
    ~DocumentPrintSource() override;

    PrintLabelSettings labelSettings() const override;
    int prepareRecords(bool onlySelected) override;
    int serialLabelCount() override;
    bool generateSerialRecords(int count) override;
    QImage renderLabel(const LabelRenderRequest& request) override;
    QString labelValues(const LabelRenderRequest& request) override;
    // Absolute; empty for a label only ever held in a working copy.
    QString labelPath() const override;
    QByteArray labelImage() override;
    QString contentHash() override;
    bool makeJobCopy(std::unique_ptr<PrintLabelSource>& copy) override;

private:
    std::unique_ptr<CTessarynDoc> m_owned; // before m_document, which may name it
    CTessarynDoc& m_document;
};

} // namespace tessaryn
