#include "view/ViewGeometry.h"

#include <gtest/gtest.h>

using namespace tessaryn;

TEST(ViewGeometry, OneDotIsOnePixelAtFullZoom)
{
    ViewGeometry g;
    ViewGeometry::Label label;
    label.width = 40000; // 400 dots
    g.setLabel(label);
    struct Case {
        int line;
        int zoom;
        int labelPixels;
    } const cases[] = {{__LINE__, 100, 400}, {__LINE__, 200, 800}, {__LINE__, 50, 200}, {__LINE__, 1, 4}};
    for (const Case& c : cases) {
        ASSERT_TRUE(g.setZoom(c.zoom));
        const LogicalRect r = g.labelRect();
        EXPECT_EQ(g.logicalToClient({r.right, 0}).x() - g.logicalToClient({r.left, 0}).x(), c.labelPixels)
            << "line " << c.line;
        // Rulers and the top band keep their screen size.
        EXPECT_NEAR(g.logicalToClient({g.rulerThickness(), 0}).x(), 25, 1) << "line " << c.line;
        EXPECT_NEAR(g.logicalToClient({0, g.topBandHeight()}).y(), 33, 1) << "line " << c.line;
    }
}

TEST(ViewGeometry, LabelRectangleAndObjectCoordinates)
{
    ViewGeometry g;
    g.setLabel({24000, 11200, 1600, 800, 1600, 800, 8});
    const LogicalRect r = g.labelRect();
    EXPECT_EQ(r.left, 5000 + 2500);
    EXPECT_EQ(r.top, 5000 + 2500 + 3300);
    EXPECT_EQ(r.width(), 24000);
    EXPECT_EQ(g.printableOrigin(), QPoint(r.left + 1600, r.top + 800));
    EXPECT_EQ(g.logicalToObject(g.objectToLogical({123, 456})), QPoint(123, 456));
    EXPECT_EQ(g.clientToLogical(g.logicalToClient({20000, 30000})), QPoint(20000, 30000));
}

TEST(ViewGeometry, ZoomOutsideTheRangeIsRefused)
{
    ViewGeometry g;
    for (int bad : {0, -5, 10001}) {
        EXPECT_FALSE(g.setZoom(bad)) << bad;
        EXPECT_EQ(g.zoom(), 100);
    }
    EXPECT_TRUE(g.setZoom(1));
    EXPECT_TRUE(g.setZoom(10000));
}

TEST(ViewGeometry, ScrollBarAppearsFromUsableWidthLessTenThousand)
{
    ViewGeometry g;
    g.setClientSize({1000, 600}); // 100000 x 60000 logical at 100 %
    const int usableWidth = g.usableClientRect().width();
    ViewGeometry::Label label;
    label.width = usableWidth - 10000;
    g.setLabel(label);
    EXPECT_TRUE(g.recalcScrolling().horizontalShown);
    EXPECT_EQ(g.scrollBars().horizontalMax, (10000 + label.width - usableWidth) / 100);

    g.setScroll(100000, 0);
    label.width = usableWidth - 10001;
    g.setLabel(label);
    EXPECT_FALSE(g.recalcScrolling().horizontalShown);
    EXPECT_EQ(g.scrollX(), 0);
}

TEST(ViewGeometry, RulerTicksAndNumbers)
{
    ViewGeometry g;
    ViewGeometry::Label label;
    label.dotsPerMm = 8;
    g.setLabel(label);
    struct Case {
        int line;
        int zoom;
        const char* unit;
        int interval;
        int step;
    } const cases[] = {
        {__LINE__, 100, "mm", 400, 10}, // half a millimetre, numbers every 5 mm
        {__LINE__, 400, "mm", 400, 10},
        {__LINE__, 100, "px", 500, 10},
        {__LINE__, 200, "px", 200, 10},
        {__LINE__, 50, "px", 1000, 20},
        {__LINE__, 25, "px", 1000, 40},
        {__LINE__, 600, "px", 100, 10}, // the formula gives 0: one dot per tick
    };
    for (const Case& c : cases) {
        g.setZoom(c.zoom);
        EXPECT_EQ(g.tickInterval(QString::fromLatin1(c.unit)), c.interval) << "line " << c.line;
        EXPECT_EQ(g.labelStep(QString::fromLatin1(c.unit)), c.step) << "line " << c.line;
    }
    EXPECT_EQ(g.rulerNumber(4000, QStringLiteral("mm")), 5); // 40 dots = 5 mm
    EXPECT_EQ(g.rulerNumber(1200, QStringLiteral("mm")), 2); // 1.5 mm rounds up
    EXPECT_EQ(g.rulerNumber(4000, QStringLiteral("px")), 40);
    label.dotsPerMm = 1;
    g.setLabel(label);
    EXPECT_GT(g.tickInterval(QStringLiteral("mm")), 0);
}

TEST(ViewGeometry, FitZoomShowsTheWholeLabelWithoutBars)
{
    struct Case {
        int line;
        int width, height; // logical
        QSize client;      // pixels, without the ruler strip
        int zoom;
    } const cases[] = {
        // A 40 x 12 mm strip on a laptop's canvas: limited by the width.
        {__LINE__, 32000, 9600, {1000, 560}, 232},
        // A tall label: limited by the height.
        {__LINE__, 24000, 40000, {1000, 560}, 100},
        // A tiny label stops at the largest fitted zoom.
        {__LINE__, 800, 800, {1000, 560}, ViewGeometry::kMaxFitZoom},
        // A huge label or no room at all still gets a valid zoom.
        {__LINE__, 4000000, 4000000, {1000, 560}, 1},
        {__LINE__, 32000, 9600, {0, 0}, 1},
    };
    for (const Case& c : cases) {
        ViewGeometry g;
        ViewGeometry::Label label;
        label.width = c.width;
        label.height = c.height;
        g.setLabel(label);
        const int zoom = g.fitZoom(c.client);
        EXPECT_EQ(zoom, c.zoom) << "line " << c.line;
        if (c.client.isEmpty() || zoom == ViewGeometry::kMaxFitZoom)
            continue;
        // At that zoom the label and its margins fit; one step more and the
        // label no longer fits across or down.
        for (const int z : {zoom, zoom + 1}) {
            ASSERT_TRUE(g.setZoom(z));
            g.setClientSize(c.client);
            const ViewGeometry::ScrollBars bars = g.recalcScrolling();
            const QPoint bottomRight = g.logicalToClient({g.labelRect().right + ViewGeometry::kCanvasMargin,
                                                          g.labelRect().bottom + ViewGeometry::kCanvasMargin});
            const bool fits = !bars.horizontalShown && !bars.verticalShown && bottomRight.x() <= c.client.width()
                              && bottomRight.y() <= c.client.height();
            EXPECT_EQ(fits, z == zoom) << "line " << c.line << " zoom " << z;
        }
    }
}

TEST(ViewGeometry, GridStepKeepsLinesApartInWholeMillimetreSteps)
{
    struct Case {
        int line;
        int dotsPerMm;
        int zoom;
        int step; // logical
    } const cases[] = {
        {__LINE__, 8, 400, 400},   // 0.5 mm = 16 px
        {__LINE__, 8, 200, 400},   // 0.5 mm = 8 px
        {__LINE__, 8, 100, 800},   // 1 mm = 8 px
        {__LINE__, 8, 50, 1600},   // 2 mm = 8 px
        {__LINE__, 8, 25, 4000},   // 5 mm = 10 px
        {__LINE__, 12, 100, 1200}, // 0.5 mm = 6 px is too close: 1 mm
        {__LINE__, 12, 10, 12000}, // 5 mm = 6 px is too close: 10 mm
        {__LINE__, 8, 1, 40000},   // even 50 mm is closer than 8 px: 50 mm
    };
    for (const Case& c : cases) {
        ViewGeometry g;
        ViewGeometry::Label label;
        label.dotsPerMm = c.dotsPerMm;
        g.setLabel(label);
        ASSERT_TRUE(g.setZoom(c.zoom));
        EXPECT_EQ(g.gridStep(), c.step) << "line " << c.line;
    }
}
