/*
 * Checks ImageOrientation's quarter turns and mirrors, ImageResample's exact sizing and averaging,
 * and ImageRecolour's replacement of black. It also checks that PicturePipeline saturates extreme
 * contrast values. marker gives a colour picture whose pixels all differ, and monoMarker gives a
 * 1-bit picture with two black dots. Because of this, any misplaced or lost pixel changes a
 * comparison. Both pictures go through the round trips: a turn and its inverse, four quarter
 * turns, two half turns and a double mirror must each restore the original exactly.
 */
#include "objects/image/ImageOrientation.h"

#include "objects/image/ImageDither.h"
#include "objects/image/ImageRecolour.h"
#include "objects/image/ImageResample.h"
#include "objects/image/PicturePipeline.h"

#include <climits>

#include <gtest/gtest.h>

namespace tessaryn {
namespace {

// A 3 × 2 picture with six different colours, so any misplaced pixel shows.
QImage marker()
{
    QImage img(3, 2, QImage::Format_RGB32);
    int n = 0;
    // Channels n × 40, 255 - n × 40 and n × 10 for n = 0 to 5 differ at every pixel, e.g. (0, 0)
    // is (0, 255, 0) and (2, 1) is (200, 55, 50).
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x, ++n)
            img.setPixel(x, y, qRgb(n * 40, 255 - n * 40, n * 10));
    return img;
}

QImage monoMarker()
{
    // Black dots at (0, 0) and (4, 1) on white; thresholding makes the result Format_Mono.
    QImage img(5, 3, QImage::Format_RGB32);
    img.fill(Qt::white);
    img.setPixel(0, 0, qRgb(0, 0, 0));
    img.setPixel(4, 1, qRgb(0, 0, 0));
    return ImageDither::dither(img, ImageDither::Method::Threshold);
}

TEST(ImageOrientation, QuarterTurnIsClockwise)
{
    const QImage src = marker();
    // Direction 1 turns the 3 × 2 picture clockwise into 2 × 3.
    const QImage turned = ImageOrientation::rotateQuarter(src, 1);
    ASSERT_EQ(turned.size(), QSize(2, 3));
    // Clockwise: the bottom-left corner becomes the top-left one.
    EXPECT_EQ(turned.pixel(0, 0), src.pixel(0, 1));
    // The source top-left moves to the top-right, and the source top-right (2, 0) moves to the
    // bottom-right (1, 2).
    EXPECT_EQ(turned.pixel(1, 0), src.pixel(0, 0));
    EXPECT_EQ(turned.pixel(1, 2), src.pixel(2, 0));
}

TEST(ImageOrientation, RoundTripsRestoreThePicture)
{
    for (const QImage& src : {marker(), monoMarker()}) {
        EXPECT_EQ(ImageOrientation::rotateQuarter(ImageOrientation::rotateQuarter(src, 1), -1), src);
        QImage four = src;
        for (int i = 0; i < 4; ++i)
            four = ImageOrientation::rotateQuarter(four, 1);
        EXPECT_EQ(four, src);
        // Two half turns make a full turn.
        EXPECT_EQ(ImageOrientation::rotateQuarter(ImageOrientation::rotateQuarter(src, 2), 2), src);
        for (auto axis : {ImageOrientation::Axis::Horizontal, ImageOrientation::Axis::Vertical})
            EXPECT_EQ(ImageOrientation::mirror(ImageOrientation::mirror(src, axis), axis), src);
    }
}

TEST(ImageOrientation, OneBitPicturesStayOneBit)
{
    const QImage src = monoMarker();
    const QImage turned = ImageOrientation::rotateQuarter(src, 1);
    EXPECT_EQ(turned.format(), QImage::Format_Mono);
    // (4, 1) of a 5 × 3 picture lands at (3 - 1 - 1, 4) after a clockwise turn.
    EXPECT_EQ(qGray(turned.pixel(1, 4)), 0);
    const QImage mirrored = ImageOrientation::mirror(src);
    EXPECT_EQ(mirrored.format(), QImage::Format_Mono);
    // mirror with no axis flips left to right here: (0, 0) goes to (4, 0) and (4, 1) goes to (0,
    // 1).
    EXPECT_EQ(qGray(mirrored.pixel(4, 0)), 0);
    EXPECT_EQ(qGray(mirrored.pixel(0, 1)), 0);
}

TEST(ImageResample, GivesExactlyTheRequestedSize)
{
    const QImage src = monoMarker();
    for (auto mode : {ImageResample::Mode::Smooth, ImageResample::Mode::Nearest})
        EXPECT_EQ(ImageResample::resample(src, QSize(13, 7), mode).size(), QSize(13, 7));
    // A negative width gives a null image.
    EXPECT_TRUE(ImageResample::resample(src, QSize(-1, 7)).isNull());
    // Code 1 selects Smooth.
    EXPECT_EQ(ImageResample::modeFromCode(1), ImageResample::Mode::Smooth);

    // Reducing averages: a 2 × 2 checkerboard becomes one mid-grey pixel.
    QImage checker(2, 2, QImage::Format_RGB32);
    checker.fill(Qt::white);
    checker.setPixel(0, 0, qRgb(0, 0, 0));
    checker.setPixel(1, 1, qRgb(0, 0, 0));
    const QImage one = ImageResample::resample(checker, QSize(1, 1));
    // Two black and two white pixels must average to within 10 of grey 128.
    EXPECT_NEAR(qGray(one.pixel(0, 0)), 128, 10);
}

TEST(ImageRecolour, BlackTakesTheColourAndWhiteStaysVisible)
{
    // The same two pixels in 32 bits, as colour indices, and one bit a pixel
    // (which keeps its format: only its colour table changes).
    QImage rgb(2, 1, QImage::Format_RGB32);
    rgb.setPixel(0, 0, qRgb(0, 0, 0));
    rgb.setPixel(1, 0, qRgb(255, 255, 255));
    QImage mono(2, 1, QImage::Format_Mono);
    mono.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    mono.setPixel(0, 0, 1);
    mono.setPixel(1, 0, 0);
    // The mono copy stores black at index 1 and white at index 0, so the checks below go by the
    // colour each pixel shows.
    for (const QImage& img : {rgb, rgb.convertToFormat(QImage::Format_Indexed8), mono}) {
        SCOPED_TRACE(int(img.format()));
        // The value has red in its low byte, and the checks below show black turning to qRgb(255,
        // 0, 0).
        const QImage red = ImageRecolour::recolourBlack(img, ImageRecolour::fromColorRef(0x000000FF));
        EXPECT_EQ(red.pixel(0, 0), qRgb(255, 0, 0));
        EXPECT_EQ(red.pixel(1, 0), qRgb(255, 255, 255));
        const QImage white = ImageRecolour::recolourBlack(img, qRgb(255, 255, 255));
        // Asking for white gives 255, 255, 254, one step short of white, so recoloured black stays
        // apart from the white pixel.
        EXPECT_EQ(white.pixel(0, 0), qRgb(255, 255, 254));
        EXPECT_EQ(white.pixel(1, 0), qRgb(255, 255, 255));
        EXPECT_EQ(img.pixel(0, 0), qRgb(0, 0, 0)); // the source stays as it was
    }
    // Recolouring a 1-bit picture keeps Format_Mono.
    EXPECT_EQ(ImageRecolour::recolourBlack(mono, qRgb(255, 0, 0)).format(), QImage::Format_Mono);
}

} // namespace

TEST(PicturePipeline, AnyStoredContrastSaturatesInsteadOfWrapping)
{
    QImage grey(2, 1, QImage::Format_RGB32);
    grey.setPixel(0, 0, qRgb(100, 100, 100));
    grey.setPixel(1, 0, qRgb(160, 160, 160));
    // The values range from 1000 to INT_MAX and include the two just below and above INT_MAX / 10.
    // Each must push 100 to 0 and 160 to 255 instead of wrapping.
    for (const int contrast : {1000, 214748364, 214748365, INT_MAX}) {
        // Code -1 skips dithering, so the red channel stays readable.
        const QImage out = PicturePipeline::prepare(grey, QSize(2, 1), contrast, -1);
        ASSERT_FALSE(out.isNull()) << contrast;
        EXPECT_EQ(qRed(out.pixel(0, 0)), 0) << contrast;
        EXPECT_EQ(qRed(out.pixel(1, 0)), 255) << contrast;
    }
}

} // namespace tessaryn
