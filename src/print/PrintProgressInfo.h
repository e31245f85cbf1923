#pragma once

#include <QtGlobal>

namespace tessaryn {

class PrintJobState;

// What the progress page reads and sets while a job runs: a thin window on
// the job state, holding nothing of its own. Counters are reported 1-based
// and truncated to 16 bits as the page expects.
class PrintProgressInfo {
public:
    explicit PrintProgressInfo(PrintJobState& state);

    bool isPrinting() const;
    bool isPaused() const;
    // false lets a paused sender go on to its next cassette check
    void setPaused(bool paused);
    qint16 pageCount() const;
    qint16 currentPage() const; // labels done
    qint16 percent() const;
    void cancel();
    qint32 paperLength() const;
    qint16 currentCopy() const;
    qint16 copyCount() const;
    bool printDesignMode() const;
    void setPrintDesignMode(bool on);
    bool hflip() const;
    void setHFlip(bool on);
    bool onlySelectedData() const;
    void setOnlySelectedData(bool on);
    qint16 labelCount() const;
    qint16 currentLabelIndex() const;
    bool needPrintZZ() const;
    // Label copies of the job that have come out of the printer, and the
    // copies the job prints in all.
    int labelsPrinted() const;
    int labelsInJob() const;

private:
    PrintJobState& m_state;
};

} // namespace tessaryn
