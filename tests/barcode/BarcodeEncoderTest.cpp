/*
 * Drives each barcode type through BarcodeEncoder and checks the SymbolModules it returns: which
 * concrete type and object data a type and value map to, that the ZXing helpers decode each symbol
 * back to the expected text, the extra EAN drawing data, and that refused input yields an empty
 * symbol. decodeSymbol routes linear symbols to a row decode and matrix symbols to a grid decode
 * sampled through isDark.
 */
#include "barcode/BarcodeEncoder.h"

#include "support/ZxingDecode.h"

#include <gtest/gtest.h>

#include <random>

using namespace tessaryn;

namespace {

std::optional<test::Decoded> decodeSymbol(const SymbolModules& m, ZXing::BarcodeFormat f)
{
    if (m.kind == SymbolModules::Kind::Linear)
        return test::decodeRow(m.dark, f);
    // Matrix symbols are sampled cell by cell through isDark; PDF417 passes a different final
    // argument from the other matrix types.
    return test::decodeMatrix(m.width, m.height, [&](int x, int y) { return m.isDark(x, y); }, f, 3,
                              m.type == "PDF417" ? 3 : 1);
}

} // namespace

TEST(BarcodeEncoder, TypesAndObjectData)
{
    EXPECT_TRUE(BarcodeEncoder::isKnownType("QR"));
    EXPECT_TRUE(BarcodeEncoder::isKnownType("QRCODE"));
    EXPECT_FALSE(BarcodeEncoder::isKnownType("UPCA"));
    // Digit-only text of even length picks set C; "12345" has an odd count and falls to B, and
    // lowercase in "Cable-01" also gives B rather than A.
    EXPECT_EQ(BarcodeEncoder::concreteType("CODE128", "123456"), "CODE128C");
    EXPECT_EQ(BarcodeEncoder::concreteType("CODE128", "12345"), "CODE128B");
    EXPECT_EQ(BarcodeEncoder::concreteType("CODE128", "AB12"), "CODE128A");
    EXPECT_EQ(BarcodeEncoder::concreteType("CODE128", "Cable-01"), "CODE128B");
    EXPECT_EQ(BarcodeEncoder::concreteType("QRCODE", "x"), "QR");
    // Empty or "@"-prefixed values are replaced by fixed sample data; EAN values are space-padded
    // or cut to 12 digits (EAN13) or 7 (EAN8).
    EXPECT_EQ(BarcodeEncoder::objectData("QR", ""), "695505390001");
    EXPECT_EQ(BarcodeEncoder::objectData("CODE39", "@col"), "123456789");
    EXPECT_EQ(BarcodeEncoder::objectData("EAN13", "12345"), "12345       ");
    EXPECT_EQ(BarcodeEncoder::objectData("EAN13", "12345678901234"), "123456789012");
    EXPECT_EQ(BarcodeEncoder::objectData("EAN8", "12"), "12     ");
}

TEST(BarcodeEncoder, EveryTypeDecodes)
{
    struct Row {
        int line;
        const char* type;
        std::string value;
        ZXing::BarcodeFormat format;
        std::string expected;
    };
    using F = ZXing::BarcodeFormat;
    // The line number of each row goes into SCOPED_TRACE, so a failure names its row. EAN
    // expectations carry a trailing check digit, and padding spaces decode as zeros, so "12345"
    // reads back as "1234500000003".
    const Row rows[] = {
        {__LINE__, "CODE128", "", F::Code128, "695505390001"},
        {__LINE__, "CODE128", "Cable-01", F::Code128, "Cable-01"},
        {__LINE__, "CODE128A", "ABC 123", F::Code128, "ABC 123"},
        {__LINE__, "CODE128B", "abc 123", F::Code128, "abc 123"},
        {__LINE__, "CODE128C", "123456", F::Code128, "123456"},
        {__LINE__, "CODE39", "abc-123", F::Code39, "ABC-123"},
        {__LINE__, "CODE39", "@field", F::Code39, "123456789"},
        {__LINE__, "EAN13", "690123456789", F::EAN13, "6901234567892"},
        {__LINE__, "EAN13", "12345", F::EAN13, "1234500000003"},
        {__LINE__, "EAN8", "1234567", F::EAN8, "12345670"},
        {__LINE__, "PDF417", "PDF417 label 0042", F::PDF417, "PDF417 label 0042"},
        {__LINE__, "QR", "\xE4\xB8\xAD\xE6\x96\x87 label", F::QRCode, "\xE4\xB8\xAD\xE6\x96\x87 label"},
        {__LINE__, "QRCODE", "", F::QRCode, "695505390001"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.line);
        const SymbolModules m = BarcodeEncoder::encodeForObject(r.type, r.value);
        ASSERT_TRUE(m.ok()) << m.error;
        // dark holds one entry per module, so its size must equal width times height for linear
        // and matrix symbols alike.
        EXPECT_EQ(m.dark.size(), static_cast<std::size_t>(m.width * m.height));
        const auto d = decodeSymbol(m, r.format);
        ASSERT_TRUE(d.has_value());
        EXPECT_EQ(d->text, r.expected);
    }
}

TEST(BarcodeEncoder, EanCarriesDrawingData)
{
    const SymbolModules m = BarcodeEncoder::encode("EAN13", "690123456789");
    ASSERT_TRUE(m.ok());
    // 95 modules with 9 quiet modules; guard bars are flagged at module 0 and 46 but not 10, and
    // the last of three text groups ends with the check digit.
    EXPECT_EQ(m.width, 95);
    EXPECT_EQ(m.quietZone, 9);
    ASSERT_EQ(m.guard.size(), 95u);
    EXPECT_TRUE(m.guard[0]);
    EXPECT_TRUE(m.guard[46]);
    EXPECT_FALSE(m.guard[10]);
    ASSERT_EQ(m.textGroups.size(), 3u);
    EXPECT_EQ(m.textGroups[2].text, "567892");
}

TEST(BarcodeEncoder, RefusalsGiveNoModules)
{
    struct Row {
        int line;
        const char* type;
        std::string data;
    };
    // Each row is refused for a different reason: a character outside the set, an overlong
    // payload, non-ASCII bytes, empty QR text, or an unknown type.
    const Row rows[] = {
        {__LINE__, "CODE128A", "abc"},
        {__LINE__, "CODE39", "A,B"},
        {__LINE__, "CODE128", "\xE4\xB8\xAD"},
        {__LINE__, "EAN13", "\xE4\xB8\xAD"},
        {__LINE__, "PDF417", std::string(5421, 'a')},
        {__LINE__, "QR", std::string(3000, 'a')},
        {__LINE__, "QR", ""},
        {__LINE__, "CODE128B", std::string(5000, 'a')},
        {__LINE__, "UPCA", "123"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.line);
        const SymbolModules m = BarcodeEncoder::encode(r.type, r.data);
        // A refusal must leave no partial output: no modules, zero width, and a non-empty error.
        EXPECT_FALSE(m.ok());
        EXPECT_TRUE(m.dark.empty());
        EXPECT_EQ(m.width, 0);
        EXPECT_FALSE(m.error.empty());
    }
}

// Whatever the text, an encoder either gives a whole symbol or none: random
// bytes (valid UTF-8 or not) of many lengths through every type.
TEST(BarcodeEncoder, RandomTextNeverBreaksAnEncoder)
{
    const char* types[] = {"CODE128", "CODE128A", "CODE128B", "CODE128C", "CODE39", "EAN13", "EAN8", "PDF417", "QR"};
    // A fixed seed keeps the 600 cases the same on every run.
    std::mt19937 rng(7);
    for (int n = 0; n < 600; ++n) {
        std::string text;
        // The first 500 texts stay under 60 bytes; the last 100 reach up to 2999.
        const std::size_t len = n < 500 ? rng() % 60 : rng() % 3000;
        // Alphabet 0 gives digits, 1 printable ASCII, 2 any byte value.
        const int alphabet = static_cast<int>(rng() % 3);
        for (std::size_t i = 0; i < len; ++i) {
            const unsigned r = rng();
            text += alphabet == 0 ? static_cast<char>('0' + r % 10)
                    : alphabet == 1 ? static_cast<char>(32 + r % 95)
                                    : static_cast<char>(r & 0xFF);
        }
        for (const char* type : types) {
            // The third argument runs from 0.5 to 10.25 in quarter steps (rng() % 40 is 0 to 39,
            // divided by 4, plus 0.5).
            const SymbolModules m = BarcodeEncoder::encode(type, text, 0.5 + (rng() % 40) / 4.0);
            if (m.ok()) {
                ASSERT_GT(m.width, 0) << type;
                ASSERT_EQ(m.dark.size(), static_cast<std::size_t>(m.width * m.height)) << type;
            } else {
                ASSERT_TRUE(m.dark.empty()) << type;
            }
        }
    }
}
