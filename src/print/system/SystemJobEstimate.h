#pragma once

#include <QString>

namespace tessaryn {

class PrintJobState;
struct PrintLabelSettings;

// What a print on a system printer will use, as far as it can be known
// before the scheduler has it: how many labels and pages, the page each
// label goes on and the length of tape or labels they take. The queue's
// driver decides the timing, so there is none.
struct SystemJobEstimate {
    QString queue;
    bool queueKnown = false; // the queue was found and read
    int labels = 0;
    int pages = 0;
    double pageWidthMm = 0;  // across the feed
    double pageLengthMm = 0; // along the feed
    double lengthMm = 0;     // every page, one after another

    // The job `state` describes (after the print settings step) for a label
    // with `label`'s settings, on the queue its printer type names.
    static SystemJobEstimate compute(const PrintLabelSettings& label, const PrintJobState& state);

    // {"system":true,"queue":..,"queueKnown":..,"labels":..,"pages":..,
    //  "pageWidthMm":..,"pageLengthMm":..,"lengthMm":..}
    QString toJson() const;
};

} // namespace tessaryn
