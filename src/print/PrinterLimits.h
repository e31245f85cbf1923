#pragma once

#include <QImage>
#include <QString>

namespace tessaryn {

struct RasterOptions;

// What the serial label printer can take, and the one check every label
// meets before its raster commands go out, whichever way it came (the
// window, the command line, the CUPS queue).
//
// The printer reads a raster command by the dots per line it announces: a
// line whose length differs from what the label says it is makes the
// printer read picture bytes as commands. So a label must hold lines exactly
// as long as its size across the tape says (with the blank dots a narrow
// tape gets), within what the command's fields and the widest cassette can
// carry.
class PrinterLimits {
public:
    // The raster command carries three digits for the dots of a line and
    // four for the lines of a block.
    static constexpr int kMostLineDots = 999;
    static constexpr int kMostBlockLines = 9999;
    static constexpr int kWidestCassetteMm = 24;
    // 10 m of tube at 8 dots per mm along the tape.
    static constexpr int kMostLabelLines = 80000;
    static constexpr int kMostDotsPerMm = 64;
    // Blank dots below labels of narrow tapes (14 mm and less).
    static constexpr int kNarrowTapePadding = 16;
    static constexpr int kNarrowTapeMm = 14;

    // One label's raster as the printer would get it.
    struct Raster {
        int pixelsPerLine = 0; // bitmap pixels that make one print line
        int lineCount = 0;     // print lines along the tape
        int direction = 0;     // 0: lines are columns, 1: lines are rows
        int dotsPerMm = 8;
        bool hotThrink = false;   // every dot followed by a blank one
        int crossTapeDots = 0;    // the label's size across the tape, as it says
    };

    enum class Verdict {
        Fits,
        Malformed,      // lines and stated size disagree, or values out of range
        BeyondPrinter,  // wider than any cassette or than a command can carry
        BeyondCassette, // wider than the cassette that is in
    };

    // Blank dots below a label of this size across the tape.
    static int crossTapePadding(qint64 crossTapeDots, qint64 dotsPerMm);

    // The raster of a label bitmap.
    static Raster rasterOf(const QImage& label, const RasterOptions& options, int crossTapeDots);
    static Raster rasterOf(int width, int height, const RasterOptions& options, int crossTapeDots);

    // The dots one print line carries, heat-shrink doubling included.
    static qint64 lineDots(const Raster& raster);

    // `cassetteMm` is the width of the cassette that is in; 0 when it is
    // not known yet (then only the printer's own limits count).
    static Verdict check(const Raster& raster, int cassetteMm = 0);

    // The program's own words for a refusal (untranslated); empty for Fits
    // and BeyondCassette, where the caller says which cassette is needed.
    static QString message(Verdict verdict);
};

} // namespace tessaryn
