/*
 * Accumulates a serial job's estimated wall time step by step, and keeps the link, head and pause
 * totals apart as well. The public steps are built from pause, exchange and transfer, and add
 * folds in a scaled copy of another timeline.
 */
#include "print/JobTimeline.h"

#include <algorithm>

namespace tessaryn {

namespace {

constexpr int kBitsPerByte = 11; // start, 8 data bits, odd parity, stop

} // namespace

JobTimeline::JobTimeline(const PrintTimings& timings, int dotsPerMm, int baud, double headMmPerSecond)
    : m_timings(timings)
    , m_dotsPerMm(std::max(dotsPerMm, 1))
    , m_baud(baud)
    , m_headMmPerSecond(headMmPerSecond)
{
}

double JobTimeline::linkTime(qint64 bytes) const
{
    // Each byte costs 11 bits, so 1000 bytes at 115200 baud take about 0.095 s; a zero baud counts
    // as no time.
    return m_baud > 0 ? double(bytes) * kBitsPerByte / m_baud : 0.0;
}

double JobTimeline::headTime(qint64 lines) const
{
    // 800 lines at 8 dots per mm and 50 mm/s take 2 s.
    return m_headMmPerSecond > 0 ? double(lines) / m_dotsPerMm / m_headMmPerSecond : 0.0;
}

void JobTimeline::pause(int ms)
{
    // Negative pauses count as zero.
    const double s = std::max(ms, 0) / 1000.0;
    m_seconds += s;
    m_waitSeconds += s;
}

void JobTimeline::exchange(int outBytes, int inBytes)
{
    m_seconds += linkTime(outBytes) + linkTime(inBytes);
}

void JobTimeline::transfer(qint64 bytes, int lines, int replyBytes)
{
    const double link = linkTime(bytes);
    const double head = headTime(lines);
    m_linkSeconds += link;
    m_headSeconds += head;
    // The link and the head overlap, so the wall time takes the larger of the two and then the
    // reply. The separate totals still count both in full.
    m_seconds += std::max(link, head) + linkTime(replyBytes);
}

void JobTimeline::cassetteCheck()
{
    pause(m_timings.cassettePause);
    exchange(kShortCommandBytes, kStatusReplyBytes);
}

void JobTimeline::jobStart()
{
    pause(m_timings.discoverySettle);
    cassetteCheck();
    pause(m_timings.startSenderDelay);
}

void JobTimeline::rasterBlock(qint64 bytes, int lines)
{
    cassetteCheck();
    pause(m_timings.sleepBeforePrint);
    pause(m_timings.blockWritePause);
    // The printer reports progress once per full 100 lines, then its status: 250 lines mean 2 × 6
    // + 13 = 25 reply bytes.
    transfer(bytes, lines, lines / kProgressLines * kProgressReplyBytes + kStatusReplyBytes);
}

void JobTimeline::cut()
{
    cassetteCheck();
    pause(m_timings.sleepBeforePrint);
    pause(m_timings.commandRetryPause);
    exchange(kShortCommandBytes, kShortReplyBytes);
}

void JobTimeline::feedOut(int feedLines)
{
    pause(m_timings.sleepBeforeZZ);
    pause(m_timings.commandRetryPause);
    exchange(kShortCommandBytes, kShortReplyBytes);
    // The printer answers the feed command at once and feeds while the
    // sender waits: the longer of the two counts.
    const double waited = std::max(m_timings.afterFeedReply, 0) / 1000.0 + std::max(m_timings.afterFeed, 0) / 1000.0;
    const double feeding = headTime(feedLines);
    m_waitSeconds += waited;
    m_headSeconds += feeding;
    // The waits and the feeding run side by side, so only the longer adds to the wall time.
    m_seconds += std::max(waited, feeding);
}

void JobTimeline::blankFeedAndCut(qint64 bytes, int lines)
{
    pause(m_timings.beforeBlankFeed);
    pause(m_timings.sleepBeforeZZ);
    pause(m_timings.commandRetryPause);
    transfer(bytes, lines, kStatusReplyBytes);
    pause(m_timings.afterFeedReply);
    pause(m_timings.beforeFinalCut);
    pause(m_timings.commandRetryPause);
    exchange(kShortCommandBytes, kShortReplyBytes);
    pause(m_timings.afterFinalCut);
}

void JobTimeline::add(const JobTimeline& other, double times)
{
    m_seconds += other.m_seconds * times;
    m_linkSeconds += other.m_linkSeconds * times;
    m_headSeconds += other.m_headSeconds * times;
    m_waitSeconds += other.m_waitSeconds * times;
}

} // namespace tessaryn
