#include "print/PrinterLimits.h"
#include "print/RasterEncoder.h"

#include <gtest/gtest.h>

using namespace tessaryn;

using Verdict = PrinterLimits::Verdict;

// A label's lines must be exactly as long as its size across the tape says
// (plus 16 blank dots on narrow tapes when it runs along the tape), within
// the widest cassette and the three digits of the raster command.
TEST(PrinterLimits, LabelsAreCheckedAgainstWhatTheySayAndThePrinter)
{
    const struct {
        int line;
        int pixelsPerLine;
        int lineCount;
        int direction;
        int dotsPerMm;
        bool hotThrink;
        int crossTape;
        int cassetteMm;
        Verdict verdict;
    } rows[] = {
        {__LINE__, 112, 320, 0, 8, false, 96, 0, Verdict::Fits},      // 12 mm tape, padded
        {__LINE__, 192, 320, 0, 8, false, 192, 0, Verdict::Fits},     // 24 mm, no padding
        {__LINE__, 96, 320, 1, 8, false, 96, 0, Verdict::Fits},       // turned: no padding rows
        {__LINE__, 112, 320, 0, 8, true, 96, 12, Verdict::Fits},      // tube: 224 dots
        {__LINE__, 1000, 320, 0, 8, false, 96, 0, Verdict::Malformed}, // lines longer than stated
        {__LINE__, 2400, 320, 0, 8, false, 2400, 0, Verdict::BeyondPrinter},
        {__LINE__, 500, 320, 1, 24, true, 500, 0, Verdict::BeyondPrinter}, // 1000 dots with tube
        {__LINE__, 96, 320, 0, 8, false, 96, 0, Verdict::Malformed},  // padding missing
        {__LINE__, 193, 320, 0, 8, false, 193, 0, Verdict::BeyondPrinter},
        {__LINE__, 192, 320, 0, 8, false, 192, 12, Verdict::BeyondCassette},
        {__LINE__, 112, 320, 0, 8, false, 96, 12, Verdict::Fits},
        {__LINE__, 112, 80001, 0, 8, false, 96, 0, Verdict::Malformed}, // longer than any tape
        {__LINE__, 112, 320, 2, 8, false, 96, 0, Verdict::Malformed},
        {__LINE__, 112, 320, 0, 0, false, 96, 0, Verdict::Malformed},
        {__LINE__, 16, 320, 0, 0x7fffffff, false, 0, 0, Verdict::Malformed}, // no such resolution
    };
    for (const auto& row : rows) {
        PrinterLimits::Raster raster;
        raster.pixelsPerLine = row.pixelsPerLine;
        raster.lineCount = row.lineCount;
        raster.direction = row.direction;
        raster.dotsPerMm = row.dotsPerMm;
        raster.hotThrink = row.hotThrink;
        raster.crossTapeDots = row.crossTape;
        EXPECT_EQ(PrinterLimits::check(raster, row.cassetteMm), row.verdict) << "row at line " << row.line;
    }
}

TEST(PrinterLimits, RasterOfABitmapFollowsItsDirection)
{
    RasterOptions options;
    options.direction = 0;
    const QImage along(320, 112, QImage::Format_Mono);
    EXPECT_EQ(PrinterLimits::check(PrinterLimits::rasterOf(along, options, 96)), Verdict::Fits);
    options.direction = 1;
    EXPECT_EQ(PrinterLimits::check(PrinterLimits::rasterOf(along, options, 96)), Verdict::Malformed);
    EXPECT_EQ(PrinterLimits::check(PrinterLimits::rasterOf(along, options, 320)), Verdict::BeyondPrinter);
    // The padding sum stays in range whatever resolution a header claims.
    EXPECT_EQ(PrinterLimits::crossTapePadding(96, 0x7fffffff), PrinterLimits::kNarrowTapePadding);
}
