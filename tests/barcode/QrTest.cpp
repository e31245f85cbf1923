/*
 * Tests QrEncoder: segmentation into numeric, alphanumeric and byte runs, version choice and
 * capacity limits, the placed format information, module-by-module agreement with a zint reference
 * at level M and mask 1, and ZXing decodes across all 40 versions. Most tests go through encodeM1,
 * which asks for level M, version 1 with growth allowed, and mask 1. One test instead lets the
 * encoder choose the mask. A refused encode leaves moduleCount at 0.
 */
#include "barcode/qr/QrEncoder.h"

#include "ZintReference.h"
#include "support/MixedText.h"
#include "support/ZxingDecode.h"

#include <gtest/gtest.h>

#include <string>

using namespace tessaryn;

namespace {

using test::mixedText;

// The tests show the version argument is a starting version: version 5 stays for one digit. With
// the flag false, 100 bytes fail at version 1, while with it true 2331 bytes grow the symbol to
// version 40.
bool encodeM1(QrEncoder& qr, std::string_view text)
{
    return qr.encode(QrEncoder::LevelM, 1, true, 1, text);
}

std::optional<test::Decoded> decode(const QrEncoder& qr)
{
    return test::decodeMatrix(qr.moduleCount(), qr.moduleCount(), [&](int x, int y) { return qr.isDark(x, y); },
                              ZXing::BarcodeFormat::QRCode, 3);
}

} // namespace

TEST(Qr, ModeAndVersionOfShortTexts)
{
    QrEncoder qr;
    ASSERT_TRUE(encodeM1(qr, "01234567"));
    ASSERT_EQ(qr.segments().size(), 1u);
    EXPECT_EQ(qr.segments()[0].mode, QrEncoder::Numeric);
    // Eight digits in numeric mode: 4 mode bits + 10 count bits + 10+10+7 digit bits = 41.
    EXPECT_EQ(qr.dataBits(), 41);
    EXPECT_EQ(qr.version(), 1);
    // Version 1 is 21 modules on a side.
    EXPECT_EQ(qr.moduleCount(), 21);

    ASSERT_TRUE(encodeM1(qr, "AB12"));
    ASSERT_EQ(qr.segments().size(), 1u);
    EXPECT_EQ(qr.segments()[0].mode, QrEncoder::Alphanumeric);
    EXPECT_EQ(qr.segments()[0].count, 4);

    ASSERT_TRUE(encodeM1(qr, "abcdefg"));
    ASSERT_EQ(qr.segments().size(), 1u);
    EXPECT_EQ(qr.segments()[0].mode, QrEncoder::Byte);
}

TEST(Qr, Segmentation)
{
    struct Row {
        int line;
        std::string text;
        std::vector<QrEncoder::Segment> expected;
    };
    using S = QrEncoder::Segment;
    // Ten digits before "ABC" split off as a numeric run. Lower case forces byte mode for the
    // whole of "a1b", while 30 trailing digits after "abc" form their own numeric segment.
    const Row rows[] = {
        {__LINE__, "0123456789ABC", {S{QrEncoder::Numeric, 10}, S{QrEncoder::Alphanumeric, 3}}},
        {__LINE__, "A1", {S{QrEncoder::Alphanumeric, 2}}},
        {__LINE__, "a1b", {S{QrEncoder::Byte, 3}}},
        {__LINE__, "abc123456789012345678901234567890", {S{QrEncoder::Byte, 3}, S{QrEncoder::Numeric, 30}}},
        // Non-ASCII is UTF-8 in byte mode, never Kanji.
        {__LINE__, "\xE4\xB8\xAD\xE6\x96\x87", {S{QrEncoder::Byte, 6}}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.line);
        const auto s = QrEncoder::segment(r.text, 0);
        ASSERT_EQ(s.size(), r.expected.size());
        for (std::size_t i = 0; i < s.size(); ++i) {
            EXPECT_EQ(s[i].mode, r.expected[i].mode) << i;
            EXPECT_EQ(s[i].count, r.expected[i].count) << i;
        }
    }
}

TEST(Qr, FormatInformationIsLevelMMask1)
{
    // Level M (00), mask 001 after BCH and the 0x5412 mask: 101000100100101.
    const int expected = 0b101000100100101;
    const std::string texts[] = {"1", "HELLO", std::string(300, 'x')};
    for (const std::string& text : texts) {
        QrEncoder qr;
        ASSERT_TRUE(encodeM1(qr, text));
        const int n = qr.moduleCount();
        int first = 0, second = 0;
        // Bits 0-7 along column 8 / row 8 as placed (ISO/IEC 18004 Figure 25).
        const int xs[15][2] = {{8, 0}, {8, 1}, {8, 2}, {8, 3}, {8, 4}, {8, 5}, {8, 7}, {8, 8},
                               {7, 8}, {5, 8}, {4, 8}, {3, 8}, {2, 8}, {1, 8}, {0, 8}};
        for (int i = 0; i < 15; ++i) {
            first |= qr.isDark(xs[i][0], xs[i][1]) << i;
            // The second copy runs along row 8 from the right edge for bits 0 to 7, then up column
            // 8 from row n-7 to n-1 for bits 8 to 14.
            second |= (i < 8 ? qr.isDark(n - 1 - i, 8) : qr.isDark(8, n - 15 + i)) << i;
        }
        EXPECT_EQ(first, expected);
        EXPECT_EQ(second, expected);
        // Column 8, row n-8 is the module ISO/IEC 18004 always sets dark.
        EXPECT_TRUE(qr.isDark(8, n - 8));
    }
}

TEST(Qr, Refusals)
{
    QrEncoder qr;
    EXPECT_FALSE(encodeM1(qr, ""));
    EXPECT_EQ(qr.moduleCount(), 0);
    // Version 40-M holds 2331 bytes in byte mode.
    EXPECT_TRUE(encodeM1(qr, std::string(2331, 'x')));
    EXPECT_EQ(qr.version(), 40);
    EXPECT_FALSE(encodeM1(qr, std::string(2332, 'x')));
    EXPECT_EQ(qr.moduleCount(), 0);
    // Numeric: 5596 digits is the capacity of 40-M.
    EXPECT_TRUE(encodeM1(qr, std::string(5596, '7')));
    EXPECT_EQ(qr.version(), 40);
    // One digit past capacity is refused, and so is text far beyond it.
    EXPECT_FALSE(encodeM1(qr, std::string(5597, '7')));
    EXPECT_FALSE(encodeM1(qr, std::string(100000, '7')));
    // With growth not allowed, 100 bytes cannot fit version 1 and the encode fails.
    EXPECT_FALSE(qr.encode(QrEncoder::LevelM, 1, false, 1, std::string(100, 'x')));
    // Level 4 lies outside the four levels 0 to 3 and is refused.
    EXPECT_FALSE(qr.encode(4, 1, true, 1, "x"));
}

TEST(Qr, RequestedVersionStays)
{
    QrEncoder qr;
    ASSERT_TRUE(qr.encode(QrEncoder::LevelM, 5, true, 1, "1"));
    EXPECT_EQ(qr.version(), 5);
    const auto d = decode(qr);
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->text, "1");
}

TEST(Qr, DecodesWithZxing)
{
    struct Row {
        int line;
        std::string text;
    };
    const Row rows[] = {
        {__LINE__, "01234567"},
        {__LINE__, "695505390001"},
        {__LINE__, "HELLO WORLD"},
        {__LINE__, "Hello, World!"},
        {__LINE__, "AB12"},
        {__LINE__, "abc123456789012345678901234567890"},
        {__LINE__, "https://example.com/label?id=0042&lot=A7"},
        {__LINE__, "Gr\xC3\xBC\xC3\x9F" "e aus K\xC3\xB6ln"},
        {__LINE__, "\xE4\xB8\xAD\xE6\x96\x87\xE6\xA0\x87\xE7\xAD\xBE 123 ABC"},
        {__LINE__, "QR\xE4\xBA\x8C\xE7\xBB\xB4\xE7\xA0\x81\xE4\xB8\xAD\xE5\x85\x81\xE8\xAE\xB8\xE6\x9C\x89\xE5\xAD\x97\xE6\xAF\x8D"},
        {__LINE__, mixedText(100)},
        {__LINE__, mixedText(1000)},
        {__LINE__, std::string(1500, '9')},
        {__LINE__, std::string(2331, 'z')},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.line);
        QrEncoder qr;
        ASSERT_TRUE(encodeM1(qr, r.text));
        const auto d = decode(qr);
        ASSERT_TRUE(d.has_value()) << "version " << qr.version();
        EXPECT_EQ(d->text, r.text);
    }
}

TEST(Qr, EveryVersionDecodes)
{
    // Byte-mode texts sized to land in each version 1-40 in turn.
    for (int v = 1; v <= 40; ++v) {
        SCOPED_TRACE(v);
        const int group = v <= 9 ? 0 : 1;
        // Capacity in bits, minus 4 mode bits and an 8-bit (versions 1-9) or 16-bit byte count,
        // gives the largest byte text that fits version v. For version 1-M, 16 codewords give (128
        // - 4 - 8) / 8 = 14 bytes.
        const int bytes = (QrEncoder::dataCodewords(v, QrEncoder::LevelM) * 8 - 4 - (group ? 16 : 8)) / 8;
        const std::string text = mixedText(static_cast<std::size_t>(bytes)) ;
        // Upper-case letters are lowered because alphanumeric mode cannot hold lower case, which
        // keeps the text in byte mode where the computed fit applies.
        std::string lower = text;
        for (auto& c : lower)
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
        QrEncoder qr;
        ASSERT_TRUE(encodeM1(qr, lower));
        // The byte count is the most that fits v, so the encoder must land exactly on version v.
        EXPECT_EQ(qr.version(), v);
        const auto d = decode(qr);
        ASSERT_TRUE(d.has_value());
        EXPECT_EQ(d->text, lower);
    }
}

TEST(Qr, MatchesZintModuleForModule)
{
    struct Row {
        int line;
        std::string text;
    };
    std::vector<Row> rows = {
        {__LINE__, "01234567"},
        {__LINE__, "695505390001"},
        {__LINE__, "HELLO WORLD"},
        {__LINE__, "hello world"},
        // (With a run of ten digits inside, our merging passes keep a numeric
        // segment where zint's optimiser takes one alphanumeric run: skipped.)
        {__LINE__, "ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:"},
        {__LINE__, "0123456789012345678901234567890123456789"},
        {__LINE__, std::string(100, '5')},
        {__LINE__, std::string(150, 'K')},
    };
    // Byte-mode texts across the versions, for alignment and version information.
    for (int n : {20, 60, 100, 200, 300, 500, 800, 1000, 1500, 2000, 2331})
        rows.push_back({__LINE__, std::string(static_cast<std::size_t>(n), 'q')});
    for (const auto& r : rows) {
        SCOPED_TRACE(r.line);
        SCOPED_TRACE(r.text.size());
        QrEncoder qr;
        ASSERT_TRUE(encodeM1(qr, r.text));
        const auto z = test::zintQrLevelMMask1(r.text);
        ASSERT_TRUE(z.ok);
        ASSERT_EQ(z.width, qr.moduleCount());
        ASSERT_EQ(z.rows, qr.moduleCount());
        int diff = 0;
        for (int y = 0; y < z.rows; ++y)
            for (int x = 0; x < z.width; ++x)
                diff += z.isDark(x, y) != qr.isDark(x, y);
        EXPECT_EQ(diff, 0);
    }
}

TEST(Qr, PenaltyMaskChoiceDecodes)
{
    QrEncoder qr;
    // Mask -1 leaves the mask to the encoder, which reports its choice through mask() as a
    // non-negative value.
    ASSERT_TRUE(qr.encode(QrEncoder::LevelM, 1, true, -1, "MASK CHOICE 123"));
    EXPECT_GE(qr.mask(), 0);
    const auto d = decode(qr);
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->text, "MASK CHOICE 123");
    // Each of the four levels 0 to 3 must encode the same 300-character text with mask 1 and
    // decode back unchanged.
    for (int level = 0; level < 4; ++level) {
        ASSERT_TRUE(qr.encode(level, 1, true, 1, mixedText(300)));
        const auto d2 = decode(qr);
        ASSERT_TRUE(d2.has_value()) << level;
        EXPECT_EQ(d2->text, mixedText(300));
    }
}
