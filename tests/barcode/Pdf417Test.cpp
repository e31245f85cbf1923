/*
 * Tests Pdf417Encoder: the shape for a known codeword count, the inverted bit matrix, numeric
 * compaction, the error-level rule, the aspect value, refusals and ZXing decodes. A successful
 * encode fills the codewords, the shape values and a packed bit matrix, which isDark reads back. A
 * refused encode leaves rows at zero and bits empty. The local decode helper passes the matrix to
 * the ZXing support with a row height, because the decoder is checked both with taller rows and
 * with rows one module high.
 */
#include "barcode/pdf417/Pdf417Encoder.h"

#include "support/MixedText.h"
#include "support/ZxingDecode.h"

#include <gtest/gtest.h>

#include <string>

using namespace tessaryn;

namespace {

using test::mixedText;

// Builds the matrix for ZXing from width, rows and isDark; rowHeight defaults to 3 and is lowered
// to 1 in one test.
std::optional<test::Decoded> decode(const Pdf417Encoder& p, int rowHeight = 3)
{
    return test::decodeMatrix(p.width(), p.rows(), [&](int x, int y) { return p.isDark(x, y); },
                              ZXing::BarcodeFormat::PDF417, 2, rowHeight);
}

} // namespace

TEST(Pdf417, ShapeForSixDataCodewords)
{
    // Ten upper-case letters are five text codewords: with the length codeword n = 6.
    Pdf417Encoder p;
    ASSERT_TRUE(p.encode("ABCDEFGHIJ", 1.0));
    ASSERT_EQ(p.dataCodewordCount(), 6);
    EXPECT_EQ(p.errorLevel(), 2);
    EXPECT_EQ(p.dataColumns(), 1);
    // With 6 data and 8 error-correction codewords, 14 codewords fit one data column in 14 rows.
    // The width 86 is start 17 + left indicator 17 + data 17 + right indicator 17 + stop 18.
    // rowBytes 11 is 86 bits rounded up to bytes.
    EXPECT_EQ(p.rows(), 14);
    EXPECT_EQ(p.width(), 86);
    EXPECT_EQ(p.rowBytes(), 11);
    EXPECT_EQ(p.bits().size(), 14u * 11u);
    // Capacity 14: 6 data, no pad, 8 error-correction codewords.
    EXPECT_EQ(p.codewords().size(), 14u);
    // Codeword 0 is the length codeword and counts itself: 1 + 5 text codewords = 6.
    EXPECT_EQ(p.codewords()[0], 6);
    // Aspect 0 behaves like 1.
    Pdf417Encoder q;
    ASSERT_TRUE(q.encode("ABCDEFGHIJ", 0.0));
    // Aspect 0 must give exactly the same bit matrix as aspect 1.
    EXPECT_EQ(q.bits(), p.bits());
    // The size query: rows one module high.
    const auto size = Pdf417Encoder::drawSize("ABCDEFGHIJ", 1.0, 200);
    // drawSize multiplies columns and rows by the module size 200.
    EXPECT_EQ(size.width, 86 * 200);
    EXPECT_EQ(size.height, 14 * 200);
}

TEST(Pdf417, MatrixIsInverted)
{
    Pdf417Encoder p;
    ASSERT_TRUE(p.encode("ABCDEFGHIJ", 1.0));
    // The start pattern 11111111010101000: its first byte is all bars, stored as 0x00.
    for (int y = 0; y < p.rows(); ++y) {
        // A bar is stored as a 0 bit. The first eight start-pattern modules are all bars, so the
        // first byte of every row is 0x00, and module 8 is a space.
        EXPECT_EQ(p.bits()[static_cast<std::size_t>(y * p.rowBytes())], 0x00);
        EXPECT_TRUE(p.isDark(0, y));
        EXPECT_FALSE(p.isDark(8, y));
    }
}

TEST(Pdf417, NumericCompactionFromThirteenDigits)
{
    std::vector<int> cw;
    // Thirteen digits switch to numeric compaction with latch 902. Twelve digits stay in text
    // compaction, so 902 never appears.
    ASSERT_TRUE(Pdf417Encoder::compact("1234567890123", cw));
    ASSERT_GE(cw.size(), 2u);
    EXPECT_EQ(cw[1], 902);
    ASSERT_TRUE(Pdf417Encoder::compact("123456789012", cw));
    for (int c : cw)
        EXPECT_NE(c, 902);
    // ISO/IEC 15438 Annex: 000213298174000 -> 902 1 624 434 632 282 200.
    ASSERT_TRUE(Pdf417Encoder::compact("000213298174000", cw));
    // Slot 0 stays 0 as the place of the length codeword, followed by the latch and the numeric
    // codewords.
    EXPECT_EQ(cw, (std::vector<int>{0, 902, 1, 624, 434, 632, 282, 200}));
}

TEST(Pdf417, ErrorLevelRule)
{
    struct Row {
        int line;
        std::size_t digits; // numeric compaction: about 15 codewords per 44 digits
        int minLevel;
    };
    const Row rows[] = {
        {__LINE__, 13, 2},
        {__LINE__, 300, 3},
        {__LINE__, 700, 4},
        {__LINE__, 1200, 5},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.line);
        Pdf417Encoder p;
        ASSERT_TRUE(p.encode(std::string(r.digits, '7'), 1.0));
        // Longer data must raise the error level to at least the row's minimum while the shape
        // stays within 3 to 90 rows, at most 30 columns and at most 928 codewords.
        EXPECT_GE(p.errorLevel(), r.minLevel);
        EXPECT_LE(p.rows(), 90);
        EXPECT_LE(p.dataColumns(), 30);
        EXPECT_GE(p.rows(), 3);
        EXPECT_LE(p.rows() * p.dataColumns(), 928);
        const auto d = decode(p);
        ASSERT_TRUE(d.has_value());
        EXPECT_EQ(d->text, std::string(r.digits, '7'));
    }
}

TEST(Pdf417, AspectValueShapesTheSymbol)
{
    const std::string text = mixedText(200);
    Pdf417Encoder wide, tall;
    ASSERT_TRUE(wide.encode(text, 10.0)); // r = 0.3: wide
    ASSERT_TRUE(tall.encode(text, 0.2));  // r = 15: tall
    EXPECT_GT(wide.dataColumns(), tall.dataColumns());
    EXPECT_LT(wide.rows(), tall.rows());
    for (const Pdf417Encoder* p : {&wide, &tall}) {
        const auto d = decode(*p);
        ASSERT_TRUE(d.has_value());
        EXPECT_EQ(d->text, text);
    }
}

TEST(Pdf417, Refusals)
{
    Pdf417Encoder p;
    // Text too long for any symbol is refused, the earlier state is cleared, and drawSize reports
    // width 0.
    EXPECT_FALSE(p.encode(std::string(6000, 'x'), 1.0));
    EXPECT_EQ(p.rows(), 0);
    EXPECT_TRUE(p.bits().empty());
    EXPECT_EQ(Pdf417Encoder::drawSize(std::string(6000, 'x'), 1.0, 100).width, 0);
    EXPECT_FALSE(p.encode(std::string(5421, '1'), 1.0)); // over 5420 bytes, even if digits
    // Byte compaction runs out of codewords long before 5420 bytes.
    EXPECT_FALSE(p.encode(std::string(1200, '\x01'), 1.0));
    EXPECT_EQ(p.rows(), 0);
}

TEST(Pdf417, DecodesWithZxing)
{
    struct Row {
        int line;
        std::string text;
    };
    const Row rows[] = {
        {__LINE__, "695505390001"},
        {__LINE__, "1234567890123"},
        {__LINE__, "HELLO WORLD"},
        {__LINE__, "Hello, World!"},
        {__LINE__, "abc"},
        {__LINE__, "a"},
        {__LINE__, "PDF417 mixed: ABC abc 123 #$% ;<>@[]_`~!\"|*()?{}'"},
        {__LINE__, "tab\tnewline\ncr\r end"},
        {__LINE__, "lot 12345678901234567890 end"},
        {__LINE__, "\x01\x02\x03 control bytes \x7f"},
        {__LINE__, "Gr\xC3\xBC\xC3\x9F" "e aus K\xC3\xB6ln \xC2\xA9 \xC3\x85"},         // Latin-1: bytes, no ECI
        {__LINE__, "\xE4\xB8\xAD\xE6\x96\x87\xE6\xA0\x87\xE7\xAD\xBE PDF417"},           // UTF-8 behind ECI 26
        {__LINE__, mixedText(100)},
        {__LINE__, mixedText(1000)},
        {__LINE__, std::string(2000, '5')},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.line);
        Pdf417Encoder p;
        ASSERT_TRUE(p.encode(r.text, 1.0));
        const auto d = decode(p);
        ASSERT_TRUE(d.has_value()) << p.dataColumns() << "x" << p.rows();
        EXPECT_EQ(d->text, r.text);
    }
}

TEST(Pdf417, OneModuleRowsAsTheObjectDrawsThem)
{
    Pdf417Encoder p;
    ASSERT_TRUE(p.encode("695505390001", 1.0));
    // Each symbol row is given to the decoder as a single module row.
    const auto d = decode(p, 1);
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->text, "695505390001");
}

// The empty text encodes (the length codeword alone, padded); zxing-cpp 1.4
// returns no result for a symbol without content, so it is checked by shape.
TEST(Pdf417, EmptyText)
{
    Pdf417Encoder p;
    ASSERT_TRUE(p.encode("", 1.0));
    // Only the length codeword is data. At error level 2 there are 8 error-correction codewords,
    // so the symbol needs 9 rows.
    EXPECT_EQ(p.dataCodewordCount(), 1);
    EXPECT_EQ(p.errorLevel(), 2);
    EXPECT_EQ(p.rows(), 9);
    const int dataTotal = p.codewords()[0];
    // The length codeword counts all data slots, padding included: rows * columns minus the 8
    // error-correction codewords. Each slot after it is the pad value 900.
    EXPECT_EQ(dataTotal, p.rows() * p.dataColumns() - 8);
    for (int i = 1; i < dataTotal; ++i)
        EXPECT_EQ(p.codewords()[static_cast<std::size_t>(i)], 900);
}
