/*
 * Checks how ImageDither maps integer codes to methods and how each method turns a picture into a
 * 1-bit Format_Mono image. It also covers ImageContrast's stretch around mid grey and
 * PicturePipeline scaling before dithering. The helpers build flat grey pictures and measure the
 * share of black pixels. The error-diffusion test compares that share with the grey level to
 * confirm the mean brightness survives.
 */
#include "objects/image/ImageDither.h"

#include "objects/image/ImageContrast.h"
#include "objects/image/PicturePipeline.h"

#include <gtest/gtest.h>

namespace tessaryn {
namespace {

using Method = ImageDither::Method;

QImage flatGrey(int w, int h, int grey)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(qRgb(grey, grey, grey));
    return img;
}

// A Mono pixel counts as black only when its colour-table entry has grey 0.
bool isBlack(const QImage& mono, int x, int y)
{
    return qGray(mono.pixel(x, y)) == 0;
}

// Fraction of black pixels over the whole image, e.g. 48 black of 64 gives 0.75.
double blackShare(const QImage& mono)
{
    int black = 0;
    for (int y = 0; y < mono.height(); ++y)
        for (int x = 0; x < mono.width(); ++x)
            black += isBlack(mono, x, y);
    return static_cast<double>(black) / (mono.width() * mono.height());
}

TEST(ImageDither, CodesMapToMethods)
{
    const struct {
        int code;
        Method method;
    } rows[] = {
        {-1, Method::None},   {0, Method::FloydSteinberg}, {1, Method::Ordered4},
        {2, Method::Burkes},  {3, Method::Stucki},         {4, Method::JarvisJudiceNinke},
        {5, Method::Sierra},  {6, Method::StevensonArce},  {7, Method::Bayer8},
        {8, Method::Threshold}, {9, Method::FloydSteinberg}, {-5, Method::FloydSteinberg},
    };
    // Codes 0 to 8 each select a method and -1 selects None, while out-of-range codes such as 9
    // and -5 fall back to FloydSteinberg.
    for (const auto& r : rows)
        EXPECT_EQ(ImageDither::methodFromCode(r.code), r.method) << "code " << r.code;
}

// The split is at 128: grey 127 goes black and 128 goes white.
TEST(ImageDither, ThresholdSplitsAtMidGreyAndTreatsTransparencyAsPaper)
{
    QImage img(4, 1, QImage::Format_ARGB32);
    img.setPixel(0, 0, qRgb(127, 127, 127));
    img.setPixel(1, 0, qRgb(128, 128, 128));
    img.setPixel(2, 0, qRgb(0, 0, 255)); // blue is dark: grey 29
    // A fully transparent pixel must come out white whatever its RGB.
    img.setPixel(3, 0, qRgba(0, 0, 0, 0));
    const QImage mono = ImageDither::dither(img, Method::Threshold);
    ASSERT_EQ(mono.format(), QImage::Format_Mono);
    EXPECT_TRUE(isBlack(mono, 0, 0));
    EXPECT_FALSE(isBlack(mono, 1, 0));
    EXPECT_TRUE(isBlack(mono, 2, 0));
    EXPECT_FALSE(isBlack(mono, 3, 0));
}

TEST(ImageDither, OrderedGivesTheBayerPatternOnFlatGrey)
{
    const QImage mono = ImageDither::dither(flatGrey(8, 8, 128), Method::Ordered4);
    // The 4 × 4 Bayer ranks: at grey 128 a pixel is black when its rank is 8 or more, so half of
    // every tile is black and the pattern repeats every 4 pixels.
    const int matrix[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(isBlack(mono, x, y), matrix[y % 4][x % 4] >= 8) << x << "," << y;

    // A quarter grey on the 8 × 8 matrix leaves exactly a quarter of the dots white.
    const QImage fine = ImageDither::dither(flatGrey(16, 16, 64), Method::Bayer8);
    // The test expects 48 of the 64 ranks black, repeated exactly over the four whole 8 × 8 tiles
    // of a 16 × 16 image, giving 0.75.
    EXPECT_DOUBLE_EQ(blackShare(fine), 0.75);
}

TEST(ImageDither, ErrorDiffusionKeepsTheMeanIntensity)
{
    for (Method m : {Method::FloydSteinberg, Method::Burkes, Method::Stucki, Method::JarvisJudiceNinke,
                     Method::Sierra, Method::StevensonArce}) {
        for (int grey : {40, 128, 200}) {
            const QImage mono = ImageDither::dither(flatGrey(64, 64, grey), m);
            // The white share must match grey / 255 within 0.03; grey 200, for example, needs
            // about 78% white over the 64 × 64 pixels.
            EXPECT_NEAR(1.0 - blackShare(mono), grey / 255.0, 0.03)
                << "method " << static_cast<int>(m) << " grey " << grey;
        }
    }
    // Pure black and white stay pure.
    EXPECT_DOUBLE_EQ(blackShare(ImageDither::dither(flatGrey(8, 8, 0), Method::FloydSteinberg)), 1.0);
    EXPECT_DOUBLE_EQ(blackShare(ImageDither::dither(flatGrey(8, 8, 255), Method::FloydSteinberg)), 0.0);
}

TEST(ImageDither, NoneLeavesThePictureAlone)
{
    const QImage img = flatGrey(3, 3, 100);
    // The int overload takes a code, and -1 must return an image equal to the input; a null input
    // stays null even with a real method.
    EXPECT_EQ(ImageDither::dither(img, -1), img);
    EXPECT_TRUE(ImageDither::dither(QImage(), Method::Threshold).isNull());
}

TEST(ImageContrast, StretchesAroundMidGrey)
{
    QImage img(3, 1, QImage::Format_RGB32);
    img.setPixel(0, 0, qRgb(100, 128, 200));
    img.setPixel(1, 0, qRgb(0, 255, 64));
    img.setPixel(2, 0, qRgb(150, 150, 150));
    // Contrast 100 doubles each channel's distance from 128: 100 becomes 128 - 2 × 28 = 72, 200
    // becomes 272 clamped to 255, and 64 becomes 0.
    const QImage doubled = ImageContrast::apply(img, 100);
    EXPECT_EQ(doubled.pixel(0, 0), qRgb(72, 128, 255));
    EXPECT_EQ(doubled.pixel(1, 0), qRgb(0, 255, 0));
    // -150 flattens every channel to 128.
    const QImage flat = ImageContrast::apply(img, -150);
    EXPECT_EQ(flat.pixel(2, 0), qRgb(128, 128, 128));
    // With contrast 0 the extra argument 10 raises 150 to 160.
    EXPECT_EQ(ImageContrast::apply(img, 0, 10).pixel(2, 0), qRgb(160, 160, 160));
}

TEST(PicturePipeline, ScalesThenDithers)
{
    QImage img(2, 2, QImage::Format_RGB32);
    img.fill(Qt::white);
    img.setPixel(0, 0, qRgb(0, 0, 0));
    // The 2 × 2 picture is scaled to 20 × 10 before code 8 (Threshold) is applied, so the black
    // top-left pixel stays black at (0, 0) and the far corner stays white.
    const QImage out = PicturePipeline::prepare(img, QSize(20, 10), 0, 8);
    ASSERT_EQ(out.size(), QSize(20, 10));
    EXPECT_EQ(out.format(), QImage::Format_Mono);
    EXPECT_TRUE(isBlack(out, 0, 0));
    EXPECT_FALSE(isBlack(out, 19, 9));
    // Without dithering the colours stay.
    EXPECT_EQ(PicturePipeline::prepare(img, QSize(4, 4), 0, -1).depth(), 32);
    // A zero width gives a null image.
    EXPECT_TRUE(PicturePipeline::prepare(img, QSize(0, 4), 0, 0).isNull());
}

} // namespace
} // namespace tessaryn
