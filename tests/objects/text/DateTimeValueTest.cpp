/*
 * Checks how DateTimeValue parses and formats dates and times, through a table of rows plus direct
 * tests. Each ResolveCase row goes through resolveDate or resolveTime with "<" and ">" as prefix
 * and suffix. The brackets mark where the formatted value ends and show that the error text comes
 * back without them. A failing row prints the line it was written on.
 */
#include "objects/text/DateTimeValue.h"

#include <gtest/gtest.h>

namespace tessaryn {
namespace {

struct ResolveCase {
    int line;
    bool time;
    const char* value;
    const char* format;
    const char* expected;
};

class ResolveTable : public ::testing::TestWithParam<ResolveCase> {};

TEST_P(ResolveTable, ShowsTheFormattedValueOrThePlaceholder)
{
    const ResolveCase& c = GetParam();
    const QString value = QString::fromUtf8(c.value);
    const QString format = QString::fromUtf8(c.format);
    const QString shown = c.time ? DateTimeValue::resolveTime(value, format, "<", ">")
                                 : DateTimeValue::resolveDate(value, format, "<", ">");
    EXPECT_EQ(shown.toStdString(), c.expected) << "row at line " << c.line;
}

// Tokens are case-sensitive: yyyy stays literal while DDD gives a zero-padded day. YY still prints
// the full year, and an empty format gives YYYY-MM-DD. Impossible dates, single-digit fields and
// wrong separators give the error text. Out-of-range fields are clamped on reading, and a time
// formatted with date tokens gets 2000-01-01.
INSTANTIATE_TEST_SUITE_P(DatesAndTimes, ResolveTable, ::testing::Values(
    ResolveCase{__LINE__, false, "2024-03-05", "DD/MM/YYYY", "<05/03/2024>"},
    ResolveCase{__LINE__, false, "2024-03-05", "YY", "<2024>"},
    ResolveCase{__LINE__, false, "2024-03-05", "", "<2024-03-05>"},
    ResolveCase{__LINE__, false, "2024-03-05", "YYYY年M月D日", "<2024年3月5日>"},
    ResolveCase{__LINE__, false, "2024-03-05", "yyyy.DDD", "<yyyy.005>"},
    ResolveCase{__LINE__, false, "2024-02-29", "YYYYMMDD", "<20240229>"},
    ResolveCase{__LINE__, false, "2024-02-30", "", "非法日期"},
    ResolveCase{__LINE__, false, "2023-02-29", "", "非法日期"},
    ResolveCase{__LINE__, false, "2024-2-3", "", "非法日期"},
    ResolveCase{__LINE__, false, "", "", "非法日期"},
    ResolveCase{__LINE__, false, "2024/03/05", "", "非法日期"},
    ResolveCase{__LINE__, false, "2024-03-", "", "非法日期"},
    ResolveCase{__LINE__, false, "1850-13-05", "", "<1900-12-05>"}, // fields are clamped on reading
    ResolveCase{__LINE__, false, " 024-03-05", "", "<1900-03-05>"}, // blanks stripped, 24 clamped
    ResolveCase{__LINE__, false, "2024-+3-05", "", "<2024-03-05>"},
    ResolveCase{__LINE__, false, "2024-03-05 extra", "", "<2024-03-05>"},
    ResolveCase{__LINE__, true, "07:05:00", "hh时mm分", "<07时05分>"},
    ResolveCase{__LINE__, true, "23:59:59", "", "<23:59:59>"},
    ResolveCase{__LINE__, true, "07:05:00", "h:m:s", "<7:5:0>"},
    ResolveCase{__LINE__, true, "07:05:00", "YYYY-MM-DD hh", "<2000-01-01 07>"},
    ResolveCase{__LINE__, true, "7:05:00", "", "非法时间"},
    ResolveCase{__LINE__, true, "07-05-00", "", "非法时间"},
    ResolveCase{__LINE__, true, "07:05", "", "非法时间"},
    ResolveCase{__LINE__, true, "25:61:99", "", "<23:59:59>"}
));

TEST(DateTimeValue, ParseFailsOnMissingLiteralsAndNonDigits)
{
    // Input shorter than the format, a letter in a digit field, or a sign with no digit after it
    // each make parse return nothing, while a sign followed by a digit is accepted in a row above.
    EXPECT_FALSE(DateTimeValue::parse("2024-03", "YYYY-MM-DD").has_value());
    EXPECT_FALSE(DateTimeValue::parse("2024-0x-05", "YYYY-MM-DD").has_value());
    EXPECT_FALSE(DateTimeValue::parse("2024-+-05", "YYYY-MM-DD").has_value());
    // A format without a date leaves year, month and day at 0: not a date.
    EXPECT_FALSE(DateTimeValue::parse("10:00:00", "hh:mm:ss").has_value());
}

TEST(DateTimeValue, ParseReadsEveryField)
{
    // Tokens may come in any order with any literal separators between them.
    const auto f = DateTimeValue::parse("05.03.2024 13-07-09", "DD.MM.YYYY hh-mm-ss");
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->year, 2024);
    EXPECT_EQ(f->month, 3);
    EXPECT_EQ(f->day, 5);
    EXPECT_EQ(f->hour, 13);
    EXPECT_EQ(f->minute, 7);
    EXPECT_EQ(f->second, 9);
}

TEST(DateTimeValue, FormatClampsAndBlanksDatesBefore1900)
{
    // The fields are year, month, day, hour, minute and second. A year before 1900 blanks the date
    // to zeros while the time still clamps: 30 to 23, 70 to 59 and -4 to 00.
    DateTimeValue::Fields early{1899, 5, 6, 30, 70, -4};
    EXPECT_EQ(DateTimeValue::format(early, "YYYY-MM-DD hh:mm:ss"), QStringLiteral("0000-00-00 23:59:00"));
    // Values above each range clamp to its top: year 9990, month 12, day 31.
    DateTimeValue::Fields late{12000, 14, 40, 1, 2, 3};
    EXPECT_EQ(DateTimeValue::format(late, "YYYY/MM/DD"), QStringLiteral("9990/12/31"));
}

} // namespace
} // namespace tessaryn
