/*
 * Checks that BmpFile writes bitmaps at the requested depth and reads them back unchanged. It also
 * checks that failures are reported through the optional error string and that a refused write
 * leaves an existing file readable. Every test writes into the fixture's temporary directory.
 * bitsPerPixelOnDisk inspects the raw header, so the depth on disk is checked separately from how
 * read rebuilds the image. sample supplies a small black-and-white picture with one coloured
 * pixel.
 */
#include "objects/image/BmpFile.h"

#include "objects/image/ImageDither.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace tessaryn {
namespace {

// Reads the little-endian 16-bit bits-per-pixel count at bytes 28 and 29, where it sits after the
// 14-byte file header and the first info-header fields. Returns -1 if the file cannot be opened,
// holds fewer than 30 bytes or lacks the BM signature.
int bitsPerPixelOnDisk(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray head = f.read(30);
    if (head.size() < 30 || !head.startsWith("BM"))
        return -1;
    // Each byte is cast to unsigned char before shifting so a byte of 128 or more does not
    // sign-extend; bytes 0x18, 0x00 give 24.
    return static_cast<unsigned char>(head[28]) | (static_cast<unsigned char>(head[29]) << 8);
}

QImage sample()
{
    // At 24 bits a 7-pixel row takes 21 bytes, so the writer has to pad every row; pixels whose x
    // + y is a multiple of 3 start black.
    QImage img(7, 5, QImage::Format_RGB32);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            img.setPixel(x, y, (x + y) % 3 == 0 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    // Overwriting the bottom-right corner with a non-grey colour makes the picture truly colour;
    // the Mono check below reads this one pixel back.
    img.setPixel(6, 4, qRgb(12, 200, 99));
    return img;
}

class BmpFileTest : public ::testing::Test {
protected:
    // QTemporaryDir deletes the directory and everything in it when each test's fixture is
    // destroyed.
    QTemporaryDir dir;
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
};

TEST_F(BmpFileTest, TwentyFourBitRoundTripKeepsEveryPixel)
{
    const QImage src = sample();
    // Rgb24 forces 24 bits on disk although the source is 32-bit, and after conversion back to
    // RGB32 every pixel must compare equal.
    ASSERT_TRUE(BmpFile::write(src, path("c.bmp"), BmpFile::Depth::Rgb24));
    EXPECT_EQ(bitsPerPixelOnDisk(path("c.bmp")), 24);
    const auto back = BmpFile::read(path("c.bmp"));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->convertToFormat(QImage::Format_RGB32), src);
}

TEST_F(BmpFileTest, OneBitRoundTrip)
{
    // Thresholding yields a 1-bit picture, so writing it with no Depth argument is expected to
    // store 1 bit a pixel.
    const QImage mono = ImageDither::dither(sample(), ImageDither::Method::Threshold);
    ASSERT_TRUE(BmpFile::write(mono, path("m.bmp")));
    EXPECT_EQ(bitsPerPixelOnDisk(path("m.bmp")), 1);
    const auto back = BmpFile::read(path("m.bmp"));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->convertToFormat(QImage::Format_RGB32), mono.convertToFormat(QImage::Format_RGB32));

    // A colour picture asked for as 1 bit is thresholded.
    ASSERT_TRUE(BmpFile::write(sample(), path("t.bmp"), BmpFile::Depth::Mono));
    EXPECT_EQ(bitsPerPixelOnDisk(path("t.bmp")), 1);
    // The coloured corner of the colour picture must come back white after the 1-bit write.
    EXPECT_EQ(qGray(BmpFile::read(path("t.bmp"))->pixel(6, 4)), 255);
}

TEST_F(BmpFileTest, SamePixelsGiveTheSameFileWhateverTheRowPadding)
{
    // Width 5: each row has 27 bits of padding that must not reach the file.
    QImage dirty(5, 3, QImage::Format_Mono);
    // Both images map index 0 to black and index 1 to white, so equal indices mean equal colours.
    dirty.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    // fill(1) on a Mono image sets every bit of each scan line, padding included.
    dirty.fill(1);
    QImage clean(5, 3, QImage::Format_Mono);
    clean.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    // fill(0) clears the padding and the loop then sets only the 5 visible pixels, so both images
    // show the same white pixels with different padding bits.
    clean.fill(0);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            clean.setPixel(x, y, 1);
    ASSERT_TRUE(BmpFile::write(dirty, path("a.bmp")));
    ASSERT_TRUE(BmpFile::write(clean, path("b.bmp")));
    QFile a(path("a.bmp"));
    QFile b(path("b.bmp"));
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    // Byte-for-byte equal files show that padding bits of the scan lines do not reach the output.
    EXPECT_EQ(a.readAll(), b.readAll());
}

TEST_F(BmpFileTest, ReadRecognisesTheContentNotTheName)
{
    // PNG data under a .bmp name: read must decode by content and return the 7 × 5 picture.
    ASSERT_TRUE(sample().save(path("really-png.bmp"), "PNG"));
    const auto img = BmpFile::read(path("really-png.bmp"));
    ASSERT_TRUE(img.has_value());
    EXPECT_EQ(img->size(), QSize(7, 5));
}

TEST_F(BmpFileTest, FailuresAreReportedAndLeaveExistingFilesAlone)
{
    QString error;
    // A missing file gives no image and a non-empty message.
    EXPECT_FALSE(BmpFile::read(path("missing.bmp"), &error).has_value());
    EXPECT_FALSE(error.isEmpty());

    QFile junk(path("junk.bmp"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // The data starts with the BM signature but has no valid header behind it.
    junk.write("BM not really a bitmap");
    junk.close();
    // Clearing first proves that the next failing read sets the message itself.
    error.clear();
    EXPECT_FALSE(BmpFile::read(path("junk.bmp"), &error).has_value());
    EXPECT_FALSE(error.isEmpty());

    ASSERT_TRUE(BmpFile::write(sample(), path("keep.bmp")));
    // Writing a null image fails, and keep.bmp must still read back, so the failed write left the
    // existing file in place.
    EXPECT_FALSE(BmpFile::write(QImage(), path("keep.bmp"), BmpFile::Depth::Automatic, &error));
    EXPECT_TRUE(BmpFile::read(path("keep.bmp")).has_value());
    // A target folder that does not exist makes the write fail.
    EXPECT_FALSE(BmpFile::write(sample(), dir.filePath("no/such/folder/x.bmp"), BmpFile::Depth::Rgb24, &error));
}

} // namespace
} // namespace tessaryn
