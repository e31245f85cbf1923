/*
 * Checks a label's raster against the printer's limits before its commands are sent. rasterOf
 * turns a bitmap's size and the raster options into a Raster, and lineDots gives the dots one line
 * carries. check then works in a fixed order: first values out of range or lines that disagree
 * with the stated size (Malformed), then the printer's own limits, then the cassette that is in.
 * message gives the refusal text for a verdict.
 */
#include "print/PrinterLimits.h"

#include "print/PrinterProtocol.h"
#include "print/RasterEncoder.h"

#include "objects/LabelSettings.h"

namespace tessaryn {

// These keep each pair of constants equal, so changing one copy alone stops the build.
static_assert(PrinterLimits::kWidestCassetteMm == PrinterProtocol::kWidestCassetteMm);
static_assert(PrinterLimits::kMostDotsPerMm == LabelSettings::kMaxDpi);

// At 8 dots per mm the narrow limit is 14 × 8 = 112 dots, and the limit itself counts as narrow. A
// 96-dot label gets 16 blank dots; a 128-dot label gets none.
int PrinterLimits::crossTapePadding(qint64 crossTapeDots, qint64 dotsPerMm)
{
    // 64-bit: a resolution taken from outside may be anything.
    return crossTapeDots <= kNarrowTapeMm * dotsPerMm ? kNarrowTapePadding : 0;
}

PrinterLimits::Raster PrinterLimits::rasterOf(int width, int height, const RasterOptions& options, int crossTapeDots)
{
    Raster raster;
    raster.direction = options.direction;
    // Direction 0 sends bitmap columns, so one line holds the bitmap's height and there are as
    // many lines as its width; direction 1 swaps them.
    raster.pixelsPerLine = options.direction == 0 ? height : width;
    raster.lineCount = options.direction == 0 ? width : height;
    raster.dotsPerMm = options.dotsPerMm;
    raster.hotThrink = options.hotThrink;
    raster.crossTapeDots = crossTapeDots;
    return raster;
}

PrinterLimits::Raster PrinterLimits::rasterOf(const QImage& label, const RasterOptions& options, int crossTapeDots)
{
    return rasterOf(label.width(), label.height(), options, crossTapeDots);
}

qint64 PrinterLimits::lineDots(const Raster& raster)
{
    // Heat shrink puts a blank dot after each pixel, so 400 pixels make 800 dots; 64-bit math
    // keeps the doubling from overflowing.
    return qint64(raster.pixelsPerLine) * (raster.hotThrink ? 2 : 1);
}

PrinterLimits::Verdict PrinterLimits::check(const Raster& raster, int cassetteMm)
{
    // The ranges are checked before any arithmetic on them, so the products below work on a
    // resolution of at least 1 and sizes that are not negative.
    if ((raster.direction != 0 && raster.direction != 1) || raster.dotsPerMm < 1 || raster.dotsPerMm > kMostDotsPerMm
        || raster.lineCount < 0 || raster.lineCount > kMostLabelLines || raster.crossTapeDots < 0
        || raster.pixelsPerLine < 1)
        return Verdict::Malformed;
    // Labels drawn along the tape get the narrow-tape dots as extra rows;
    // turned labels keep their size and move their objects instead.
    const qint64 expected = qint64(raster.crossTapeDots)
                            + (raster.direction == 0 ? crossTapePadding(raster.crossTapeDots, raster.dotsPerMm) : 0);
    // For example, a direction-0 label stating 96 dots at 8 dots per mm must send 96 + 16 =
    // 112-pixel lines; the same label turned (direction 1) must send 96.
    if (raster.pixelsPerLine != expected)
        return Verdict::Malformed;
    // At 8 dots per mm a label wider than 24 × 8 = 192 dots fails. So does a heat-shrink label of
    // 500 pixels per line, whose 1000 dots exceed the 999 the command can announce.
    if (raster.crossTapeDots > qint64(kWidestCassetteMm) * raster.dotsPerMm || lineDots(raster) > kMostLineDots)
        return Verdict::BeyondPrinter;
    // A cassette width of 0 or less skips this test, so only the printer's limits apply.
    if (cassetteMm > 0 && raster.crossTapeDots > qint64(cassetteMm) * raster.dotsPerMm)
        return Verdict::BeyondCassette;
    return Verdict::Fits;
}

QString PrinterLimits::message(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Fits:
        return {};
    case Verdict::Malformed:
        return QStringLiteral("打印数据已损坏");
    case Verdict::BeyondPrinter:
        return QStringLiteral("标签在带宽方向上的尺寸超出了标签打印机能打印的宽度（最宽的带盒为24毫米），无法打印。");
    case Verdict::BeyondCassette:
        return {}; // the caller names the cassette the label needs
    }
    // Reached only for a value outside the enumerators.
    return {};
}

} // namespace tessaryn
