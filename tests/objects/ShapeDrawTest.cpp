/*
 * Checks how line, rectangle, ellipse, round-rectangle and polygon objects render. Each test adds
 * an object to a FakeHost, renders it to a small image with renderObject and inspects the ink box
 * or single pixels. Positions and pen widths share one unit, a hundredth of a dot here, so a
 * rectangle from 1000 to 4000 covers dots 10 to 40 and a pen of 100 is one dot wide.
 */
#include "DrawFixture.h"

#include "objects/CDrawPoly.h"
#include "objects/CDrawRect.h"
#include "objects/KindCode.h"

#include <gtest/gtest.h>

using namespace tessaryn;
using namespace tessaryn::test;

// Each kind is paired with a pen just under or exactly at 100, the width of one dot; zero and 99
// must leave no ink at all.
TEST(ShapeDraw, PenUnderOneDotDrawsNothing)
{
    struct Case {
        int line;
        short kind;
        int pen;
        bool drawn;
    };
    const Case cases[] = {
        {__LINE__, kKindLine, 0, false},      {__LINE__, kKindLine, 99, false},
        {__LINE__, kKindLine, 100, true},     {__LINE__, kKindRectangle, 50, false},
        {__LINE__, kKindRectangle, 100, true}, {__LINE__, kKindEllipse, 99, false},
        {__LINE__, kKindRoundRect, 100, true},
    };
    for (const Case& c : cases) {
        // The line number in each case names the failing table entry in the report.
        SCOPED_TRACE(c.line);
        FakeHost host;
        auto* s = host.add(new CDrawRect({1000, 1000, 4000, 3000}, c.kind));
        s->fields().penWidth = QPoint(c.pen, c.pen);
        EXPECT_EQ(!inkBox(renderObject(*s, 50, 40)).isEmpty(), c.drawn);
    }
}

TEST(ShapeDraw, LinesAreOneDotPerHundredAndKeepTheirDirection)
{
    FakeHost host;
    // Left is larger than right, so the rectangle is inverted; the line must still cover dots 10
    // to 39 in a single row.
    auto* line = host.add(new CDrawRect({4000, 1000, 1000, 1000}, kKindLine)); // drawn right to left
    const QImage image = renderObject(*line, 50, 20);
    const QRect ink = inkBox(image);
    EXPECT_EQ(ink.height(), 1);
    EXPECT_LE(ink.left(), 10);
    EXPECT_GE(ink.right(), 39);

    line->fields().penWidth = QPoint(300, 300);
    // Style 5 hides even a three-dot pen.
    line->fields().penStyle = 5; // no pen
    EXPECT_TRUE(inkBox(renderObject(*line, 50, 20)).isEmpty());
}

TEST(ShapeDraw, ClosedShapesAreNeverFilledAndUseTheLabelColour)
{
    FakeHost host;
    host.label.color = QStringLiteral("#ff0000");
    auto* rect = host.add(new CDrawRect({1000, 1000, 4000, 3000}, kKindRectangle));
    rect->fields().bkColor = 0x00FF00;
    // The fourth argument selects printing: on screen the outline at x = 10 takes the label
    // colour, while the green background never fills the middle at (25, 20).
    const QImage screen = renderObject(*rect, 50, 40, false);
    EXPECT_EQ(screen.pixelColor(25, 20), QColor(Qt::white));
    EXPECT_EQ(screen.pixelColor(10, 20), QColor(255, 0, 0));
    EXPECT_EQ(renderObject(*rect, 50, 40, true).pixelColor(10, 20), QColor(Qt::black));
}

TEST(ShapeDraw, PolygonTakesTheLabelColourOnScreenAndKeepsIt)
{
    FakeHost host;
    host.label.color = QStringLiteral("#0000ff");
    auto* poly = host.add(new CDrawPoly());
    poly->setPointsFromRecord({{1000, 1000}, {4000, 1000}, {4000, 4000}, {1000, 4000}});
    poly->fields().fillEnabled = true;
    renderObject(*poly, 50, 50, false);
    // Drawing on screen writes the label colour into both pen and fill; 0x00BBGGRR turns #0000ff
    // into 0xFF0000.
    EXPECT_EQ(poly->fields().penColor, 0xFF0000u); // blue as 0x00BBGGRR
    EXPECT_EQ(poly->fields().bkColor, 0xFF0000u);

    host.label.color = QStringLiteral("#00ff00");
    const QImage printed = renderObject(*poly, 50, 50, true);
    EXPECT_EQ(printed.pixelColor(25, 25), QColor(0, 0, 255)); // the print uses what the screen stored

    poly->fields().visible = false;
    EXPECT_TRUE(inkBox(renderObject(*poly, 50, 50, true)).isEmpty());
}
