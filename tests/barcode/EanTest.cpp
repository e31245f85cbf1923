/*
 * Tests CEAN_UPC, which returns EAN-13 and EAN-8 symbols as strings of '1' and '0' modules. The
 * tests cover check digits, widths with quiet zones, module patterns at known offsets, guard
 * modules, the digit groups printed under the symbol and refusals. They show that EAN-13 input is
 * cut to 12 characters, that a letter counts as digit 0, and that empty input encodes as
 * 600000000000. Short EAN-8 input is padded with zeros. Each result is decoded by ZXing, and the
 * decoded text includes the check digit.
 */
#include "barcode/ean/CEAN_UPC.h"

#include "support/ZxingDecode.h"

#include <gtest/gtest.h>

using namespace tessaryn;

namespace {

// Maps '1' to a dark module and every other character to a light one.
std::vector<std::uint8_t> toModules(const std::string& s)
{
    std::vector<std::uint8_t> m;
    for (char c : s)
        m.push_back(c == '1' ? 1 : 0);
    return m;
}

} // namespace

TEST(Ean, CheckDigitsWidthsAndModulePatterns)
{
    CEAN_UPC ean;
    // Weights 1,3,1,3... from the left for 690123456789 sum to 128, so the check digit is (10 - 8)
    // % 10 = 2. EAN-8 "1234567" weights 3,1,... from the left: 3+2+9+4+15+6+21 = 60, check 0.
    EXPECT_EQ(ean.checkDigit("690123456789"), "2");
    EXPECT_EQ(ean.checkDigit("1234567"), "0");
    EXPECT_EQ(ean.checkDigit("1200000"), "5");
    // Widths include quiet zones: 95 + 2*9 = 113 modules * 200 = 22600 for EAN-13, and 67 + 2*7 =
    // 81 * 200 = 16200 for EAN-8.
    EXPECT_EQ(ean.width(200, "690123456789", "EAN13"), 22600);
    EXPECT_EQ(ean.width(200, "1234567", "EAN8"), 16200);
    EXPECT_EQ(ean.width(1, "1", "UPCA"), 14);
    // UPCA gives no modules from encode, yet width still returns 14 for it.
    EXPECT_EQ(ean.encode("1", "UPCA"), "");

    const std::string m13 = ean.encodeEAN13("690123456789");
    // 95 modules: start guard 3, six digits of 7, centre guard 5 at offset 45, six digits of 7,
    // end guard 3 at offset 92.
    ASSERT_EQ(m13.size(), 95u);
    EXPECT_EQ(m13.substr(0, 3), "101");
    EXPECT_EQ(m13.substr(45, 5), "01010");
    EXPECT_EQ(m13.substr(92), "101");
    // Leading 6 selects parity 011100: digit 9 (set A), 0 (B), 1 (B), 2 (B), 3 (A), 4 (A).
    EXPECT_EQ(m13.substr(3, 7), "0001011");
    // Digit 0 uses its set-B pattern, as the parity 011100 selected by the leading 6 requires.
    EXPECT_EQ(m13.substr(10, 7), "0100111");
    EXPECT_EQ(m13.substr(31, 7), "0111101"); // digit 3, set A
    // Check digit 2 in set C before the end guard.
    EXPECT_EQ(m13.substr(85, 7), "1101100");

    // Empty text: 600000000000 with check digit 4.
    EXPECT_EQ(ean.encodeEAN13(""), ean.encodeEAN13("600000000000"));
    EXPECT_EQ(ean.encodeEAN13("").substr(85, 7), "1011100");
    // Cut to 12 characters; a letter is digit 0.
    EXPECT_EQ(ean.encodeEAN13("69012345678955"), m13);
    EXPECT_EQ(ean.encodeEAN13("6901234567A9"), ean.encodeEAN13("690123456709"));

    const std::string m8 = ean.encodeEAN8("1234567");
    ASSERT_EQ(m8.size(), 67u);
    // 67 modules: guard 3, four digits, centre guard at 31, four digits, end guard at 64, so the
    // check digit sits at 57.
    EXPECT_EQ(m8.substr(31, 5), "01010");
    EXPECT_EQ(m8.substr(57, 7), "1110010"); // check digit 0
    EXPECT_EQ(ean.encodeEAN8("12"), ean.encodeEAN8("1200000"));
    EXPECT_EQ(ean.encodeEAN8("12").substr(57, 7), "1001110"); // check digit 5
}

TEST(Ean, GuardsAndTextGroups)
{
    CEAN_UPC ean;
    int guards13 = 0, guards8 = 0;
    for (int i = 0; i < 95; ++i)
        guards13 += CEAN_UPC::isGuardModule(i, "EAN13");
    for (int i = 0; i < 67; ++i)
        guards8 += CEAN_UPC::isGuardModule(i, "EAN8");
    // Guard modules are the 3 + 5 + 3 modules of the start, centre and end guards in both symbols.
    EXPECT_EQ(guards13, 11);
    EXPECT_EQ(guards8, 11);
    EXPECT_EQ(CEAN_UPC::quietZone("EAN13"), 9);
    EXPECT_EQ(CEAN_UPC::quietZone("EAN8"), 7);

    const auto g13 = ean.textGroups("690123456789", "EAN13");
    ASSERT_EQ(g13.size(), 3u);
    // Offsets are in modules from the first symbol module. The leading EAN-13 digit at -8 lies in
    // the left quiet zone. Each half group starts one module past its half: 3+1 = 4, 50+1 = 51,
    // and 36+1 = 37 for EAN-8.
    EXPECT_EQ(g13[0].moduleOffset, -8);
    EXPECT_EQ(g13[0].text, "6");
    EXPECT_EQ(g13[1].moduleOffset, 4);
    EXPECT_EQ(g13[1].text, "901234");
    EXPECT_EQ(g13[2].moduleOffset, 51);
    EXPECT_EQ(g13[2].text, "567892");
    const auto g8 = ean.textGroups("1234567", "EAN8");
    ASSERT_EQ(g8.size(), 2u);
    EXPECT_EQ(g8[0].text, "1234");
    EXPECT_EQ(g8[1].moduleOffset, 37);
    EXPECT_EQ(g8[1].text, "5670");
}

TEST(Ean, RefusesTextAboveLatin1)
{
    CEAN_UPC ean;
    // Text holding characters above U+00FF yields an empty module string and an empty check digit.
    EXPECT_EQ(ean.encodeEAN13("12\xE4\xB8\xAD"), "");
    EXPECT_EQ(ean.encodeEAN8("\xE4\xB8\xAD"), "");
    EXPECT_EQ(ean.checkDigit("\xE4\xB8\xAD"), "");
}

TEST(Ean, DecodesWithZxing)
{
    struct Row {
        int line;
        const char* type;
        const char* text;
        const char* expected;
    };
    const Row rows[] = {
        {__LINE__, "EAN13", "690123456789", "6901234567892"},
        {__LINE__, "EAN13", "695505390001", "6955053900019"},
        {__LINE__, "EAN13", "", "6000000000004"},
        {__LINE__, "EAN13", "12345", "1234560000005"},
        {__LINE__, "EAN13", "400638133393", "4006381333931"},
        {__LINE__, "EAN13", "000000000000", "0000000000000"},
        {__LINE__, "EAN8", "1234567", "12345670"},
        {__LINE__, "EAN8", "9638507", "96385074"},
        {__LINE__, "EAN8", "12", "12000005"},
        {__LINE__, "EAN8", "", "00000000"},
    };
    CEAN_UPC ean;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.line);
        // encode picks EAN-13 or EAN-8 from the type name and appends the check digit; "12345" for
        // EAN13 decodes as 1234560000005.
        const std::string m = ean.encode(r.text, r.type);
        ASSERT_FALSE(m.empty());
        const auto d = test::decodeRow(toModules(m),
                                       std::string(r.type) == "EAN13" ? ZXing::BarcodeFormat::EAN13
                                                                      : ZXing::BarcodeFormat::EAN8);
        ASSERT_TRUE(d.has_value());
        EXPECT_EQ(d->text, r.expected);
    }
}
