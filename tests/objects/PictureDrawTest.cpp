#include "DrawFixture.h"

#include "objects/BitmapCache.h"
#include "objects/CDrawRect.h"
#include "objects/KindCode.h"
#include "support/TempRoot.h"

#include <QDir>
#include <QUuid>
#include <gtest/gtest.h>

using namespace tessaryn;
using namespace tessaryn::test;

namespace {

const QColor kGrey(128, 128, 128);

// Each test writes its pictures under a fresh installation root.
class PictureDraw : public testing::Test {
protected:
    void SetUp() override
    {
        for (const char* folder : {"symbol", "box/B8/T", "box/B3/T"})
            QDir(m_root.path(QString())).mkpath(QString::fromLatin1(folder));
    }
    // A picture of w x h pixels, white but for the black pixels given.
    QString picture(const QString& name, int w, int h, std::initializer_list<QPoint> black)
    {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(Qt::white);
        for (const QPoint& p : black)
            image.setPixel(p, qRgb(0, 0, 0));
        const QString path = m_root.path(name);
        EXPECT_TRUE(image.save(path));
        BitmapCache::removeEntries(path);
        return path;
    }
    static QList<QPoint> pixelsOf(const QImage& image, QColor colour)
    {
        QList<QPoint> found;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) == colour)
                    found << QPoint(x, y);
        return found;
    }

    TempRoot m_root;
};

} // namespace

TEST_F(PictureDraw, SymbolPrintsItsBlackAndLeavesTheRestAlone)
{
    picture(QStringLiteral("symbol/mark.bmp"), 4, 2, {{0, 0}, {3, 1}});
    FakeHost host;
    auto* symbol = host.add(new CDrawRect({1000, 1000, 1800, 1400}, kKindSymbol)); // 8 x 4 dots: twice the size
    symbol->fields().value = QStringLiteral("{symbol_root}\\mark.bmp");
    symbol->fields().usedefaultdither = false;
    symbol->fields().dither = 8; // threshold: every dot black or white

    // Printing ANDs the picture onto the label: its white changes nothing.
    const QImage printed = renderObject(*symbol, 20, 20, true, false, 0, 100, kGrey);
    const QList<QPoint> expected = {{10, 10}, {11, 10}, {10, 11}, {11, 11}, {16, 12}, {17, 12}, {16, 13}, {17, 13}};
    EXPECT_EQ(pixelsOf(printed, Qt::black), expected);
    EXPECT_EQ(printed.pixelColor(13, 11), kGrey);

    // On screen the black takes the label's colour and white is transparent.
    host.label.color = QStringLiteral("#ff0000");
    const QImage screen = renderObject(*symbol, 20, 20, false, true, 0, 100, kGrey);
    EXPECT_EQ(pixelsOf(screen, QColor(255, 0, 0)), expected);
    EXPECT_EQ(screen.pixelColor(13, 11), kGrey);

    // Suggested size: the picture's pixels as dots.
    EXPECT_EQ(symbol->suggestedSize(nullptr), QSize(400, 200));
}

TEST_F(PictureDraw, MissingPictureShowsThePlaceholder)
{
    FakeHost host;
    auto* image = host.add(new CDrawRect({0, 0, 30000, 4000}, kKindImage));
    image->fields().value = m_root.path(QStringLiteral("none.png"));
    const QRect ink = inkBox(renderObject(*image, 300, 40));
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_LT(ink.left(), 5);
    EXPECT_LT(ink.top(), 8);
    EXPECT_GT(ink.width(), 100); // a line of text, not a dot
}

TEST_F(PictureDraw, ImageOfASavedLabelComesFromItsResource)
{
    const QString source = picture(QStringLiteral("logo.png"), 2, 2, {{1, 1}});
    FakeHost host;
    host.path = m_root.path(QStringLiteral("label.kql"));
    host.label.width = 4000;
    host.label.height = 3000;
    host.label.leftMargin = host.label.rightMargin = host.label.topMargin = host.label.bottomMargin = 0;
    auto* image = host.add(new CDrawRect({0, 0, 200, 200}, kKindImage));
    image->fields().guid = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    image->fields().value = QStringLiteral("D:\\pictures\\logo.png"); // chosen on another machine
    host.resources[image->fields().guid + QStringLiteral(".png")] = source;

    EXPECT_EQ(image->resourceName(), image->fields().guid + QStringLiteral(".png"));
    const QImage printed = renderObject(*image, 10, 10);
    EXPECT_EQ(pixelsOf(printed, Qt::black), QList<QPoint>{QPoint(1, 1)});
    EXPECT_EQ(host.extracted, QStringList{image->resourceName()});

    // A picture bigger than the printable area is shrunk to fit, keeping its shape.
    picture(QStringLiteral("wide.png"), 80, 20, {});
    image->fields().guid.clear();
    image->fields().value = m_root.path(QStringLiteral("wide.png"));
    EXPECT_EQ(image->suggestedSize(nullptr), QSize(4000, 1000));
}

TEST_F(PictureDraw, BoxesAreBuiltFromTheirPieces)
{
    // Every B8 tile marks its own top-left pixel.
    for (const char* piece : {"LT", "T", "RT", "L", "R", "LB", "B", "RB"})
        picture(QStringLiteral("box/B8/T/%1.bmp").arg(QString::fromLatin1(piece)), 8, 8, {{0, 0}});
    FakeHost host;
    auto* box = host.add(new CDrawRect({0, 0, 3000, 2000}, kKindBox)); // 30 x 20 dots
    box->fields().box = QStringLiteral("B8/T");
    const QImage image = renderObject(*box, 40, 30);
    // Whole tiles: columns at 0, 8, 16 and 24, rows at 0, 8 and 16.
    const QList<QPoint> expected = {{0, 0},  {8, 0},  {16, 0},  {24, 0},  {0, 8},
                                    {24, 8}, {0, 16}, {8, 16}, {16, 16}, {24, 16}};
    EXPECT_EQ(pixelsOf(image, Qt::black), expected);

    // A B3 bar keeps the height of its left piece.
    picture(QStringLiteral("box/B3/T/left.bmp"), 3, 6, {});
    picture(QStringLiteral("box/B3/T/middle.bmp"), 1, 6, {{0, 2}});
    picture(QStringLiteral("box/B3/T/right.bmp"), 3, 6, {});
    auto* bar = host.add(new CDrawRect({0, 0, 3000, 2000}, kKindBox));
    bar->fields().box = QStringLiteral("B3/T");
    bar->afterResize(false);
    EXPECT_EQ(bar->position().height(), 600);
    const QList<QPoint> middle = pixelsOf(renderObject(*bar, 40, 30), Qt::black);
    ASSERT_FALSE(middle.isEmpty());
    EXPECT_EQ(middle.front(), QPoint(3, 2)); // the stretched middle starts after the left end
    EXPECT_EQ(middle.back(), QPoint(26, 2));

    // Box names never leave the box folder.
    box->fields().box = QStringLiteral("../symbol");
    EXPECT_TRUE(inkBox(renderObject(*box, 40, 30)).isEmpty());
}

TEST_F(PictureDraw, BoxesCutByTheEdgeOfTheSurfaceKeepTheirTiles)
{
    // Only the tiles the surface shows are drawn; those it shows in part must
    // still be there, in their places.
    for (const char* piece : {"LT", "T", "RT", "L", "R", "LB", "B", "RB"})
        picture(QStringLiteral("box/B8/T/%1.bmp").arg(QString::fromLatin1(piece)), 8, 8, {{0, 0}, {7, 7}});
    FakeHost host;
    auto* box = host.add(new CDrawRect({0, 0, 6000, 4500}, kKindBox));
    box->fields().box = QStringLiteral("B8/T");
    const QImage whole = renderObject(*box, 80, 60);
    for (const QPoint shift : {QPoint(-1300, -500), QPoint(-2500, -1700), QPoint(-4100, 0)}) {
        SCOPED_TRACE(testing::Message() << shift.x() << "," << shift.y());
        box->fields().position = LogicalRect{0, 0, 6000, 4500}.translated(shift.x(), shift.y());
        const QImage cut = renderObject(*box, 80, 60);
        EXPECT_EQ(cut.copy(0, 0, 30, 20), whole.copy(-shift.x() / 100, -shift.y() / 100, 30, 20));
    }
}
