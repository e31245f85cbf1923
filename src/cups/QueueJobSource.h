#pragma once

#include "print/PrintLabelSource.h"

namespace tessaryn {

// The printing code's view of a queue job: the labels arrive finished from
// the filter, so this source only describes them (size across the tape,
// resolution) for the cassette checks. It never draws.
class QueueJobSource final : public PrintLabelSource {
public:
    QueueJobSource(int crossTapeDots, int dotsPerMm, int labelCount);

    PrintLabelSettings labelSettings() const override { return m_settings; }
    int prepareRecords(bool) override { return m_labelCount; }
    int serialLabelCount() override { return 1; }
    bool generateSerialRecords(int) override { return false; }
    QImage renderLabel(const LabelRenderRequest&) override { return {}; }

private:
    PrintLabelSettings m_settings;
    int m_labelCount;
};

} // namespace tessaryn
