#pragma once

#include "print/JobPart.h"
#include "print/LabelRaster.h"
#include "print/PrintCache.h"
#include "print/PrintLabelSettings.h"

#include <QImage>
#include <atomic>
#include <memory>

namespace tessaryn {

class LabelQueue;
class PrintJobState;
class PrintLabelSource;

// Draws every label of a job into a bitmap, keeps it in the print cache and
// turns it into raster blocks for the sender, at most two labels ahead.
class RenderWorker {
public:
    struct Job {
        int pageCount = 1;
        int copyCount = 1;
        int labelCount = 1;
        bool designMode = false;
        bool autoCut = false;
        bool hflip = false;
        int blockWidth = 1360;
        bool writeCache = true;
        int pollStep = 100;
        // The labels to print, of pageCount records (all by default).
        JobPart part;
    };
    enum class Outcome { Finished, Cancelled, Closed, Failed };

    static Job jobFromState(const PrintJobState& state, int blockWidth);

    RenderWorker(PrintLabelSource& source, PrintCache cache = PrintCache());

    // Cross-tape padding in dots: narrow tapes (14 mm and less) get 16 dots.
    static int crossTapePadding(const PrintLabelSettings& label);

    // The dots of one print line the raster commands will carry for this
    // label, and whether the serial printer can print it at all
    // (PrinterLimits: the command has three digits for the dots, and no
    // cassette is wider than 24 mm). Checked before a job sends anything;
    // the message says why not.
    static int lineDots(const PrintLabelSettings& label);
    static bool fitsSerialPrinter(const PrintLabelSettings& label, QString* message);

    // One label as the serial printer gets it: padded, with cut marks when
    // labels share a strip. Null when the label could not be drawn.
    QImage drawForPrint(int index, const Job& job, const PrintLabelSettings& label);
    // drawForPrint, then the cache file and the raster conversion. Null
    // when the label could not be drawn or its bitmap is not a label the
    // printer can take (PrinterLimits).
    std::unique_ptr<LabelRaster> renderRaster(int index, const Job& job, const PrintLabelSettings& label);

    // The render worker of a serial job: renders label after label into the
    // queue until all are done, cancel is requested or the queue closes.
    // Always tells the queue that it has finished producing.
    Outcome runPrint(const Job& job, LabelQueue& queue, const std::atomic<bool>& cancel);

    // Preview: the label's own background, no cut marks, mirrored with HFlip;
    // writes print_N.bmp for every label and returns how many were written.
    int runPreview(const Job& job);

private:
    PrintLabelSource& m_source;
    PrintCache m_cache;
};

} // namespace tessaryn
