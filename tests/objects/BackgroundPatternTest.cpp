#include "DrawFixture.h"

#include "objects/BackgroundPatterns.h"
#include "objects/CDrawRect.h"
#include "objects/KindCode.h"
#include "support/TempRoot.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace tessaryn;
using namespace tessaryn::test;

TEST(BackgroundPattern, BlackPixelsRepeatOverTheObjectOneDotEach)
{
    TempRoot root;
    QDir(root.path(QString())).mkpath(QStringLiteral("background"));
    // 3 x 2 tile with one black pixel at (1, 0); grey pixels are not black.
    QImage tile(3, 2, QImage::Format_RGB32);
    tile.fill(Qt::white);
    tile.setPixel(1, 0, qRgb(0, 0, 0));
    tile.setPixel(2, 1, qRgb(1, 1, 1));
    ASSERT_TRUE(tile.save(root.path(QStringLiteral("background/tile.bmp"))));
    QImage outside(1, 1, QImage::Format_RGB32);
    outside.fill(Qt::black);
    ASSERT_TRUE(outside.save(root.path(QStringLiteral("outside.bmp"))));

    FakeHost host;
    auto* text = host.add(new CDrawRect({1000, 1000, 1700, 1500}, kKindText)); // 7 x 5 dots
    text->fields().penWidth = QPoint(0, 0);
    text->fields().background = QStringLiteral("tile.bmp");
    const QImage image = renderObject(*text, 20, 20);
    QList<QPoint> dots;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == qRgb(0, 0, 0))
                dots << QPoint(x - 10, y - 10);
    // Tiles start at 0, 3, 6 across and 0, 2, 4 down; a dot starting
    // beyond the right edge (6 + 1 = 7) is left out.
    const QList<QPoint> expected = {{1, 0}, {4, 0}, {1, 2}, {4, 2}, {1, 4}, {4, 4}};
    EXPECT_EQ(dots, expected);

    // A name leading out of the background folder draws nothing.
    text->fields().background = QStringLiteral("../outside.bmp");
    EXPECT_TRUE(inkBox(renderObject(*text, 20, 20)).isEmpty());
    EXPECT_TRUE(BackgroundPatterns::patternPath(QStringLiteral("..\\outside.bmp")).isEmpty());
    text->fields().background = QStringLiteral("missing.bmp");
    EXPECT_TRUE(inkBox(renderObject(*text, 20, 20)).isEmpty());
}
