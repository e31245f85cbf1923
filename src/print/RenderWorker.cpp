/*
 * Turns the records of a label source into printer input: each label is drawn by the source,
 * pasted onto a white bitmap sized to the label plus cross-tape padding, checked against
 * PrinterLimits and encoded into a LabelRaster. runPrint is the producer side of a LabelQueue: it
 * waits for room before each label and calls finishProducing once its loop ends. runPreview
 * instead draws every record with its own background straight into the cache. The static helpers
 * size the raster from the settings alone, so a job can be refused before anything is drawn.
 */
#include "print/RenderWorker.h"

#include "print/CutMarks.h"
#include "print/LabelQueue.h"
#include "print/PrintJobState.h"
#include "print/PrintLabelSource.h"
#include "print/PrinterLimits.h"
#include "print/RasterEncoder.h"

#include <QPainter>
#include <chrono>

namespace tessaryn {

RenderWorker::Job RenderWorker::jobFromState(const PrintJobState& state, int blockWidth)
{
    Job job;
    // Design mode prints a single page whatever the state's page count; otherwise the count is
    // raised to at least 1, so a zero or negative count still prints one page.
    job.pageCount = state.printDesignMode ? 1 : std::max(1, state.pageCount.load());
    job.copyCount = state.copyCount;
    job.labelCount = state.labelCount;
    job.designMode = state.printDesignMode;
    job.autoCut = state.autoCut;
    job.hflip = state.hflip;
    job.blockWidth = blockWidth;
    return job;
}

RenderWorker::RenderWorker(PrintLabelSource& source, PrintCache cache)
    : m_source(source)
    , m_cache(std::move(cache))
{
}

int RenderWorker::crossTapePadding(const PrintLabelSettings& label)
{
    return PrinterLimits::crossTapePadding(label.crossTapeDots(), label.dotsPerMm());
}

int RenderWorker::lineDots(const PrintLabelSettings& label)
{
    // Direction 0 runs the print line across the label's height plus padding, other directions
    // across its width, and hotThrink doubles it; a height of 100 dots with 16 dots of padding
    // gives 116, or 232 with hotThrink.
    const int pixels = label.direction == 0 ? label.heightDots() + crossTapePadding(label) : label.widthDots();
    return pixels * (label.hotThrink ? 2 : 1);
}

namespace {

// The raster a label of these settings makes, before it is drawn.
PrinterLimits::Raster plannedRaster(const PrintLabelSettings& label)
{
    RasterOptions options;
    options.direction = label.direction == 0 ? 0 : 1;
    options.dotsPerMm = label.dotsPerMm();
    options.hotThrink = label.hotThrink;
    // Padding grows the raster only for direction 0, the same rule drawForPrint uses for the
    // bitmap height, so this check agrees with the one renderRaster makes on the drawn bitmap.
    const int padding = label.direction == 0 ? RenderWorker::crossTapePadding(label) : 0;
    return PrinterLimits::rasterOf(label.widthDots(), label.heightDots() + padding, options, label.crossTapeDots());
}

} // namespace

bool RenderWorker::fitsSerialPrinter(const PrintLabelSettings& label, QString* message)
{
    const PrinterLimits::Verdict verdict = PrinterLimits::check(plannedRaster(label));
    if (verdict == PrinterLimits::Verdict::Fits)
        return true;
    // The message is written only on refusal and only when a pointer is given; on success it is
    // left as it was.
    if (message)
        *message = PrinterLimits::message(verdict);
    return false;
}

QImage RenderWorker::drawForPrint(int index, const Job& job, const PrintLabelSettings& label)
{
    const int padding = crossTapePadding(label);
    LabelRenderRequest request;
    request.recordIndex = index;
    request.designMode = job.designMode;
    // With other directions the bitmap gets no extra height; the objects are shifted right by a
    // quarter of the padding instead.
    if (label.direction != 0)
        request.objectOffset = QPoint(padding / 4, 0);
    QImage drawn = m_source.renderLabel(request);
    if (drawn.isNull())
        return {};

    QImage bitmap(label.widthDots(), label.heightDots() + (label.direction == 0 ? padding : 0),
                  QImage::Format_RGB32);
    if (bitmap.isNull())
        return {};
    bitmap.fill(Qt::white);
    {
        // The painter lives in its own scope so that it has ended painting before CutMarks draws
        // on the same bitmap.
        QPainter painter(&bitmap);
        painter.drawImage(0, 0, drawn);
    }
    // Cut marks are drawn only when the tape is not cut automatically and more than one label goes
    // onto the strip, counting pages, copies and labels.
    if (!job.autoCut && (job.pageCount > 1 || job.copyCount > 1 || job.labelCount > 1))
        CutMarks::drawSerial(bitmap, label, padding);
    return bitmap;
}

std::unique_ptr<LabelRaster> RenderWorker::renderRaster(int index, const Job& job, const PrintLabelSettings& label)
{
    const QImage bitmap = drawForPrint(index, job, label);
    if (bitmap.isNull())
        return nullptr;
    if (job.writeCache)
        m_cache.saveAsPrinted(index, bitmap); // the preview page reads it; printing does not depend on it
    RasterOptions options;
    options.direction = label.direction == 0 ? 0 : 1;
    options.hotThrink = label.hotThrink;
    options.hflip = job.hflip;
    options.autoCut = job.autoCut;
    options.dotsPerMm = label.dotsPerMm();
    options.blockWidth = job.blockWidth;
    // The bitmap as drawn must be the label it claims to be: its lines are
    // what the printer is told to expect.
    if (PrinterLimits::check(PrinterLimits::rasterOf(bitmap, options, label.crossTapeDots()))
        != PrinterLimits::Verdict::Fits)
        return nullptr;
    // Encoding is reached only for a bitmap PrinterLimits accepts; a refused or unencodable bitmap
    // makes runPrint end with Failed.
    std::optional<LabelRaster> encoded = RasterEncoder::encode(bitmap, options);
    if (!encoded)
        return nullptr;
    auto raster = std::make_unique<LabelRaster>(std::move(*encoded));
    raster->labelIndex = index;
    // The values come from a second request, without label background and with an empty object
    // offset.
    raster->values = m_source.labelValues(LabelRenderRequest{index, job.designMode, {}, false});
    return raster;
}

RenderWorker::Outcome RenderWorker::runPrint(const Job& job, LabelQueue& queue, const std::atomic<bool>& cancel)
{
    const PrintLabelSettings label = m_source.labelSettings();
    // A poll step below 1 ms is raised to 1 ms so waitForRoom never waits for zero time.
    const auto step = std::chrono::milliseconds(std::max(job.pollStep, 1));
    if (job.writeCache)
        m_cache.clear();
    Outcome outcome = Outcome::Finished;
    const int count = job.part.count(job.pageCount);
    // The loop stops at the first outcome other than Finished; a push refused by a closed queue
    // also ends it.
    for (int position = 0; position < count && outcome == Outcome::Finished; ++position) {
        const int i = job.part.pageAt(position);
        // Back-pressure: never more than two labels waiting for the sender.
        for (;;) {
            // Cancel is checked before the queue state on each poll, so a cancelled job reports
            // Cancelled even when the queue has closed as well.
            if (cancel) {
                outcome = Outcome::Cancelled;
                break;
            }
            if (queue.isClosed()) {
                outcome = Outcome::Closed;
                break;
            }
            if (queue.waitForRoom(step))
                break;
        }
        if (outcome != Outcome::Finished)
            break;
        std::unique_ptr<LabelRaster> raster = renderRaster(i, job, label);
        if (!raster) {
            outcome = Outcome::Failed;
            break;
        }
        if (!queue.push(std::move(raster)))
            outcome = Outcome::Closed;
    }
    // Only a render failure is passed on as an error; a cancel or a closed queue ends production
    // normally.
    queue.finishProducing(outcome == Outcome::Failed);
    return outcome;
}

int RenderWorker::runPreview(const Job& job)
{
    const PrintLabelSettings label = m_source.labelSettings();
    const int padding = crossTapePadding(label);
    // An invalid background colour falls back to white below.
    const QColor background(label.bkcolor);
    m_cache.clear();
    int written = 0;
    for (int i = 0; i < job.pageCount; ++i) {
        LabelRenderRequest request;
        request.recordIndex = i;
        request.designMode = job.designMode;
        request.labelBackground = true;
        if (label.direction != 0)
            request.objectOffset = QPoint(padding / 4, 0);
        const QImage drawn = m_source.renderLabel(request);
        // A record that cannot be drawn is skipped rather than ending the preview.
        if (drawn.isNull())
            continue;
        QImage bitmap(label.widthDots(), label.heightDots() + (label.direction == 0 ? padding : 0),
                      QImage::Format_RGB32);
        bitmap.fill(background.isValid() ? background : QColor(Qt::white));
        {
            QPainter painter(&bitmap);
            painter.drawImage(0, 0, drawn);
        }
        if (job.hflip)
            bitmap.mirror(true, false);
        // Files are numbered by how many were saved, not by record: if record 1 fails, record 2 is
        // saved as index 1, so the indices stay contiguous.
        if (m_cache.save(written, bitmap))
            ++written;
    }
    return written;
}

} // namespace tessaryn
