/*
 * Tests the Code 39 encoder in CBarElements: per-character element and module counts, case
 * folding, refusals and a ZXing decode of the flattened modules. Each character takes 10 elements,
 * nine bars and spaces plus a narrow gap, and 16 modules at unit width. The encoder adds a start
 * and a stop character, so n characters give 10(n+2) elements and 16(n+2) modules. Lower-case
 * letters encode exactly like upper case, and ZXing returns them upper case.
 */
#include "barcode/CBarElements.h"

#include "support/ZxingDecode.h"

#include <gtest/gtest.h>

using namespace tessaryn;

TEST(Code39, EveryCharacterIsSixteenModules)
{
    // The set includes '*', which is accepted as text as well.
    const std::string all = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. *$/+%";
    ASSERT_EQ(all.size(), 44u);
    for (char c : all) {
        CBarElements e;
        ASSERT_TRUE(e.encodeCode39(std::string(1, c))) << c;
        EXPECT_EQ(e.count(), 30);
        EXPECT_EQ(e.totalWidth(1), 48) << c;
        int wide = 0;
        // Elements 10 to 18 are the tested character's nine bars and spaces, after the 10 elements
        // of the start character. Three of the nine are wide: 6 narrow + 3 wide at width 3 gives
        // 15 modules, and the gap makes 16.
        for (int i = 10; i < 19; ++i)
            wide += (e.element(i) & CBarElements::ElementWide) ? 1 : 0;
        EXPECT_EQ(wide, 3) << c;
        EXPECT_EQ(e.element(19), 0) << "narrow gap";
    }
}

TEST(Code39, ElementCountsAndCaseFolding)
{
    struct Row {
        int line;
        const char* text;
        int elements;
        int modules;
    };
    const Row rows[] = {
        {__LINE__, "", 20, 32},
        {__LINE__, "abc", 50, 80},
        {__LINE__, "ABC", 50, 80},
        {__LINE__, "123456789", 110, 16 * 11},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.line);
        CBarElements e;
        ASSERT_TRUE(e.encodeCode39(r.text));
        EXPECT_EQ(e.count(), r.elements);
        EXPECT_EQ(e.totalWidth(1), r.modules);
        // Element widths scale linearly with the narrow width, so width 5 gives five times the
        // unit module count.
        EXPECT_EQ(e.totalWidth(5), 5 * r.modules);
    }
    CBarElements lower, upper;
    lower.encodeCode39("abc");
    upper.encodeCode39("ABC");
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(lower.element(i), upper.element(i));
    // Documented patterns: "1" = wnnwnnnnwn.
    CBarElements one;
    one.encodeCode39("1");
    const char* expect = "wnnwnnnnwn";
    for (int j = 0; j < 10; ++j) {
        EXPECT_EQ((one.element(10 + j) & CBarElements::ElementWide) != 0, expect[j] == 'w');
        // Even positions in a character are bars and odd positions are spaces.
        EXPECT_EQ((one.element(10 + j) & CBarElements::ElementBar) != 0, j % 2 == 0);
    }
}

TEST(Code39, Refusals)
{
    struct Row {
        int line;
        std::string text;
    };
    // The last row of 408 letters is refused, while 407 letters, (407+2)*10 = 4090 elements, still
    // encode.
    const Row rows[] = {
        {__LINE__, "A,B"},
        {__LINE__, "A_B"},
        {__LINE__, "caf\xC3\xA9"},      // e with accent
        {__LINE__, "\xE4\xB8\xAD"},     // CJK
        {__LINE__, std::string(408, 'A')},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.line);
        CBarElements e;
        ASSERT_TRUE(e.encodeCode39("X"));
        EXPECT_FALSE(e.encodeCode39(r.text));
        EXPECT_EQ(e.count(), 0);
        EXPECT_EQ(e.totalWidth(3), 0);
    }
    CBarElements e;
    ASSERT_TRUE(e.encodeCode39(std::string(407, 'A')));
    EXPECT_EQ(e.count(), 4090);
}

TEST(Code39, DecodesWithZxing)
{
    struct Row {
        int line;
        std::string text;
        std::string expected;
    };
    const Row rows[] = {
        {__LINE__, "123456789", "123456789"},
        {__LINE__, "CODE 39", "CODE 39"},
        {__LINE__, "abc-12.3", "ABC-12.3"},
        {__LINE__, "$/+%", "$/+%"},
        {__LINE__, "A", "A"},
        {__LINE__, "HEAT SHRINK TUBE 0123456789 ABCDEFGHIJKLMNOPQRSTUVWXYZ", "HEAT SHRINK TUBE 0123456789 ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.line);
        CBarElements e;
        ASSERT_TRUE(e.encodeCode39(r.text));
        std::vector<std::uint8_t> m;
        e.appendModules(m);
        // Sixteen modules per character, with start and stop counted as two more characters.
        ASSERT_EQ(static_cast<int>(m.size()), 16 * (static_cast<int>(r.text.size()) + 2));
        const auto d = test::decodeRow(m, ZXing::BarcodeFormat::Code39);
        ASSERT_TRUE(d.has_value());
        EXPECT_EQ(d->text, r.expected);
    }
}
