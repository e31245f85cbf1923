#pragma once

#include "print/PrintJobEvents.h"

#include <QtGlobal>
#include <atomic>

namespace tessaryn {

// The state of the print job, one per document. Each field is written by one
// thread and polled by others, so every field is a single atomic value and
// no lock is needed to read it. Listeners that want to hear the job rather
// than look at it connect to `events`.
class PrintJobState {
public:
    std::atomic<bool> batchContinue{true};
    // Whether the job ends by feeding the tape out (the printer's "ZZ"
    // command) or cutting it: a batch leaves it to its last job.
    std::atomic<bool> needPrintZZ{true};
    std::atomic<int> labelCount{1};
    std::atomic<int> currentLabelIndex{1};
    // The journal's batch the jobs started now print files of (0: none);
    // a job's file is currentLabelIndex.
    std::atomic<qint64> journalBatch{0};

    std::atomic<bool> isPrinting{false};
    std::atomic<bool> isPaused{false};
    std::atomic<bool> cancelRequested{false};
    std::atomic<bool> autoCut{false};
    std::atomic<bool> printDesignMode{false};
    std::atomic<bool> hflip{false};
    std::atomic<bool> onlySelectedData{true};
    std::atomic<int> paperLength{0};
    std::atomic<int> copyCount{1};
    std::atomic<int> pageCount{1};
    std::atomic<int> currentPage{-1};
    std::atomic<int> currentCopy{0};
    std::atomic<int> percent{0};
    // Label copies whose body the printer has taken, counted up as they
    // print; kept by reset() so a job's count can be read after it ends.
    std::atomic<int> copiesSent{0};
    // Label copies the job prints in all (a resumed job only its part),
    // set when it starts; kept by reset() as copiesSent is.
    std::atomic<int> jobCopies{0};

    // The job's start, progress and end as signals, for whoever listens
    // (the scripting service): sent by the job code, untouched by reset().
    PrintJobEvents events;

    // Back to the idle state. batchContinue, needPrintZZ, labelCount,
    // currentLabelIndex and paperLength keep their values.
    void reset();

    // What the user asks from the progress page: stop at the next check.
    void requestCancel();
};

} // namespace tessaryn
