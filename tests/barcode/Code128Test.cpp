/*
 * Tests the Code 128 encoder in CBarElements against the code128 module tables, the set chooser
 * ChooseCode128Set and a ZXing decode. Each element the encoder produces is one module wide. That
 * lets module patterns, element counts, total widths and check values be compared with
 * hand-computed numbers. Each refusal row first encodes a valid text, so the row also shows that a
 * failed encode clears the earlier elements. A seeded random test compares the chooser with a
 * simple case rule. The decode test flattens the elements to modules, hands them to ZXing and
 * compares the text that comes back.
 */
#include "barcode/CBarElements.h"
#include "barcode/code128/ChooseCode128Set.h"
#include "barcode/code128/Code128Tables.h"
#include "barcode/Latin1Text.h"

#include "support/ZxingDecode.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace tessaryn;

namespace {

// Flattens the elements into a module vector through appendModules. The ZXing row decoder takes
// its input in this form.
std::vector<std::uint8_t> modulesOf(const CBarElements& e)
{
    std::vector<std::uint8_t> m;
    e.appendModules(m);
    return m;
}

// Turns a set letter into the index that encodeCode128 takes. Any string other than "A" or "B",
// "C" included, gives 2.
int setIndex(const std::string& letter)
{
    return letter == "A" ? 0 : letter == "B" ? 1 : 2;
}

} // namespace

TEST(Code128, PatternsAreElevenModules)
{
    const auto& p = code128::modulePatterns();
    for (int v = 0; v < code128::kValueCount; ++v) {
        // kStop is the only 13-module pattern. Every pattern must start with a bar (1).
        EXPECT_EQ(p[static_cast<std::size_t>(v)].length, v == code128::kStop ? 13 : 11) << v;
        EXPECT_EQ(p[static_cast<std::size_t>(v)].modules[0], 1) << v;
    }
    // The documented worked example.
    auto str = [&](int v) {
        // Spells a pattern as 'b' for bar modules and 's' for space modules, so it can be compared
        // with a written pattern.
        std::string s;
        for (int i = 0; i < p[static_cast<std::size_t>(v)].length; ++i)
            s += p[static_cast<std::size_t>(v)].modules[static_cast<std::size_t>(i)] ? 'b' : 's';
        return s;
    };
    EXPECT_EQ(str(0), "bbsbbssbbss");
    EXPECT_EQ(str(103), "bbsbssssbss");
    EXPECT_EQ(str(104), "bbsbssbssss");
    EXPECT_EQ(str(105), "bbsbssbbbss");
    EXPECT_EQ(str(106), "bbsssbbbsbsbb");
}

TEST(Code128, CheckValuesAndElementCountsPerSet)
{
    struct Row {
        int line;
        const char* text;
        int set;
        int check;
        int elements;
    };
    // Each symbol character (start, data, check) adds 11 elements and the stop adds 13. For "1234"
    // in set C that is start, 12, 34 and check: 4*11+13 = 57. Its check value is (105 + 12*1 +
    // 34*2) % 103 = 185 % 103 = 82. Empty text in set B leaves only start and check, 2*11+13 = 35,
    // and the check is the start value alone: 104 % 103 = 1.
    const Row rows[] = {
        {__LINE__, "1234", 2, 82, 57},
        {__LINE__, "AB", 1, 102, 57},
        {__LINE__, "AB", 0, 101, 57},
        {__LINE__, "Hello", 1, 76, 11 * 7 + 13},
        {__LINE__, "123", 2, 20, 57},
        {__LINE__, "", 1, 104 % 103, 35},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.line);
        EXPECT_EQ(CBarElements::code128CheckValue(r.text, r.set), r.check);
        CBarElements e;
        ASSERT_TRUE(e.encodeCode128(r.text, r.set));
        EXPECT_EQ(e.count(), r.elements);
        // totalWidth(3) equals 3 times the element count, which shows that no element is wider
        // than one module.
        EXPECT_EQ(e.totalWidth(3), 3 * r.elements);
    }
}

TEST(Code128, ElementsAreSingleModuleBars)
{
    CBarElements e;
    ASSERT_TRUE(e.encodeCode128("1234", CBarElements::SetC));
    // Each element may carry only the bar bit, never a width flag.
    for (int i = 0; i < e.count(); ++i)
        EXPECT_EQ(e.element(i) & ~CBarElements::ElementBar, 0);
    // Start C, 12, 34, check 82, stop.
    const int values[] = {105, 12, 34, 82, 106};
    // pos runs across the concatenated patterns of start, data, check and stop in that order.
    int pos = 0;
    for (int v : values) {
        const auto& p = code128::modulePatterns()[static_cast<std::size_t>(v)];
        for (int i = 0; i < p.length; ++i, ++pos)
            EXPECT_EQ(e.element(pos), p.modules[static_cast<std::size_t>(i)]) << "value " << v;
    }
    EXPECT_EQ(e.wideRatio(), 3);
}

TEST(Code128, TwoCharacterSetBWidth)
{
    CBarElements e;
    ASSERT_TRUE(e.encodeCode128("ab", CBarElements::SetB));
    // "ab" in set B is start, a, b, check and stop: 4*11+13 = 57 modules, scaled by 7.
    EXPECT_EQ(e.totalWidth(7), 57 * 7);
}

TEST(Code128, Refusals)
{
    struct Row {
        int line;
        std::string text;
        int set;
    };
    // Lengths near the element limit: 370 letters give (370+2)*11+13 = 4105 elements. 800 digits
    // in set C give 400 pairs, so (400+2)*11+13 = 4435 elements.
    const Row rows[] = {
        {__LINE__, "ABc", 0},                 // lower case in set A
        {__LINE__, "a\tb", 1},                // control character in set B
        {__LINE__, "-5", 2},                  // set C pair read as a negative number
        {__LINE__, "\xE4\xB8\xAD", 1},        // U+4E2D, above U+00FF
        {__LINE__, "\xFF\xFE", 1},            // not UTF-8
        {__LINE__, "\xC3\xA9", 1},            // U+00E9 has no Code 128 value
        {__LINE__, std::string(370, 'A'), 1}, // one symbol character past the 4096-element list
        {__LINE__, std::string(800, '1'), 2},
        {__LINE__, "AB", 3},                  // no such set
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.line);
        CBarElements e;
        // A valid encode runs first, so the checks after the failed encode show that elements from
        // an earlier success do not survive.
        ASSERT_TRUE(e.encodeCode128("AB", 1));
        EXPECT_FALSE(e.encodeCode128(r.text, r.set));
        EXPECT_EQ(e.count(), 0);
        EXPECT_EQ(e.totalWidth(2), 0);
    }
    // The longest text that fits: 369 data characters, 4094 elements.
    CBarElements e;
    ASSERT_TRUE(e.encodeCode128(std::string(369, 'A'), 1));
    // 369 data characters plus start and check make 371 symbol characters, and the stop adds 13:
    // 4094 elements. 738 digits make the same 369 pairs in set C.
    EXPECT_EQ(e.count(), 11 * 371 + 13);
    ASSERT_TRUE(e.encodeCode128(std::string(738, '1'), 2));
}

TEST(Code128, FunctionCharacterBytes)
{
    // U+00CA is the FNC1 byte; U+00C8 in set A switches to set B.
    CBarElements e;
    ASSERT_TRUE(e.encodeCode128("\xC3\x8A" "12", CBarElements::SetC));
    // The two-byte UTF-8 form of U+00CA becomes a single FNC1 symbol character, so the 12 pair
    // gives four 11-module characters plus the stop.
    EXPECT_EQ(e.count(), 11 * 4 + 13); // start, FNC1, 12, check, stop
    // code128CheckValue is given the raw Latin-1 byte here, while encodeCode128 took the UTF-8
    // form. FNC1 is value 102 at weight 1 and the pair 12 is at weight 2: (105+102+24) % 103 = 25.
    EXPECT_EQ(CBarElements::code128CheckValue("\xCA" "12", 2), (105 + 102 * 1 + 12 * 2) % 103);
    ASSERT_TRUE(e.encodeCode128("A\xC3\x88" "b", CBarElements::SetA));
    // Start A is 103, 'A' is 33 at weight 1, the switch byte is 100 at weight 2, and 'b' is 66 at
    // weight 3 in set B: 534 % 103 = 19.
    EXPECT_EQ(CBarElements::code128CheckValue("A\xC8" "b", 0), (103 + 33 + 100 * 2 + 66 * 3) % 103);
}

TEST(Code128, ChooseSet)
{
    struct Row {
        int line;
        std::string text;
        const char* set;
    };
    // These rows show that an even-length all-digit text takes set C, while an odd count of digits
    // or any other character moves the choice to B. Upper-case text takes A.
    const Row rows[] = {
        {__LINE__, "123456", "C"},
        {__LINE__, "12345", "B"},
        {__LINE__, "ABC123", "A"},
        {__LINE__, "abc", "B"},
        {__LINE__, "", "B"},
        {__LINE__, "12-34", "B"},
        {__LINE__, "AB12", "A"},
        // Upper and lower case together need set B: set A cannot encode lower case.
        {__LINE__, "Ab", "B"},
        {__LINE__, "Cable-01", "B"},
        // ... unless set A really encodes the text (Code B function byte U+00C8).
        {__LINE__, "A\xC3\x88" "b", "A"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.line);
        EXPECT_EQ(ChooseCode128Set(r.text), r.set);
        CBarElements e;
        // Whatever set is chosen must actually encode the text.
        EXPECT_TRUE(e.encodeCode128(r.text, setIndex(r.set)));
    }
}

// Choosing "B" for mixed case changes only answers whose symbol never
// encoded: every text that encoded with the plain upper-case rule keeps
// exactly the same elements.
TEST(Code128, MendKeepsEveryFormerSymbol)
{
    // Reference rule: even-length all-digit text gives set C (2), any upper-case letter gives set
    // A (0), and anything else gives set B (1).
    auto upperCaseRule = [](const std::string& bytes) -> int {
        bool digit = false, upper = false, lower = false, other = false;
        for (unsigned char c : bytes) {
            if (c >= '0' && c <= '9')
                digit = true;
            else if (c >= 'A' && c <= 'Z')
                upper = true;
            else if (c >= 'a' && c <= 'z')
                lower = true;
            else
                other = true;
        }
        if (digit && !upper && !lower && !other && bytes.size() % 2 == 0)
            return 2;
        return upper ? 0 : 1;
    };
    // The alphabet mixes both letter cases, digits, space, hyphen, tab, underscore and four high
    // bytes. Random texts therefore include function bytes and characters that some sets cannot
    // encode.
    const std::string alphabet = std::string("AZaz09 -\t_") + "\xC7\xC8\xC9\xCA";
    // A fixed seed makes the 20000 texts, and so the count of changed answers, the same on every
    // run.
    std::mt19937 rng(42);
    int changed = 0;
    for (int n = 0; n < 20000; ++n) {
        std::string bytes;
        const int len = static_cast<int>(rng() % 8);
        for (int i = 0; i < len; ++i)
            bytes += alphabet[rng() % alphabet.size()];
        // Texts are built as Latin-1 bytes for the rule and converted to UTF-8, the form the
        // chooser and encoder take.
        const std::string utf8 = latin1ToUtf8(bytes);
        const int before = upperCaseRule(bytes);
        const int now = setIndex(ChooseCode128Set(utf8));
        CBarElements old;
        // Wherever the rule's set encodes the text, the chooser must give the same set. Only texts
        // the rule's set refuses may differ, and those are counted.
        if (old.encodeCode128(utf8, before)) {
            ASSERT_EQ(now, before) << bytes;
        } else if (now != before) {
            ++changed;
        }
    }
    // At least one differing text must occur, which shows the random texts reach the mixed-case
    // branch.
    EXPECT_GT(changed, 0);
}

TEST(Code128, DecodesWithZxing)
{
    struct Row {
        int line;
        std::string text;
        const char* set; // nullptr: ChooseCode128Set
    };
    const Row rows[] = {
        {__LINE__, "695505390001", nullptr},
        {__LINE__, "12345", nullptr},
        {__LINE__, "HELLO 123", nullptr},
        {__LINE__, "Hello World", nullptr},
        {__LINE__, "Cable-01", nullptr},
        {__LINE__, "abc", nullptr},
        {__LINE__, "A", "A"},
        {__LINE__, "AB\tCD", "A"},
        {__LINE__, "a{|}~`", "B"},
        {__LINE__, "00112233445566778899", "C"},
        {__LINE__, "The quick brown fox jumps over the lazy dog 0123456789!", nullptr},
        {__LINE__, std::string(120, 'x'), nullptr},
        {__LINE__, "12\xC3\x89" "AB", "C"}, // Code A function byte: 12 in set C, then AB in set A
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.line);
        // A null set in a row leaves the choice to ChooseCode128Set.
        const std::string set = r.set ? std::string(r.set) : ChooseCode128Set(r.text);
        CBarElements e;
        ASSERT_TRUE(e.encodeCode128(r.text, setIndex(set)));
        const auto d = test::decodeRow(modulesOf(e), ZXing::BarcodeFormat::Code128);
        ASSERT_TRUE(d.has_value());
        std::string expected = r.text;
        // The last row's function byte switches sets and does not appear in the decoded text, so
        // ZXing returns "12AB".
        if (r.line == rows[12].line)
            expected = "12AB";
        EXPECT_EQ(d->text, expected);
    }
}
