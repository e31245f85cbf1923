/*
 * Unit tests for the geometry of drawing objects. They cover handle positions, hit testing with
 * and without selection, and band selection against the real outline. They also cover handle drags
 * with and without Ctrl, moving polygons, inserting rows and columns into tables with merged
 * blocks, and cloning. FakeView supplies an ObjectView with zoom-based coordinate mapping and
 * empty callbacks, so hit tests measured in screen pixels run without a window. At zoom 100 one
 * device pixel equals 100 logical units.
 */
#include "objects/CDrawPoly.h"
#include "objects/CDrawRect.h"
#include "objects/CDrawTable.h"
#include "objects/KindCode.h"
#include "objects/ObjectView.h"

#include <gtest/gtest.h>

using namespace tessaryn;

namespace {

// A view at a given zoom with the label origin at device (0, 0).
class FakeView final : public ObjectView {
public:
    explicit FakeView(int zoom) : m_zoom(zoom) {}
    int zoom() const override { return m_zoom; }
    // Integer division truncates: at zoom 100, (250, 250) maps to (2, 2), and that maps back to
    // (200, 200).
    QPoint toDevice(QPoint p) const override { return {p.x() * m_zoom / 10000, p.y() * m_zoom / 10000}; }
    QPoint toLogical(QPoint p) const override { return {p.x() * 10000 / m_zoom, p.y() * 10000 / m_zoom}; }
    void invalidateObject(CDrawObj*) override {}
    void startTextEditor(CDrawObj*) override {}

private:
    int m_zoom;
};

} // namespace

TEST(ObjectGeometry, HandlesPerKind)
{
    CDrawRect line({1000, 1000, 5000, 3000}, kKindLine);
    EXPECT_EQ(line.handleCount(), 2);
    // Handle 2 of a line is its end point.
    EXPECT_EQ(line.handlePoint(2, 100), QPoint(5000, 3000));

    CDrawRect round({0, 0, 8000, 4000}, kKindRoundRect);
    EXPECT_EQ(round.handleCount(), 9);
    // The ninth handle sits 800 units in from the bottom-right corner and shows the move-all
    // cursor.
    EXPECT_EQ(round.handlePoint(9, 100), QPoint(8000 - 800, 4000 - 800));
    EXPECT_EQ(round.handleCursor(9), Qt::SizeAllCursor);

    CDrawRect box({0, 0, 8001, 4001}, kKindRectangle);
    // Handle 6 is the bottom middle; 8001 / 2 truncates to 4000.
    EXPECT_EQ(box.handlePoint(6, 100), QPoint(4000, 4001));

    // Text handles sit four screen pixels outside the rectangle.
    CDrawRect text({0, 0, 8000, 4000}, kKindText);
    // At zoom 200, four pixels are 4 * 10000 / 200 = 200 units.
    EXPECT_EQ(text.handlePoint(1, 200), QPoint(-200, -200));
}

TEST(ObjectGeometry, HitTestsRespectVisibilityAndHandles)
{
    FakeView view(100);
    CDrawRect rect({1000, 1000, 5000, 3000}, kKindRectangle);
    // Unselected, a hit returns 1 and a miss returns 0.
    EXPECT_EQ(rect.hitTest({1000, 1000}, &view, false), 1);
    EXPECT_EQ(rect.hitTest({5000, 3000}, &view, false), 0); // right/bottom exclusive
    // When selected, a point on a handle returns that handle's number. The bottom-right is handle
    // 5 and the top middle, at (1000 + 5000) / 2 = 3000, is handle 2. An inner point away from
    // handles gives 0.
    EXPECT_EQ(rect.hitTest({5000, 3000}, &view, true), 5);
    EXPECT_EQ(rect.hitTest({3000, 1000}, &view, true), 2);
    EXPECT_EQ(rect.hitTest({3000, 2000}, &view, true), 0);
    rect.fields().visible = false;
    EXPECT_EQ(rect.hitTest({2000, 2000}, &view, false), 0);

    CDrawRect text({1000, 1000, 5000, 3000}, kKindText);
    // x 400 is 600 units, six pixels at zoom 100, left of the text's edge and inside its edit
    // frame. A rectangle has no such frame.
    EXPECT_TRUE(text.hitEditFrame({400, 2000}, &view));
    EXPECT_FALSE(text.hitEditFrame({2000, 2000}, &view));
    EXPECT_FALSE(rect.hitEditFrame({400, 2000}, &view));
}

// A click on any part of an outline picks the object: the pen is drawn
// centred on the edge, so half of a thick frame lies outside the rectangle.
TEST(ObjectGeometry, ClicksOnTheWholeStrokeHit)
{
    struct Row {
        int line;
        short kind;
        LogicalRect position;
        int penWidth;
        int penStyle;
        QPoint point;
        int expected;
    };
    const LogicalRect frame{1000, 1000, 5000, 3000};
    // Pen 800 reaches 400 units outside each edge: left to x 600 and top to y 600, so 700 and 650
    // hit while 550 misses. On the right the reach ends one dot sooner: 5250 hits, 5300 misses.
    // Text with pen 600 reaches x 700, so 800 hits.
    const Row rows[] = {
        {__LINE__, kKindRectangle, frame, 800, 0, {700, 2000}, 1},  // outer half, left
        {__LINE__, kKindRectangle, frame, 800, 0, {2000, 650}, 1},  // outer half, top
        {__LINE__, kKindRectangle, frame, 800, 0, {5250, 2000}, 1}, // right: one dot further in
        {__LINE__, kKindRectangle, frame, 800, 0, {5300, 2000}, 0},
        {__LINE__, kKindRectangle, frame, 800, 0, {550, 2000}, 0},
        {__LINE__, kKindEllipse, frame, 800, 0, {3000, 3200}, 1},
        {__LINE__, kKindText, frame, 600, 0, {800, 2000}, 1},
        {__LINE__, kKindRectangle, frame, 800, 5, {700, 2000}, 0},  // no pen drawn
        {__LINE__, kKindBarcode, frame, 800, 0, {700, 2000}, 0},    // barcodes draw no outline
        {__LINE__, kKindRectangle, frame, 100, 0, {5000, 3000}, 0}, // a 1-dot pen stays inside there
        // A horizontal line drawn from right to left.
        {__LINE__, kKindLine, {5000, 1000, 1000, 1000}, 200, 0, {3000, 1050}, 1},
    };
    FakeView view(100);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        CDrawRect object(row.position, row.kind);
        object.fields().penWidth = QPoint(row.penWidth, row.penWidth);
        object.fields().penStyle = row.penStyle;
        EXPECT_EQ(object.hitTest(row.point, &view, false), row.expected);
    }
}

TEST(ObjectGeometry, BandSelectionUsesRealShapes)
{
    const LogicalRect corner{0, 0, 1000, 1000};
    // The ellipse does not reach the corner of its own bounding box, while the rectangle covers
    // it.
    EXPECT_FALSE(CDrawRect({0, 0, 10000, 10000}, kKindEllipse).intersects(corner));
    EXPECT_TRUE(CDrawRect({0, 0, 10000, 10000}, kKindRectangle).intersects(corner));
    CDrawRect round({0, 0, 10000, 10000}, kKindRoundRect);
    // The rounding leaves the 200 by 200 corner empty, but the straight top edge at x 4000 is hit.
    EXPECT_FALSE(round.intersects({0, 0, 200, 200}));
    EXPECT_TRUE(round.intersects({4000, 0, 4500, 500}));
    // Inverted bands are normalised first.
    EXPECT_TRUE(CDrawRect({0, 0, 10000, 10000}, kKindEllipse).intersects({6000, 6000, 4000, 4000}));

    CDrawPoly triangle;
    for (QPoint p : {QPoint(0, 0), QPoint(10000, 0), QPoint(0, 10000)})
        triangle.addPoint(p, nullptr);
    EXPECT_TRUE(triangle.intersects({1000, 1000, 2000, 2000}));
    // The band from 8000 to 9000 lies beyond the hypotenuse x + y = 10000.
    EXPECT_FALSE(triangle.intersects({8000, 8000, 9000, 9000}));
}

TEST(ObjectGeometry, ResizingByHandles)
{
    CDrawRect rect({1000, 1000, 5000, 3000}, kKindRectangle);
    // Dragging the top-left handle past the opposite corner sets left and top to the drop point;
    // right and bottom stay put.
    rect.moveHandleTo(1, {6000, 4000}, nullptr);
    EXPECT_EQ(rect.position(), (LogicalRect{6000, 4000, 5000, 3000})); // mirrored, not normalised

    CDrawRect line({0, 0, 100, 100}, kKindLine);
    line.moveHandleTo(2, {900, 50}, nullptr);
    EXPECT_EQ(line.position(), (LogicalRect{0, 0, 900, 50}));

    CDrawRect round({0, 0, 8000, 4000}, kKindRoundRect);
    // A roundness equal to the whole size marks the clamp at the centre. A drag past the corner
    // brings it down to 2.
    round.moveHandleTo(9, {100, 100}, nullptr); // clamped at the centre
    EXPECT_EQ(round.fields().roundness, QPoint(8000, 4000));
    round.moveHandleTo(9, {9000, 9000}, nullptr);
    EXPECT_EQ(round.fields().roundness, QPoint(2, 2));

    CDrawRect locked({0, 0, 100, 100}, kKindRectangle);
    locked.fields().locked = true;
    locked.moveHandleTo(5, {900, 900}, nullptr);
    // A locked object ignores both the handle drag and the move.
    locked.moveTo({50, 50, 150, 150}, nullptr);
    EXPECT_EQ(locked.position(), (LogicalRect{0, 0, 100, 100}));
}

TEST(ObjectGeometry, CtrlAfterResizeSquaresShapesAndStraightensLines)
{
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    CDrawRect ellipse({0, 0, 100, 100}, kKindEllipse);
    ellipse.moveHandleTo(5, {3000, 1000}, nullptr, ctrl);
    // The ellipse becomes a 3000 square, taking the dragged width here.
    EXPECT_EQ(ellipse.position(), (LogicalRect{0, 0, 3000, 3000}));
    CDrawRect line({0, 0, 100, 100}, kKindLine);
    line.moveHandleTo(2, {3000, 400}, nullptr, ctrl);
    // dy 400 against dx 3000 snaps the line to horizontal.
    EXPECT_EQ(line.position(), (LogicalRect{0, 0, 3000, 0}));
    // Without the keys the shapes keep the dragged size.
    CDrawRect free({0, 0, 100, 100}, kKindEllipse);
    free.moveHandleTo(5, {3000, 1000}, nullptr);
    EXPECT_EQ(free.position(), (LogicalRect{0, 0, 3000, 1000}));
}

TEST(ObjectGeometry, PolygonMovesWithoutScaling)
{
    CDrawPoly poly;
    EXPECT_TRUE(poly.addPoint({0, 0}, nullptr));
    // Adding the same point again is refused and returns false.
    EXPECT_FALSE(poly.addPoint({0, 0}, nullptr));
    poly.addPoint({1000, 500}, nullptr);
    poly.recalcBounds(nullptr);
    EXPECT_EQ(poly.position(), (LogicalRect{0, 0, 1000, 500}));
    // moveTo only shifts the polygon to the new top-left and ignores the given size, so (1000,
    // 500) moves by (200, 300) to (1200, 800).
    poly.moveTo({200, 300, 5000, 5000}, nullptr);
    EXPECT_EQ(poly.points()[1], QPoint(1200, 800));
    poly.moveHandleTo(1, {-100, -100}, nullptr);
    // Moving vertex 1 to (-100, -100) widens the bounds, while the far corner stays at (1200,
    // 800).
    EXPECT_EQ(poly.position(), (LogicalRect{-100, -100, 1200, 800}));
}

TEST(ObjectGeometry, TableInsertsCarryMergedBlocks)
{
    CDrawTable table({0, 0, 9000, 9000}, 3, 3);
    table.merge(1, 0, 2, 1);
    // The merged block starts as rows 1-2, columns 0-1. The returned value is the new row's index,
    // and with the new row at 1 the block moves down to rows 2-3.
    EXPECT_EQ(table.insertRow(0, 0, true), 1); // a row inside the block's top
    EXPECT_EQ(table.rowCount(), 4);
    EXPECT_TRUE(table.cellAt(2, 0)->MergedOther);
    EXPECT_EQ(table.cellAt(2, 0)->RowSpan, 2);
    // The new row lands at 3, inside the block, which now spans three rows.
    EXPECT_EQ(table.insertRow(2, 0, true), 3); // inside the block: it grows
    EXPECT_TRUE(table.cellAt(2, 0)->MergedOther);
    EXPECT_EQ(table.cellAt(4, 1)->RowSpan, 3);
    EXPECT_TRUE(table.cellAt(4, 1)->BeMerged);
    // The last row ends at 9000, so inserted rows share the original height instead of growing the
    // table.
    EXPECT_EQ(table.rowY(4), 9000 - table.rowHeight(4).value());
    // Column -1 inserts before the first column and returns 0. The block shifts to start at column
    // 1, and the right edge stays at 9000.
    EXPECT_EQ(table.insertColumn(-1, 0), 0);
    EXPECT_TRUE(table.cellAt(2, 1)->MergedOther);
    EXPECT_EQ(table.columnX(4), 9000);
}

TEST(ObjectGeometry, CloneCopiesFieldsWithItsOwnIdentity)
{
    CDrawRect source({0, 0, 4000, 2000}, kKindBarcode);
    source.fields().value = QStringLiteral("123");
    source.fields().guid_mirror_to = QStringLiteral("X");
    std::unique_ptr<CDrawObj> copy(source.clone(nullptr));
    // The clone sits 1000 units right of and below the source.
    EXPECT_EQ(copy->position(), (LogicalRect{1000, 1000, 5000, 3000}));
    EXPECT_EQ(copy->fields().value, QStringLiteral("123"));
    EXPECT_EQ(copy->shape(), kKindBarcode);
    // It gets a fresh guid, and guid_mirror_to is cleared.
    EXPECT_NE(copy->fields().guid, source.fields().guid);
    EXPECT_TRUE(copy->fields().guid_mirror_to.isEmpty());
}
