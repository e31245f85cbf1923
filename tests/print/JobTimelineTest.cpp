#include "print/JobEstimate.h"
#include "print/JobTimeline.h"
#include "print/LabelRaster.h"
#include "print/PrintJobState.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace tessaryn;

namespace {

constexpr int kBaud = 115200;
constexpr double kHeadMmPerSecond = 50.0;
constexpr int kDotsPerMm = 8;

double link(qint64 bytes)
{
    return double(bytes) * 11 / kBaud;
}

double head(qint64 lines)
{
    return double(lines) / kDotsPerMm / kHeadMmPerSecond;
}

PrintTimings noPauses()
{
    PrintTimings t = PrintTimings::immediate();
    t.discoverySettle = t.cassettePause = t.startSenderDelay = 0;
    return t;
}

JobTimeline timeline(const PrintTimings& t)
{
    return JobTimeline(t, kDotsPerMm, kBaud, kHeadMmPerSecond);
}

// What the short commands and answers of a raster block take on the link.
double blockExchanges(int lines)
{
    return link(JobTimeline::kShortCommandBytes + JobTimeline::kStatusReplyBytes) // the cassette check
           + link(lines / JobTimeline::kProgressLines * JobTimeline::kProgressReplyBytes + JobTimeline::kStatusReplyBytes);
}

} // namespace

// The head prints a block while its bytes still arrive: the block takes the
// slower of the two, whichever that is, and each still counts alone.
TEST(JobTimelineTest, LinkAndHeadOfABlockOverlap)
{
    struct Row {
        int line;
        qint64 bytes;
        int lines;
    };
    const Row rows[] = {
        {__LINE__, 4700, 320},   // the head is slower: 0.8 s against 0.45 s
        {__LINE__, 40000, 100},  // the link is slower: a dense block
        {__LINE__, 1000, 0},     // nothing to print
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        JobTimeline steps = timeline(noPauses());
        steps.rasterBlock(row.bytes, row.lines);
        EXPECT_DOUBLE_EQ(steps.linkSeconds(), link(row.bytes));
        EXPECT_DOUBLE_EQ(steps.headSeconds(), head(row.lines));
        EXPECT_DOUBLE_EQ(steps.waitSeconds(), 0.0);
        EXPECT_NEAR(steps.seconds(), std::max(link(row.bytes), head(row.lines)) + blockExchanges(row.lines), 1e-9);
    }
}

// The sender waits its pauses one after another and the printer answers a
// block only once it is printed, so every pause adds to the time exactly
// once: never hidden behind the link, never counted twice.
TEST(JobTimelineTest, PausesAddOnceBesideTheBlock)
{
    const PrintTimings t; // the printer's own pauses
    JobTimeline bare = timeline(noPauses());
    bare.rasterBlock(4700, 320);
    JobTimeline paused = timeline(t);
    paused.rasterBlock(4700, 320);
    const double pauses = (t.cassettePause + t.sleepBeforePrint + t.blockWritePause) / 1000.0;
    EXPECT_DOUBLE_EQ(paused.waitSeconds(), pauses);
    EXPECT_NEAR(paused.seconds(), bare.seconds() + pauses, 1e-9);
    // Less than the parts one after another, more than the pauses and
    // the slower of link and head.
    EXPECT_LT(paused.seconds(), paused.linkSeconds() + paused.headSeconds() + paused.waitSeconds());
    EXPECT_GT(paused.seconds(), paused.waitSeconds() + std::max(paused.linkSeconds(), paused.headSeconds()));
}

// The steps made once per job and those made at its end, each from its own
// settings; the tape fed out at the end moves while the sender waits after
// the printer's answer, so only a feed longer than the wait adds.
TEST(JobTimelineTest, StartAndEndOfAJob)
{
    PrintTimings t;
    const double exchange = link(JobTimeline::kShortCommandBytes + JobTimeline::kShortReplyBytes);
    const double cassette = link(JobTimeline::kShortCommandBytes + JobTimeline::kStatusReplyBytes);

    JobTimeline start = timeline(t);
    start.jobStart();
    EXPECT_NEAR(start.seconds(), (t.discoverySettle + t.cassettePause + t.startSenderDelay) / 1000.0 + cassette, 1e-9);

    const int feedLines = 13 * kDotsPerMm;
    JobTimeline feed = timeline(t);
    feed.feedOut(feedLines);
    const double feedWaits = (t.sleepBeforeZZ + t.commandRetryPause + t.afterFeedReply + t.afterFeed) / 1000.0;
    EXPECT_DOUBLE_EQ(feed.headSeconds(), head(feedLines));
    EXPECT_DOUBLE_EQ(feed.waitSeconds(), feedWaits);
    EXPECT_NEAR(feed.seconds(), feedWaits + exchange, 1e-9);
    // With no wait after the answer the feed itself is waited for.
    t.afterFeedReply = t.afterFeed = 0;
    JobTimeline quick = timeline(t);
    quick.feedOut(feedLines);
    EXPECT_NEAR(quick.seconds(), (t.sleepBeforeZZ + t.commandRetryPause) / 1000.0 + exchange + head(feedLines), 1e-9);

    const PrintTimings d;
    JobTimeline cutEnd = timeline(d);
    cutEnd.blankFeedAndCut(200, feedLines);
    const double cutWaits = (d.beforeBlankFeed + d.sleepBeforeZZ + d.commandRetryPause + d.afterFeedReply
                             + d.beforeFinalCut + d.commandRetryPause + d.afterFinalCut)
                            / 1000.0;
    EXPECT_DOUBLE_EQ(cutEnd.waitSeconds(), cutWaits);
    EXPECT_NEAR(cutEnd.seconds(),
                cutWaits + std::max(link(200), head(feedLines)) + link(JobTimeline::kStatusReplyBytes) + exchange, 1e-9);
}

// A job's time grows by the same step for every label, and a label cut
// off the tape carries its cut's pauses: every label, not once per job.
TEST(JobTimelineTest, EveryLabelAddsItsBlocksAndItsCut)
{
    const PrintTimings t;
    const auto labelOf = [](bool cut) {
        return [cut](int, LabelRaster& raster) {
            RasterBlock lead;
            lead.lineCount = 104;
            lead.command = QByteArray(1500, 'x');
            RasterBlock rest;
            rest.lineCount = 216;
            rest.command = QByteArray(3100, 'x');
            RasterBlock marker;
            marker.cutMarker = true;
            raster.bodyBlocks = cut ? std::vector<RasterBlock>{lead, marker, rest} : std::vector<RasterBlock>{lead, rest};
            return true;
        };
    };
    const auto secondsFor = [&](int labels, bool cut) {
        PrintJobState state;
        state.pageCount = labels;
        state.copyCount = 1;
        state.autoCut = cut;
        state.needPrintZZ = true;
        JobEstimate estimate;
        EXPECT_TRUE(JobEstimate::compute(state, kDotsPerMm, t, labelOf(cut), estimate));
        return estimate.seconds;
    };
    JobTimeline plain = timeline(t);
    plain.rasterBlock(1500, 104);
    plain.rasterBlock(3100, 216);
    JobTimeline withCut = plain;
    withCut.cut();
    const double cutSeconds = (t.cassettePause + t.sleepBeforePrint + t.commandRetryPause) / 1000.0
                              + link(JobTimeline::kShortCommandBytes + JobTimeline::kStatusReplyBytes)
                              + link(JobTimeline::kShortCommandBytes + JobTimeline::kShortReplyBytes);
    EXPECT_NEAR(withCut.seconds() - plain.seconds(), cutSeconds, 1e-9);

    for (const bool cut : {false, true}) {
        SCOPED_TRACE(cut);
        const double perLabel = (cut ? withCut : plain).seconds();
        EXPECT_NEAR(secondsFor(21, cut) - secondsFor(1, cut), 20 * perLabel, 1e-6);
        EXPECT_NEAR(secondsFor(201, cut) - secondsFor(21, cut), 180 * perLabel, 1e-6);
    }
}
