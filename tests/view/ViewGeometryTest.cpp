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
