/*
 * Checks SerialNumber, which turns SerialSettings and a record index into the text printed for
 * that record. SerialSettings holds the kind, first value, step and length. The file also checks
 * BaseNumber's conversions between integers and digit strings. The table covers each kind: 0
 * decimal, 1 hexadecimal, 2 letters, 3 a long decimal counter and 4 a letter counter. Further
 * tests cover unknown kinds, resolve with prefix and suffix, sequence, and its JSON form.
 */
#include "objects/text/SerialNumber.h"

#include "objects/text/BaseNumber.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

namespace tessaryn {
namespace {

struct SerialCase {
    int line;
    int kind;
    const char* first;
    int step;
    int length;
    int record;
    const char* expected;
};

class SerialNumberTable : public ::testing::TestWithParam<SerialCase> {};

TEST_P(SerialNumberTable, GivesTheSerialTextOfTheRecord)
{
    const SerialCase& c = GetParam();
    const SerialSettings settings{c.kind, QString::fromUtf8(c.first), c.step, c.length};
    // An empty optional means an unknown kind, and every row here expects text.
    const std::optional<QString> s = SerialNumber::serialText(settings, c.record);
    ASSERT_TRUE(s.has_value()) << "row at line " << c.line;
    EXPECT_EQ(s->toStdString(), c.expected) << "row at line " << c.line;
}

// Each row's result is first + step × record in the kind's notation, padded to length with 0, or
// with A for letters. For example, 1 - 2 = -1 prints as unsigned 32-bit 4294967295, and 12ab reads
// 12 and adds 10 × 3 to give 42. Hexadecimal FFFFFFFF plus 1 wraps to 0, and letter Z at record 1
// is 25 + 1 = 26 = BA. Kinds 3 and 4 step the string like an odometer instead.
INSTANTIATE_TEST_SUITE_P(Kinds, SerialNumberTable, ::testing::Values(
    // decimal: padding, 32-bit wrap shown unsigned, at most 14 zeros
    SerialCase{__LINE__, 0, "0001", 1, 4, 0, "0001"},
    SerialCase{__LINE__, 0, "0001", 1, 4, 1, "0002"},
    SerialCase{__LINE__, 0, "0001", 1, 4, 2, "0003"},
    SerialCase{__LINE__, 0, "0001", -1, 4, 2, "4294967295"},
    SerialCase{__LINE__, 0, "2147483647", 1, 0, 1, "2147483648"},
    SerialCase{__LINE__, 0, "4294967295", 1, 0, 0, "2147483647"}, // strtol saturates
    SerialCase{__LINE__, 0, "-5", 1, 0, 0, "4294967291"},
    SerialCase{__LINE__, 0, "12ab", 10, 0, 3, "42"},             // digits up to the first other character
    SerialCase{__LINE__, 0, "abc", 1, 3, 4, "004"},              // not a number: 0
    SerialCase{__LINE__, 0, "1", 1, 20, 0, "000000000000001"},   // 14 zeros at most
    SerialCase{__LINE__, 0, "1", 1000, 2, 5, "5001"},
    // hexadecimal
    SerialCase{__LINE__, 1, "00FF", 1, 4, 1, "0100"},
    SerialCase{__LINE__, 1, "ff", 1, 0, 0, "FF"},
    SerialCase{__LINE__, 1, "FFFFFFFF", 1, 0, 1, "0"},
    SerialCase{__LINE__, 1, "0G", 1, 0, 0, "10"},                // a digit beyond the base still counts
    SerialCase{__LINE__, 1, "0-1", 1, 0, 0, "FFFFFFFF"},         // foreign character: -1
    SerialCase{__LINE__, 1, "A", 16, 4, 1, "001A"},
    // letters
    SerialCase{__LINE__, 2, "AZ", 1, 2, 1, "BA"},
    SerialCase{__LINE__, 2, "Z", 1, 1, 1, "BA"},
    SerialCase{__LINE__, 2, "A", 1, 3, 0, "AAA"},
    SerialCase{__LINE__, 2, "AAC", 1, 3, 2, "AAE"},
    SerialCase{__LINE__, 2, "B", -1, 1, 1, "A"},
    // digits and lower-case letters keep their own worth: "ab" = 10 * 26 + 11
    SerialCase{__LINE__, 2, "ab", 1, 2, 1, "KM"},
    SerialCase{__LINE__, 2, "A1", 1, 0, 0, "B"},                 // "01" = 1
    SerialCase{__LINE__, 2, "B9", 1, 3, 1, "ABK"},               // 1 * 26 + 9 + 1 = 36 = "1A"
    SerialCase{__LINE__, 2, "A-", 0, 0, 0, "NXMRLXV"},           // foreign character: -1 = 4294967295
    // long decimal counter
    SerialCase{__LINE__, 3, "A-999", 1, 0, 1, "1A-000"},
    SerialCase{__LINE__, 3, "A-B", 1, 0, 1, "A-B0001"},
    SerialCase{__LINE__, 3, "A-B", 1, 0, 3, "A-B0003"},
    SerialCase{__LINE__, 3, "000", -1, 0, 1, "999"},
    SerialCase{__LINE__, 3, "C-0099-X", 1, 0, 2, "C-0101-X"},
    SerialCase{__LINE__, 3, "9", 1, 5, 1, "10"},                 // never padded
    SerialCase{__LINE__, 3, "12345678901234567890", 5, 0, 2, "12345678901234567900"},
    // letter counter
    SerialCase{__LINE__, 4, "ZZ", 1, 0, 1, "1AA"},
    SerialCase{__LINE__, 4, "Az", 1, 0, 1, "Ba"},
    SerialCase{__LINE__, 4, "AA", -1, 0, 1, "ZZ"},
    SerialCase{__LINE__, 4, "X-9", 2, 0, 1, "Z-9"},
    // a first value longer than 10 characters is a long counter whatever the kind
    SerialCase{__LINE__, 1, "AB000000009", 1, 0, 1, "AB000000010"},
    SerialCase{__LINE__, 2, "ZZZZZZZZZZZ", 1, 0, 1, "ZZZZZZZZZZZ0001"},
    // ... measured in stored bytes: a Chinese character counts 2
    SerialCase{__LINE__, 0, "电缆线号-00001", 1, 0, 1, "电缆线号-00002"},
    SerialCase{__LINE__, 0, "电缆-001", 1, 0, 1, "1"}           // 8 bytes: decimal, reads as 0
));

TEST(SerialNumber, UnknownKindShowsTheValueWithoutPrefixAndSuffix)
{
    // Kind 7 is outside 0 to 4, so serialText gives nothing and resolve falls back to the stored
    // value without prefix or suffix.
    const SerialSettings settings{7, QStringLiteral("1"), 1, 1};
    EXPECT_FALSE(SerialNumber::serialText(settings, 0).has_value());
    EXPECT_EQ(SerialNumber::resolve("v", "P", "S", settings, false, 0), QStringLiteral("v"));
}

TEST(SerialNumber, ResolveJoinsPrefixAndSuffixOutsideDesignMode)
{
    const SerialSettings settings{0, QStringLiteral("7"), 2, 3};
    // Record 2 gives 7 + 2 × 2 = 11, padded to 011 and wrapped in prefix and suffix; in design
    // mode the stored value comes back as is.
    EXPECT_EQ(SerialNumber::resolve("value", "编号", "号", settings, false, 2), QStringLiteral("编号011号"));
    EXPECT_EQ(SerialNumber::resolve("value", "编号", "号", settings, true, 2), QStringLiteral("value"));
}

TEST(SerialNumber, SequenceUsesTheFirstValueLengthAndKeepsTheKindOfLongValues)
{
    // The width comes from the first value, so 08 pads later items to two digits, and the prefix
    // is joined to each item.
    EXPECT_EQ(SerialNumber::sequence(0, "N", "08", "", 1, 3), (QStringList{"N08", "N09", "N10"}));
    // Letters go Y, Z, and then the carry of Z + 1 gives BA, wider than the first value.
    EXPECT_EQ(SerialNumber::sequence(2, "", "Y", "", 1, 3), (QStringList{"Y", "Z", "BA"}));
    // kinds outside 1-4 count as decimal
    EXPECT_EQ(SerialNumber::sequence(9, "", "009", "", 1, 2), (QStringList{"009", "010"}));
    // no switch to the long counter: 11 hexadecimal digits wrap in 32 bits
    EXPECT_EQ(SerialNumber::sequence(1, "", "100000000FF", "", 1, 2),
              (QStringList{"000000000FF", "00000000100"}));
    // A count of 0 gives an empty list.
    EXPECT_TRUE(SerialNumber::sequence(0, "", "1", "", 1, 0).isEmpty());
    // the width is the stored length: "号1" takes 3 bytes
    EXPECT_EQ(SerialNumber::sequence(0, "", "号1", "", 1, 2), (QStringList{"000", "001"}));
}

TEST(SerialNumber, CreateSequenceDataIsAJsonArrayOfStrings)
{
    // Kind 4 counts Y, Z and then the odometer carry 1A. Each item gets the prefix and suffix, and
    // the whole result must parse as a JSON array of exactly those strings.
    const QString json = SerialNumber::createSequenceData(4, "线", "Y", "-A", 1, 3);
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8());
    ASSERT_TRUE(doc.isArray());
    EXPECT_EQ(doc.array().toVariantList(), (QVariantList{"线Y-A", "线Z-A", "线1A-A"}));
}

TEST(BaseNumber, ReadAndWriteAcrossBases)
{
    // Lower-case letters are digits too: z is 35 in base 36.
    EXPECT_EQ(BaseNumber::read("zz", 36), 35 * 36 + 35);
    EXPECT_EQ(BaseNumber::read("", 16), 0);
    // A character that is not a digit of the base, here a space, makes read return -1.
    EXPECT_EQ(BaseNumber::read("1 ", 10), -1);
    // Base 1 reads as 0.
    EXPECT_EQ(BaseNumber::read("10", 1), 0);
    EXPECT_EQ(BaseNumber::write(0, 2), QStringLiteral("0"));
    EXPECT_EQ(BaseNumber::write(255, 16), QStringLiteral("FF"));
    EXPECT_EQ(BaseNumber::write(35, 36), QStringLiteral("Z"));
    // Base 37 gives an empty string.
    EXPECT_TRUE(BaseNumber::write(5, 37).isEmpty());
    // Leading blanks and a sign are accepted, and reading stops at the first non-digit.
    EXPECT_EQ(BaseNumber::readDecimalPrefix("  -12x"), -12);
    // Values beyond the 32-bit range saturate to INT32_MIN.
    EXPECT_EQ(BaseNumber::readDecimalPrefix("-99999999999"), INT32_MIN);
}

} // namespace
} // namespace tessaryn
