/*
 * Puts a job state back to idle and records a cancel request.
 */
#include "print/PrintJobState.h"

namespace tessaryn {

void PrintJobState::reset()
{
    isPaused = false;
    cancelRequested = false;
    autoCut = false;
    printDesignMode = false;
    hflip = false;
    onlySelectedData = true;
    copyCount = 1;
    pageCount = 1;
    currentPage = -1;
    currentCopy = 0;
    percent = 0;
    isPrinting = false;
}

void PrintJobState::requestCancel()
{
    // Clearing the pause along with the cancel lets a paused sender reach its next check and stop.
    cancelRequested = true;
    isPaused = false;
}

} // namespace tessaryn
