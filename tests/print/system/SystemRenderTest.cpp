#include "SystemLabelFixture.h"
#include "support/ReadSymbol.h"
#include "support/TempRoot.h"

#include "print/DocumentPrintSource.h"
#include "print/PrintJobState.h"
#include "print/system/SystemPageChoice.h"
#include "print/system/SystemPrinterOutput.h"
#include "print/system/SystemQueue.h"

#include "objects/KindCode.h"

#include <gtest/gtest.h>

#include <QImage>
#include <map>

using namespace tessaryn;

namespace {

// Widths of the dark runs of one row, left to right.
std::vector<int> darkRuns(const QImage& image, int y)
{
    std::vector<int> runs;
    int run = 0;
    for (int x = 0; x < image.width(); ++x) {
        if (qGray(image.pixel(x, y)) < 128) {
            ++run;
        } else if (run > 0) {
            runs.push_back(run);
            run = 0;
        }
    }
    if (run > 0)
        runs.push_back(run);
    return runs;
}

} // namespace

// A label drawn for a queue: the queue's own dots, only black and white,
// the page exactly the queue's page, and a barcode whose every bar is a
// whole number of equal module widths.
TEST(SystemPrinterRender, LabelIsDrawnInTheQueuesOwnBlackAndWhiteDots)
{
    test::TempRoot root;
    test::SystemLabel label;
    label.save(root.path(QStringLiteral("label.kql")), {QStringLiteral("PWR-L1-01"), QStringLiteral("W-001")});
    DocumentPrintSource source(label.doc);
    ASSERT_EQ(source.prepareRecords(false), 2);
    PrintJobState state;
    SystemPrinterOutput output(source, state);

    struct Row {
        int line;
        int dpi;
        bool turned;
        int moduleDots; // two label dots (0.25 mm) in whole device dots
    };
    const Row rows[] = {
        {__LINE__, 180, true, 2},
        {__LINE__, 203, false, 2},
        {__LINE__, 300, true, 3},
        {__LINE__, 300, false, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        SystemQueue queue;
        queue.dpiX = queue.dpiY = row.dpi;
        SystemPageChoice page;
        page.turned = row.turned;
        page.widthMm = row.turned ? 12 : 40;
        page.lengthMm = row.turned ? 40 : 12;
        const QImage image = output.pageImage(1, false, false, queue, page);
        ASSERT_FALSE(image.isNull());
        const int across = int(std::lround(40 * row.dpi / 25.4));
        const int along = int(std::lround(12 * row.dpi / 25.4));
        EXPECT_EQ(image.size(), row.turned ? QSize(along, across) : QSize(across, along));

        std::map<int, int> levels;
        const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
        for (int y = 0; y < grey.height(); ++y)
            for (int x = 0; x < grey.width(); ++x)
                ++levels[grey.constScanLine(y)[x]];
        EXPECT_EQ(levels.size(), 2u); // black and white, nothing between
        EXPECT_TRUE(levels.count(0) && levels.count(255));

        EXPECT_EQ(test::readSymbol(image).value_or("none"), "W-001");
        // Every bar of the symbol, read across the middle of its height,
        // is one to four whole modules.
        const QImage upright = row.turned ? image.transformed(QTransform().rotate(-90)) : image;
        const std::vector<int> runs = darkRuns(upright, int(std::lround(upright.height() * 0.6)));
        ASSERT_GT(runs.size(), 10u);
        for (int run : runs) {
            EXPECT_EQ(run % row.moduleDots, 0) << run;
            EXPECT_LE(run, 4 * row.moduleDots) << run;
        }
    }
}

// Cut-line marks are drawn in label dots: each still covers a device dot
// at a coarser resolution, and mirroring turns the whole page.
TEST(SystemPrinterRender, CutMarksAndMirrorSurviveTheChangeOfResolution)
{
    test::TempRoot root;
    test::SystemLabel label;
    label.doc.settings().printCutLine = true;
    DocumentPrintSource source(label.doc);
    PrintJobState state;
    SystemPrinterOutput output(source, state);
    SystemQueue queue;
    queue.dpiX = queue.dpiY = 180;
    SystemPageChoice page{QStringLiteral("Custom"), 40, 12, false, false};
    const QImage plain = output.pageImage(0, true, false, queue, page);
    const QImage mirrored = output.pageImage(0, true, true, queue, page);
    ASSERT_FALSE(plain.isNull());
    EXPECT_EQ(mirrored, plain.mirrored(true, false));
    // The marks stand one label dot inside the right margin: at 180 dpi
    // that dot still covers a device dot.
    const int x = int(std::floor((320 - 16 - 1) * 180 / 25.4 / 8));
    int dark = 0;
    for (int y = 0; y < plain.height(); ++y)
        dark += qGray(plain.pixel(x, y)) < 128 ? 1 : 0;
    EXPECT_GE(dark, 3);
}

// Text is drawn at the printer's resolution in black and white from the
// start: no grey edge for a driver to dither or a threshold to break.
TEST(SystemPrinterRender, TextIsDrawnWithoutGreyAtTheDeviceResolution)
{
    test::TempRoot root;
    test::SystemLabel label;
    label.save(root.path(QStringLiteral("label.kql")), {QStringLiteral("PWR-L1-01")});
    DocumentPrintSource source(label.doc);
    ASSERT_EQ(source.prepareRecords(false), 1);
    for (double dpi : {180.0, 300.0}) {
        SCOPED_TRACE(dpi);
        LabelRenderRequest request;
        request.deviceDotsPerMm = dpi / 25.4;
        const QImage drawn = source.renderLabel(request).convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(drawn.width(), int(std::lround(40 * dpi / 25.4)));
        int grey = 0;
        int black = 0;
        // The text's line, above the symbol.
        for (int y = 0; y < int(drawn.height() * 0.3); ++y) {
            for (int x = 0; x < drawn.width(); ++x) {
                const int g = qGray(drawn.pixel(x, y));
                grey += g > 0 && g < 254 ? 1 : 0;
                black += g == 0 ? 1 : 0;
            }
        }
        EXPECT_GT(black, 20);
        EXPECT_EQ(grey, 0);
    }
}

// A barcode turned a quarter on the label gets the same whole-dot modules
// as one drawn straight (two label dots, 0.25 mm, are two dots at 180 and
// 203 dpi and three at 300), and reads back.
TEST(SystemPrinterRender, TurnedBarcodeKeepsWholeDotModules)
{
    test::TempRoot root;
    test::SystemLabel label;
    label.doc.settings().height = 400 * test::SystemLabel::kDot; // 40 × 50 mm
    label.doc.settings().applyDefaultMargins();
    // Turned counter-clockwise the symbol's end points up the label, where
    // there is room for modules rounded up to whole dots.
    CDrawRect* code = label.add(kKindBarcode, 100, 150, 101, 152);
    auto& f = code->fields();
    f.barcodetype = QStringLiteral("CODE128");
    f.value = QStringLiteral("W-001");
    f.barCodeLineWidth = 2;
    f.barCodeTextVisible = false;
    f.degree = 90;
    const QSize size = BarcodePainter::suggestedSize(f, BarcodePainter::encode(f, f.value), {100, 48 * 100});
    // Sideways the symbol's width runs down the label.
    f.position.right = f.position.left + size.height();
    f.position.bottom = f.position.top + size.width();
    DocumentPrintSource source(label.doc);
    PrintJobState state;
    SystemPrinterOutput output(source, state);
    for (const auto& [dpi, moduleDots] : {std::pair{180.0, 2}, std::pair{203.0, 2}, std::pair{300.0, 3}}) {
        SCOPED_TRACE(dpi);
        SystemQueue queue;
        queue.dpiX = queue.dpiY = dpi;
        const QImage image = output.pageImage(0, true, false, queue, SystemPageChoice{QString(), 40, 50, false, false});
        ASSERT_FALSE(image.isNull());
        // The column through the middle of the turned symbol, below the
        // straight one.
        const int x = int(std::lround((16 + 100 + 24) * dpi / 25.4 / 8));
        const int below = int(std::lround((8 + 80) * dpi / 25.4 / 8));
        const QImage column = image.copy(x, below, 1, image.height() - below).transformed(QTransform().rotate(90));
        const std::vector<int> runs = darkRuns(column, 0);
        ASSERT_GT(runs.size(), 10u);
        EXPECT_EQ(*std::min_element(runs.begin(), runs.end()), moduleDots);
        for (int run : runs)
            EXPECT_EQ(run % moduleDots, 0) << run;
        EXPECT_EQ(test::readSymbol(image.copy(x - 30, below, 60, image.height() - below)).value_or("none"), "W-001");
    }
}
