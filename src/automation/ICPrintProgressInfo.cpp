/*
 * Shows the print job's state to pages as Qt properties that notify through a single changed
 * signal. A 100 ms timer reads all sixteen readable values into one array and emits changed only
 * when the array differs from the last one. Each setter writes through to the job state, then
 * polls at once, so a page sees its own change without waiting for the next tick.
 */
#include "automation/ICPrintProgressInfo.h"

namespace tessaryn {

namespace {
constexpr int kPollMs = 100;
}

ICPrintProgressInfo::ICPrintProgressInfo(PrintJobState& state, QObject* parent)
    : QObject(parent)
    , m_info(state)
{
    // Seeding the last snapshot from the current state keeps the first tick from announcing a
    // change no one made.
    m_last = snapshot();
    m_timer.setInterval(kPollMs);
    connect(&m_timer, &QTimer::timeout, this, &ICPrintProgressInfo::poll);
    m_timer.start();
}

std::array<int, 16> ICPrintProgressInfo::snapshot() const
{
    // The bools become 0 or 1, so one array comparison covers every property.
    return {isPrinting(), isPaused(), PageCount(), CurrentPage(), percent(), PaperLength(), CurrentCopy(),
            CopyCount(), PrintDesignMode(), HFlip(), OnlySelectedData(), LabelCount(), CurrentLabelIndex(),
            NeedPrintZZ(), LabelsPrinted(), LabelsInJob()};
}

void ICPrintProgressInfo::poll()
{
    const auto now = snapshot();
    if (now == m_last)
        return;
    m_last = now;
    emit changed();
}

void ICPrintProgressInfo::setIsPaused(bool paused)
{
    m_info.setPaused(paused);
    poll();
}

void ICPrintProgressInfo::setPrintDesignMode(bool on)
{
    m_info.setPrintDesignMode(on);
    poll();
}

void ICPrintProgressInfo::setHFlip(bool on)
{
    m_info.setHFlip(on);
    poll();
}

void ICPrintProgressInfo::setOnlySelectedData(bool on)
{
    m_info.setOnlySelectedData(on);
    poll();
}

void ICPrintProgressInfo::Cancel()
{
    m_info.cancel();
    poll();
}

} // namespace tessaryn
