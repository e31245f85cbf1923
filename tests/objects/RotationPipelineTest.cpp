#include "objects/RotationPipeline.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace tessaryn;

namespace {

const QColor kGrey(128, 128, 128);

// Draws an object of 40 x 20 dots at (10, 10) dots through the pipeline. Its
// content marks its own top-left corner with a black 3 x 3 dot square and its
// top-right corner with a red 2 x 2 square, and paints a key-coloured square
// in the middle, which must not show.
QImage drawMarked(int degree, int flip, int zoom)
{
    const double scale = zoom / 10000.0;
    QImage image(int(60 * zoom / 100), int(60 * zoom / 100), QImage::Format_RGB32);
    image.fill(kGrey);
    QPainter painter(&image);
    painter.scale(scale, scale);
    RotationPipeline::draw(painter, LogicalRect{1000, 1000, 5000, 3000}, zoom, degree, flip,
                           [](QPainter& p, const LogicalRect& r, bool) {
                               p.fillRect(QRect(r.left, r.top, 300, 300), Qt::black);
                               p.fillRect(QRect(r.right - 200, r.top, 200, 200), Qt::red);
                               p.fillRect(QRect(r.left + r.width() / 2 - 200, r.top + r.height() / 2 - 200, 400, 400),
                                          RotationPipeline::kKeyColour);
                           });
    painter.end();
    return image;
}

QRect boxOf(const QImage& image, QColor colour)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour)
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

TEST(RotationPipeline, MarksLandWhereTheTurnOrMirrorPutsThem)
{
    struct Case {
        int line;
        int degree;
        int flip;
        QRect black; // in object dots (object is 40 x 20)
        QRect red;
    };
    const Case cases[] = {
        {__LINE__, 0, 0, {0, 0, 3, 3}, {38, 0, 2, 2}},
        // Counter-clockwise: the content's top edge becomes the left edge.
        {__LINE__, 90, 0, {0, 17, 3, 3}, {0, 0, 2, 2}},
        {__LINE__, 180, 0, {37, 17, 3, 3}, {0, 18, 2, 2}},
        {__LINE__, 270, 0, {37, 0, 3, 3}, {38, 18, 2, 2}},
        // Flip 1 swaps top and bottom, flip 2 left and right.
        {__LINE__, 0, 1, {0, 17, 3, 3}, {38, 18, 2, 2}},
        {__LINE__, 0, 2, {37, 0, 3, 3}, {0, 0, 2, 2}},
        // Turned and mirrored: the turn comes first.
        {__LINE__, 90, 2, {37, 17, 3, 3}, {38, 0, 2, 2}},
    };
    for (const Case& c : cases) {
        for (int zoom : {100, 200}) {
            SCOPED_TRACE(testing::Message() << "line " << c.line << " zoom " << zoom);
            const QImage image = drawMarked(c.degree, c.flip, zoom);
            const int k = zoom / 100;
            const auto expected = [k](QRect r) {
                return QRect((r.x() + 10) * k, (r.y() + 10) * k, r.width() * k, r.height() * k);
            };
            EXPECT_EQ(boxOf(image, Qt::black), expected(c.black));
            EXPECT_EQ(boxOf(image, Qt::red), expected(c.red));
            if (c.degree == 0 && c.flip == 0)
                continue; // drawn directly: the content's own colours all show
            // Through the surfaces the key colour never reaches the target,
            // whether it was the surface's own or drawn by the content.
            EXPECT_TRUE(boxOf(image, RotationPipeline::kKeyColour).isEmpty());
            EXPECT_EQ(image.pixelColor(30 * k, 20 * k), kGrey);
        }
    }
}

TEST(RotationPipeline, EmptyOrInvertedRectanglesDrawNothingWhenTurned)
{
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(kGrey);
    QPainter painter(&image);
    painter.scale(0.01, 0.01);
    int calls = 0;
    RotationPipeline::draw(painter, LogicalRect{500, 500, 500, 900}, 100, 90, 0,
                           [&](QPainter&, const LogicalRect&, bool) { ++calls; });
    // An inverted rectangle is drawn as its normalised self.
    RotationPipeline::draw(painter, LogicalRect{900, 900, 500, 500}, 100, 90, 0,
                           [&](QPainter& p, const LogicalRect& r, bool direct) {
                               ++calls;
                               EXPECT_FALSE(direct);
                               p.fillRect(r.toRectF(), Qt::black);
                           });
    painter.end();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(boxOf(image, Qt::black), QRect(5, 5, 4, 4));
}
