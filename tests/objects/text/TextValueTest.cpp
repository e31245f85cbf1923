/*
 * Checks TextValue::resolve, which chooses a text object's shown text by textType. Type 0 and
 * unknown types show the value, 1 and 2 format a date or time, and 3 gives a serial number. Type 4
 * reads a data column and type 5 asks for a value at print time. The boolean is design mode and
 * the int is the record index. Optional TextValueHooks supply column values, panel values and the
 * prompt, and the result carries the text and any newly entered value.
 */
#include "objects/text/TextValue.h"

#include <gtest/gtest.h>

namespace tessaryn {
namespace {

// Each case shares brackets as prefix and suffix, one column name, and decimal serial settings
// starting at 1 with step 1 and width 3.
TextValueFields fields(int textType, const QString& value)
{
    TextValueFields f;
    f.textType = textType;
    f.value = value;
    f.prefix = QStringLiteral("[");
    f.suffix = QStringLiteral("]");
    f.dbcol = QStringLiteral("线号");
    f.serial = SerialSettings{0, QStringLiteral("1"), 1, 3};
    return f;
}

TEST(TextValue, StaticDateTimeAndSerial)
{
    EXPECT_EQ(TextValue::resolve(fields(0, "abc"), false, 0).text, QStringLiteral("abc"));
    EXPECT_EQ(TextValue::resolve(fields(9, "abc"), false, 0).text, QStringLiteral("abc"));
    EXPECT_EQ(TextValue::resolve(fields(1, "2024-03-05"), true, 0).text, QStringLiteral("[2024-03-05]"));
    // An invalid date shows the error text without the brackets.
    EXPECT_EQ(TextValue::resolve(fields(1, "bad"), true, 0).text, QStringLiteral("非法日期"));
    EXPECT_EQ(TextValue::resolve(fields(2, "08:00:00"), false, 0).text, QStringLiteral("[08:00:00]"));
    // Record 4 gives 1 + 4 = 5, padded to 005 and bracketed; in design mode the raw value shows
    // instead.
    EXPECT_EQ(TextValue::resolve(fields(3, "1"), false, 4).text, QStringLiteral("[005]"));
    EXPECT_EQ(TextValue::resolve(fields(3, "1"), true, 4).text, QStringLiteral("1"));
}

TEST(TextValue, DataColumnUsesTheRecordOrThePanelOrTheColumnName)
{
    TextValueHooks hooks;
    // The hook appends the record number to the column name, so record 2 gives the name followed
    // by 2.
    hooks.columnValue = [](const QString& col, int record) { return col + QString::number(record); };
    EXPECT_EQ(TextValue::resolve(fields(4, ""), false, 2, hooks).text, QStringLiteral("[线号2]"));
    // In design mode the column hook is not used, and with no panel hook the text is @ plus the
    // column name.
    EXPECT_EQ(TextValue::resolve(fields(4, ""), true, 2, hooks).text, QStringLiteral("[@线号]"));
    // A panel hook that returns a value is used in design mode, and an empty optional falls back
    // to @ plus the column name.
    hooks.panelValue = [](const QString&) { return std::optional<QString>(QStringLiteral("W-12")); };
    EXPECT_EQ(TextValue::resolve(fields(4, ""), true, 0, hooks).text, QStringLiteral("[W-12]"));
    hooks.panelValue = [](const QString&) { return std::optional<QString>(); };
    EXPECT_EQ(TextValue::resolve(fields(4, ""), true, 0, hooks).text, QStringLiteral("[@线号]"));
}

TEST(TextValue, AskedValueIsAskedOnlyWhenPrintingABlankValue)
{
    int asked = 0;
    TextValueHooks hooks;
    hooks.askValue = [&asked] {
        ++asked;
        return std::optional<QString>(QStringLiteral("A7"));
    };
    // A value of blanks counts as blank when printing, so the hook is asked and its answer is
    // shown without prefix or suffix and reported in newValue.
    const ResolvedText typed = TextValue::resolve(fields(5, "      "), false, 0, hooks);
    EXPECT_EQ(typed.text, QStringLiteral("A7")); // no prefix or suffix
    EXPECT_EQ(typed.newValue, std::optional<QString>(QStringLiteral("A7")));
    // Design mode and a value already set never ask, so the count stays at 1.
    EXPECT_EQ(TextValue::resolve(fields(5, "      "), true, 0, hooks).text, QStringLiteral("      "));
    EXPECT_EQ(TextValue::resolve(fields(5, "set"), false, 0, hooks).text, QStringLiteral("set"));
    EXPECT_EQ(asked, 1);

    // A cancelled prompt gives empty text and no newValue.
    hooks.askValue = [] { return std::optional<QString>(); };
    const ResolvedText cancelled = TextValue::resolve(fields(5, ""), false, 0, hooks);
    EXPECT_TRUE(cancelled.text.isEmpty());
    EXPECT_FALSE(cancelled.newValue.has_value());
}

} // namespace
} // namespace tessaryn
