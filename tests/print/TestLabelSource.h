#pragma once

#include "print/PrintLabelSource.h"

#include <QStringList>
#include <atomic>
#include <mutex>

namespace tessaryn {

// A label of the records' values drawn as Code 39 bars (ISO/IEC 16388), so
// that what the simulated printer prints can be read back with a decoder.
class TestLabelSource : public PrintLabelSource {
public:
    explicit TestLabelSource(QStringList records = {QStringLiteral("R1")});

    PrintLabelSettings settings;
    QStringList records;
    QStringList selected;      // what onlySelectedData prints
    int serialLabels = 1;      // labels a design-mode serial number makes
    int failAtRecord = -1;     // renderLabel returns a null image there

    PrintLabelSettings labelSettings() const override { return settings; }
    int prepareRecords(bool onlySelected) override;
    int serialLabelCount() override { return serialLabels; }
    bool generateSerialRecords(int count) override;
    QImage renderLabel(const LabelRenderRequest& request) override;
    QString labelValues(const LabelRenderRequest& request) override;
    QString labelPath() const override { return path; }
    QString contentHash() override;

    QString path = QStringLiteral("/labels/test.kql"); // what the journal records

    int renders() const { return m_renders; }
    LabelRenderRequest lastRequest() const;

    // Code 39 modules of `text` with start and stop characters, 'n'/'w' per
    // element, bars and spaces alternating; empty for characters not in the
    // small table the tests use.
    static QString code39(const QString& text);

private:
    QStringList m_printing;
    std::atomic<int> m_renders{0};
    mutable std::mutex m_mutex;
    LabelRenderRequest m_last;
};

} // namespace tessaryn
