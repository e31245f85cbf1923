/*
 * Estimates a serial print job by rendering up to kMeasuredRecords labels into raster blocks,
 * totalling their lines, bytes, blocks and cuts, and scaling those totals to every record and
 * copy. Beside the totals it builds two JobTimeline runs. One covers the measured label bodies and
 * is added scaled. The other holds the steps made once per job: the start, the last label's
 * trailer and the final feed, or the blank feed and cut. The second compute overload supplies the
 * rasters by drawing the source's labels with a RenderWorker, and toJson reports the result
 * rounded to tenths.
 */
#include "print/JobEstimate.h"

#include "print/JobSequence.h"
#include "print/JobTimeline.h"
#include "print/LabelRaster.h"
#include "print/PrintJobState.h"
#include "print/PrintLabelSource.h"
#include "print/RasterEncoder.h"
#include "print/RenderWorker.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cmath>

namespace tessaryn {

namespace {

struct PassTotals {
    qint64 lines = 0;
    qint64 bytes = 0;
    qint64 blocks = 0;
    int cuts = 0;
};

// Cut markers count only as cuts. Every other block adds its lines, its command length in bytes
// and one block.
PassTotals totalsOf(const std::vector<RasterBlock>& blocks)
{
    PassTotals t;
    for (const RasterBlock& block : blocks) {
        if (block.cutMarker) {
            ++t.cuts;
            continue;
        }
        t.lines += block.lineCount;
        t.bytes += block.commandLength();
        ++t.blocks;
    }
    return t;
}

} // namespace

bool JobEstimate::compute(const PrintJobState& state, int dotsPerMm, const PrintTimings& timings,
                          const RasterOf& raster, JobEstimate& out)
{
    out = JobEstimate();
    out.dotsPerMm = std::max(dotsPerMm, 1);
    // Design mode prints one label whatever the page count. Zero or negative counts are raised to
    // 1, so measured is never 0 and the scale below never divides by zero.
    const int pageCount = state.printDesignMode ? 1 : std::max(state.pageCount.load(), 1);
    const int copyCount = std::max(state.copyCount.load(), 1);
    const int measured = std::min(pageCount, kMeasuredRecords);
    out.extrapolated = measured < pageCount;

    // The job as the sender runs it: the measured labels once each (scaled
    // to every copy of every label below), the steps made once per job
    // apart.
    const auto timeline = [&] { return JobTimeline(timings, out.dotsPerMm, kLinkBaud, kHeadMmPerSecond); };
    JobTimeline labels = timeline();
    JobTimeline once = timeline();
    once.jobStart();
    const auto send = [](const std::vector<RasterBlock>& blocks, JobTimeline& steps) {
        for (const RasterBlock& block : blocks) {
            if (block.cutMarker)
                steps.cut();
            else
                steps.rasterBlock(block.commandLength(), block.lineCount);
        }
    };

    PassTotals body;     // every measured label, once
    PassTotals trailer;  // the last label's trailer pass
    for (int i = 0; i < measured; ++i) {
        LabelRaster label;
        if (!raster(i, label))
            return false;
        const PassTotals one = totalsOf(label.bodyBlocks);
        body.lines += one.lines;
        body.bytes += one.bytes;
        body.blocks += one.blocks;
        body.cuts += one.cuts;
        send(label.bodyBlocks, labels);
        // A long job ends with its last label: measure its trailer from the
        // last label measured.
        const bool last = i == measured - 1;
        // The body is sent once per measured label; only the trailer pass matters here. The last
        // measured label is looked up as the job's final label. With 2000 records only labels 0 to
        // 499 are measured, yet label 499 still brings the trailer when copyCount is above 1.
        for (const JobPass& pass : JobSequence::passesFor(last ? pageCount - 1 : i, pageCount, copyCount)) {
            if (pass.trailer) {
                trailer = totalsOf(label.trailerBlocks);
                send(label.trailerBlocks, once);
            }
        }
    }
    // Scale the measured labels up to the whole job.
    const double scale = double(pageCount) / measured * copyCount;
    auto scaled = [scale](qint64 v) { return qint64(std::llround(double(v) * scale)); };
    out.labels = pageCount * copyCount;
    out.labelLines = scaled(body.lines);
    out.trailerLines = trailer.lines;
    out.cuts = int(scaled(body.cuts));
    // The trailer is not scaled: it is sent once, whatever the size of the job.
    out.bytes = scaled(body.bytes) + trailer.bytes;
    out.blocks = scaled(body.blocks) + trailer.blocks;

    if (state.needPrintZZ) {
        if (state.autoCut) {
            // 13 mm of blank tape carry the last label past the cutter.
            const RasterBlock feed = RasterEncoder::blankFeed(out.dotsPerMm);
            out.feedLines = feed.lineCount;
            out.bytes += feed.commandLength();
            ++out.blocks;
            ++out.cuts;
            once.blankFeedAndCut(feed.commandLength(), feed.lineCount);
        } else {
            // The feed command moves the printed tape out past the cutter.
            out.feedLines = qint64(RasterEncoder::kLeadingMm) * out.dotsPerMm;
            once.feedOut(int(out.feedLines));
        }
    }
    // The measured labels' timeline is added scale times onto the job's single steps, giving the
    // whole job's times.
    once.add(labels, scale);
    out.seconds = once.seconds();
    out.linkSeconds = once.linkSeconds();
    out.headSeconds = once.headSeconds();
    out.waitSeconds = once.waitSeconds();
    return true;
}

bool JobEstimate::compute(PrintLabelSource& source, const PrintJobState& state, const PrintTimings& timings,
                          JobEstimate& out)
{
    const PrintLabelSettings label = source.labelSettings();
    RenderWorker::Job job = RenderWorker::jobFromState(state, timings.blockWidth);
    job.writeCache = false;
    RenderWorker worker(source);
    // Each raster is moved out of the worker's result; a null result fails the whole estimate.
    return compute(state, label.dotsPerMm(), timings,
                   [&](int index, LabelRaster& raster) {
                       std::unique_ptr<LabelRaster> drawn = worker.renderRaster(index, job, label);
                       if (!drawn)
                           return false;
                       raster = std::move(*drawn);
                       return true;
                   },
                   out);
}

QString JobEstimate::toJson() const
{
    // Lengths and times are rounded to tenths: 1234 lines at 8 dots per mm are 154.25 mm, reported
    // as 154.3.
    auto mm = [this](qint64 lines) { return std::round(millimetres(lines) * 10.0) / 10.0; };
    const QJsonObject o{
        {QStringLiteral("labels"), labels},
        {QStringLiteral("lengthMm"), mm(totalLines())},
        {QStringLiteral("labelsMm"), mm(labelLines)},
        {QStringLiteral("trailerMm"), mm(trailerLines)},
        {QStringLiteral("feedMm"), mm(feedLines)},
        {QStringLiteral("cuts"), cuts},
        {QStringLiteral("bytes"), double(bytes)},
        {QStringLiteral("seconds"), std::round(seconds * 10.0) / 10.0},
        {QStringLiteral("linkSeconds"), std::round(linkSeconds * 10.0) / 10.0},
        {QStringLiteral("headSeconds"), std::round(headSeconds * 10.0) / 10.0},
        {QStringLiteral("waitSeconds"), std::round(waitSeconds * 10.0) / 10.0},
        {QStringLiteral("transferSeconds"), std::round(transferSeconds() * 10.0) / 10.0},
        {QStringLiteral("extrapolated"), extrapolated},
    };
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

} // namespace tessaryn
