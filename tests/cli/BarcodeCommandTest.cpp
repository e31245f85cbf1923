/*
 * Runs runBarcodeCommand in-process with argument lists and checks its exit status: 0 when an
 * image is written, 1 when the data is refused, 2 for a usage error. Written PNGs are loaded,
 * turned to 8-bit grey and decoded with zxing, so each case is judged by what a reader recovers
 * rather than by pixels.
 */
#include "cli/BarcodeCommand.h"

#include "support/ZxingDecode.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

using namespace tessaryn;

namespace {

QStringList argv(std::initializer_list<const char*> a)
{
    QStringList l;
    for (const char* s : a)
        l << QString::fromUtf8(s);
    return l;
}

// Returns nullopt when the file is missing or not an image; otherwise it passes bytesPerLine as
// the stride, since Qt scan lines can be padded past the width.
std::optional<test::Decoded> decodePng(const QString& path, ZXing::BarcodeFormat f)
{
    QImage img(path);
    if (img.isNull())
        return std::nullopt;
    img = img.convertToFormat(QImage::Format_Grayscale8);
    return test::decodeGrey(img.constBits(), img.width(), img.height(), static_cast<int>(img.bytesPerLine()), f);
}

} // namespace

TEST(BarcodeCommand, WritesDecodablePngs)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Row {
        int line;
        QStringList args;
        ZXing::BarcodeFormat format;
        std::string expected;
    };
    using F = ZXing::BarcodeFormat;
    const QString out = dir.filePath(QStringLiteral("out.png"));
    // Each row keeps its own __LINE__ so SCOPED_TRACE names the failing case. The expected text
    // shows what the command changes: CODE39 data comes back upper-cased, and the EAN rows gain a
    // check digit, 12 digits giving 13 and 7 giving 8.
    const Row rows[] = {
        {__LINE__, argv({"CODE128", "Cable-01"}), F::Code128, "Cable-01"},
        {__LINE__, argv({"code128c", "123456"}), F::Code128, "123456"},
        {__LINE__, argv({"CODE39", "abc-123"}), F::Code39, "ABC-123"},
        {__LINE__, argv({"EAN13", "690123456789"}), F::EAN13, "6901234567892"},
        {__LINE__, argv({"EAN8", "1234567", "--module", "2"}), F::EAN8, "12345670"},
        {__LINE__, argv({"PDF417", "PDF417 from the CLI", "--ratio", "2", "--module", "4"}), F::PDF417, "PDF417 from the CLI"},
        {__LINE__, argv({"QR", "\xE4\xB8\xAD\xE6\x96\x87 QR"}), F::QRCode, "\xE4\xB8\xAD\xE6\x96\x87 QR"},
        {__LINE__, argv({"QR", ""}), F::QRCode, "695505390001"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.line);
        // Removing the last row's image first means a failed run cannot pass by decoding a stale
        // file.
        QFile::remove(out);
        QStringList args = r.args;
        args << QStringLiteral("--out") << out;
        ASSERT_EQ(runBarcodeCommand(args), 0);
        const auto d = decodePng(out, r.format);
        ASSERT_TRUE(d.has_value());
        EXPECT_EQ(d->text, r.expected);
    }
    // Size: (21 + 20) modules x 3 pixels for a version-1 QR Code.
    ASSERT_EQ(runBarcodeCommand(argv({"QR", "01234567", "--out"}) << out), 0);
    QImage img(out);
    EXPECT_EQ(img.width(), 41 * 3);
    EXPECT_EQ(img.height(), 41 * 3);
    EXPECT_EQ(img.pixelColor(0, 0), QColor(Qt::white));
    // Pixel 30 is module 10, the first past the 10-module quiet zone, so it is the finder
    // pattern's dark top-left corner.
    EXPECT_EQ(img.pixelColor(30, 30), QColor(Qt::black)); // finder corner
    // An empty --out= value, with an empty word and the path left over as extra words, is a usage
    // error, status 2.
    ASSERT_EQ(runBarcodeCommand(argv({"QR", "01234567", "--module=5", "--out=" }) << QString() << out), 2);
}

TEST(BarcodeCommand, RejectedDataWritesNothing)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("x.png"));
    // Data the symbology cannot carry gives status 1 and no file: a comma for CODE39, lower-case
    // letters for CODE128A.
    EXPECT_EQ(runBarcodeCommand(argv({"CODE39", "a,b", "--out"}) << out), 1);
    EXPECT_FALSE(QFile::exists(out));
    EXPECT_EQ(runBarcodeCommand(argv({"CODE128A", "lower", "--out"}) << out), 1);
    EXPECT_FALSE(QFile::exists(out));
    // An existing file stays as it was.
    {
        QFile f(out);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep");
    }
    // Data too long for any QR Code also fails with status 1, and the file already there keeps its
    // bytes.
    EXPECT_EQ(runBarcodeCommand(argv({"QR", std::string(3000, 'x').c_str(), "--out"}) << out), 1);
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("keep"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1); // no temporary left behind
}

TEST(BarcodeCommand, UsageErrors)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("u.png"));
    // Status 2 covers each usage error here: no words, no --out, --out without a value, an unknown
    // symbology, a module size of 0 or not a number, a ratio that is not a number, an unknown
    // option and one word too many.
    EXPECT_EQ(runBarcodeCommand(argv({})), 2);
    EXPECT_EQ(runBarcodeCommand(argv({"QR", "x"})), 2);
    EXPECT_EQ(runBarcodeCommand(argv({"QR", "--out"})), 2);
    EXPECT_EQ(runBarcodeCommand(argv({"UPCA", "123", "--out"}) << out), 2);
    EXPECT_EQ(runBarcodeCommand(argv({"QR", "x", "--module", "0", "--out"}) << out), 2);
    EXPECT_EQ(runBarcodeCommand(argv({"QR", "x", "--module", "abc", "--out"}) << out), 2);
    EXPECT_EQ(runBarcodeCommand(argv({"PDF417", "x", "--ratio", "wide", "--out"}) << out), 2);
    EXPECT_EQ(runBarcodeCommand(argv({"QR", "x", "--colour", "red", "--out"}) << out), 2);
    EXPECT_EQ(runBarcodeCommand(argv({"QR", "x", "extra", "--out"}) << out), 2);
    EXPECT_FALSE(QFile::exists(out));
    // "--" ends the options, so data may start with dashes.
    EXPECT_EQ(runBarcodeCommand(argv({"--out"}) << out << QStringLiteral("CODE128") << QStringLiteral("--") << QStringLiteral("--x--")), 0);
    const auto d = decodePng(out, ZXing::BarcodeFormat::Code128);
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->text, "--x--");
}
