/*
 * Forwards every progress-page call to the shared PrintJobState, loading the atomic value and
 * narrowing it to the width the page expects. The setters write straight into the state, so the
 * page's changes reach the workers at their next poll. The two counters for labelsPrinted and
 * labelsInJob stay plain ints.
 */
#include "print/PrintProgressInfo.h"

#include "print/PrintJobState.h"

namespace tessaryn {

PrintProgressInfo::PrintProgressInfo(PrintJobState& state)
    : m_state(state)
{
}

bool PrintProgressInfo::isPrinting() const { return m_state.isPrinting; }
bool PrintProgressInfo::isPaused() const { return m_state.isPaused; }
void PrintProgressInfo::setPaused(bool paused) { m_state.isPaused = paused; }
// The value is truncated to qint16, so a count above 32767 wraps around.
qint16 PrintProgressInfo::pageCount() const { return qint16(m_state.pageCount.load()); }
// The state's currentPage starts at -1, so the page reads 0 labels done before the first one is
// finished and 1 once label 0 is finished.
qint16 PrintProgressInfo::currentPage() const { return qint16(m_state.currentPage.load() + 1); }
qint16 PrintProgressInfo::percent() const { return qint16(m_state.percent.load()); }
// This goes through requestCancel, so the pause is cleared as well and a paused sender gets to see
// the cancel.
void PrintProgressInfo::cancel() { m_state.requestCancel(); }
qint32 PrintProgressInfo::paperLength() const { return m_state.paperLength; }
qint16 PrintProgressInfo::currentCopy() const { return qint16(m_state.currentCopy.load() + 1); }
qint16 PrintProgressInfo::copyCount() const { return qint16(m_state.copyCount.load()); }
bool PrintProgressInfo::printDesignMode() const { return m_state.printDesignMode; }
void PrintProgressInfo::setPrintDesignMode(bool on) { m_state.printDesignMode = on; }
bool PrintProgressInfo::hflip() const { return m_state.hflip; }
void PrintProgressInfo::setHFlip(bool on) { m_state.hflip = on; }
bool PrintProgressInfo::onlySelectedData() const { return m_state.onlySelectedData; }
void PrintProgressInfo::setOnlySelectedData(bool on) { m_state.onlySelectedData = on; }
qint16 PrintProgressInfo::labelCount() const { return qint16(m_state.labelCount.load()); }
qint16 PrintProgressInfo::currentLabelIndex() const { return qint16(m_state.currentLabelIndex.load()); }
bool PrintProgressInfo::needPrintZZ() const { return m_state.needPrintZZ; }

int PrintProgressInfo::labelsPrinted() const { return m_state.copiesSent; }
int PrintProgressInfo::labelsInJob() const { return m_state.jobCopies; }

} // namespace tessaryn
