/*
 * Checks CellFormat::format, which turns a cell's number and its number-format code into the text
 * the sheet shows, and the lookup of built-in codes by index. Cases cover General, fixed decimals,
 * grouping, negative sections, percent, zero padding, literal text and currency tags. They also
 * cover dates and times in the 1900 and 1904 systems, elapsed hours, the minute-or-month reading
 * of m, and values outside the date range.
 */
#include "document/import/CellFormat.h"

#include <gtest/gtest.h>

using namespace tessaryn;

namespace {

TEST(CellFormatTest, NumbersDatesAndTimesShowAsTheSheetShowsThem)
{
    struct Case {
        int line;
        double value;
        const char* code;
        const char* shown;
        // Defaults to the 1900 system; only the 1904 row sets it, and there serial 0 is
        // 1904-01-01.
        bool date1904 = false;
    };
    // An empty code formats like General, which prints the shortest form: 0.1 + 0.2 gives 0.3, and
    // a 13-digit integer keeps every digit. Negative values with a two-section code use the second
    // section, brackets included, without a minus sign. Dates out of range, such as 1e300 or -1,
    // fall back to the plain number.
    const Case cases[] = {
        {__LINE__, 42, "General", "42"},
        {__LINE__, 0.1 + 0.2, "General", "0.3"},
        {__LINE__, 6901234567892, "", "6901234567892"},
        {__LINE__, 1.5, "0.00", "1.50"},
        {__LINE__, 2.005, "0", "2"},
        {__LINE__, 1234.5, "#,##0.00", "1,234.50"},
        {__LINE__, -7, "#,##0.00", "-7.00"},
        {__LINE__, -7, "#,##0.00;(#,##0.00)", "(7.00)"},
        {__LINE__, 1234567, "#,##0", "1,234,567"},
        {__LINE__, 0.25, "0%", "25%"},
        {__LINE__, 0.125, "0.0%", "12.5%"},
        {__LINE__, 42, "00000", "00042"},
        // An "e" that starts no exponent is text (once read forever).
        {__LINE__, 7, "e", "e"},
        {__LINE__, 7, "0 e", "7 e"},
        {__LINE__, 3, "\"No. \"0", "No. 3"},
        {__LINE__, 5, "[$¥-804]#,##0.00", "¥5.00"},
        {__LINE__, 45366, "yyyy\\-mm\\-dd", "2024-03-15"},
        {__LINE__, 45366, "yyyy/m/d", "2024/3/15"},
        {__LINE__, 45366, "d-mmm-yy", "15-Mar-24"},
        {__LINE__, 45366, "dddd mmmm", "Friday March"},
        {__LINE__, 36525, "yyyy-mm-dd", "1999-12-31"},
        // The 1900 system counts a 29 February 1900; days before it are one off.
        {__LINE__, 59, "yyyy-mm-dd", "1900-02-28"},
        {__LINE__, 60, "yyyy-mm-dd", "1900-02-29"},
        {__LINE__, 61, "yyyy-mm-dd", "1900-03-01"},
        {__LINE__, 0, "yyyy-mm-dd", "1904-01-01", true},
        {__LINE__, 0.604166666666667, "hh:mm", "14:30"},
        {__LINE__, 0.604166666666667, "h:mm AM/PM", "2:30 PM"},
        {__LINE__, 0.0000115740740741, "hh:mm:ss", "00:00:01"},
        {__LINE__, 45366.5, "yyyy-mm-dd hh:mm", "2024-03-15 12:00"},
        {__LINE__, 1.5, "[h]:mm", "36:00"},
        // "m" right after hours is minutes, elsewhere the month.
        {__LINE__, 45366.25, "m/d h:m", "3/15 6:0"},
        {__LINE__, 1e300, "yyyy-mm-dd", "1e+300"},
        {__LINE__, -1, "yyyy-mm-dd", "-1"},
    };
    // Each failure prints the row's source line and its code.
    for (const Case& c : cases)
        EXPECT_EQ(CellFormat::format(c.value, QString::fromUtf8(c.code), c.date1904), QString::fromUtf8(c.shown))
            << "line " << c.line << " code " << c.code;
}

TEST(CellFormatTest, BuiltInNumbersAndDateCodes)
{
    // Index 0 has no built-in code and gives an empty string. Code 14 formats as a short date and
    // code 10 as a two-decimal percent.
    EXPECT_EQ(CellFormat::builtinCode(0), QString());
    EXPECT_EQ(CellFormat::format(45366, CellFormat::builtinCode(14), false), QStringLiteral("2024/3/15"));
    EXPECT_EQ(CellFormat::format(0.1, CellFormat::builtinCode(10), false), QStringLiteral("10.00%"));
    // Escaped dashes still leave a date code, while letters inside quotes are literal text and
    // make none.
    EXPECT_TRUE(CellFormat::isDateCode(QStringLiteral("yyyy\\-mm\\-dd")));
    EXPECT_FALSE(CellFormat::isDateCode(QStringLiteral("\"day\"0.00")));
}

} // namespace
