#pragma once

#include "print/PrintLabelSource.h"

namespace tessaryn {

class CTessarynDoc;

// Printing's view of the document: its settings, its data records and its
// labels drawn one at a time.
class DocumentPrintSource final : public PrintLabelSource {
public:
    explicit DocumentPrintSource(CTessarynDoc& document) : m_document(document) {}

    PrintLabelSettings labelSettings() const override;
    int prepareRecords(bool onlySelected) override;
    int serialLabelCount() override;
    bool generateSerialRecords(int count) override;
    QImage renderLabel(const LabelRenderRequest& request) override;

private:
    CTessarynDoc& m_document;
};

} // namespace tessaryn
