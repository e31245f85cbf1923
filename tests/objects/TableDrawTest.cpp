#include "DrawFixture.h"

#include "objects/CDrawTable.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace tessaryn;
using namespace tessaryn::test;

namespace {

// A 3 x 2 table of 30 x 20 dots at (10, 10) dots: columns 10 dots wide,
// rows 10 dots high.
CDrawTable* grid(FakeHost& host)
{
    auto* t = host.add(new CDrawTable({1000, 1000, 4000, 3000}, 2, 3));
    t->fields().penWidth = QPoint(100, 100);
    return t;
}

QImage drawTable(CDrawTable& t, bool printing, bool selected)
{
    QImage image(50, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(0.01, 0.01);
    t.draw(painter, QPoint(0, 0), 100, !printing, printing, 0, selected);
    painter.end();
    return image;
}

bool isInk(const QImage& image, int x, int y)
{
    return image.pixelColor(x, y) == QColor(Qt::black);
}

} // namespace

TEST(TableDraw, GridLinesFollowColumnsRowsAndMergedBlocks)
{
    FakeHost host;
    CDrawTable* t = grid(host);
    QImage image = drawTable(*t, true, false);
    // Inner column lines at x = 20 and 30, the row line at y = 20.
    EXPECT_TRUE(isInk(image, 20, 15));
    EXPECT_TRUE(isInk(image, 30, 25));
    EXPECT_TRUE(isInk(image, 15, 20));
    EXPECT_FALSE(isInk(image, 15, 15));

    // A block over the two cells of the first column hides the line between them.
    t->merge(0, 0, 1, 0);
    image = drawTable(*t, true, false);
    EXPECT_FALSE(isInk(image, 15, 20));
    EXPECT_TRUE(isInk(image, 25, 20));

    t->fields().penWidth = QPoint(0, 0);
    EXPECT_TRUE(inkBox(drawTable(*t, true, false)).isEmpty());
}

TEST(TableDraw, SelectedCellsAreHighlightedOnScreenOnly)
{
    FakeHost host;
    CDrawTable* t = grid(host);
    t->setCellRange({0, 1, 1, 2});
    const QImage screen = drawTable(*t, false, true);
    const QColor tinted = screen.pixelColor(25, 15);
    EXPECT_NE(tinted, QColor(Qt::white));
    EXPECT_EQ(screen.pixelColor(15, 15), QColor(Qt::white)); // column 0 is not selected
    EXPECT_EQ(drawTable(*t, false, false).pixelColor(25, 15), QColor(Qt::white));
    EXPECT_EQ(drawTable(*t, true, true).pixelColor(25, 15), QColor(Qt::white));
}
