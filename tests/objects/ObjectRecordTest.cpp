/*
 * Tests turning drawing objects into JSON records and back. toJson writes lengths in whole dots.
 * ObjectRecord::read builds the matching object kind, accepts loosely typed members and refuses
 * members it cannot convert. Polygons and tables carry their points and grids through the record.
 * Most tests compare an object with readBack, its round trip through toJson and read. The last two
 * tests cover the UTF-8 JSON writer and how stored picture names are formed.
 */
#include "objects/CDrawPoly.h"
#include "objects/CDrawRect.h"
#include "objects/CDrawTable.h"
#include "objects/ObjectRecord.h"
#include "objects/PictureNames.h"
#include "objects/StyledJson.h"

#include <gtest/gtest.h>
#include <json/reader.h>

using namespace tessaryn;

namespace {

Json::Value parse(const char* text)
{
    Json::Value value;
    // The parse result is not checked; every literal passed in is valid JSON.
    Json::Reader().parse(text, value);
    return value;
}

std::unique_ptr<CDrawObj> readBack(const CDrawObj& object)
{
    return ObjectRecord::read(object.toJson(-1));
}

} // namespace

TEST(ObjectRecord, LengthsAreWholeDotsTruncatedTowardZero)
{
    CDrawRect text({1234, -150, 5099, 800}, 2);
    const Json::Value r = text.toJson(-1);
    // Division by 100 truncates toward zero: 1234 gives 12, -150 gives -1, 5099 gives 50, read
    // back as 1200, -100 and 5000.
    EXPECT_EQ(r["position_left"].asInt(), 12);
    EXPECT_EQ(r["position_top"].asInt(), -1);
    EXPECT_EQ(r["position_right"].asInt(), 50);
    EXPECT_EQ(readBack(text)->position(), (LogicalRect{1200, -100, 5000, 800}));
    // The record has exactly 49 members, so any member added or dropped breaks this count.
    EXPECT_EQ(r.getMemberNames().size(), 49u);
}

TEST(ObjectRecord, EveryFieldSurvivesARoundTrip)
{
    CDrawRect barcode({0, 0, 20000, 8000}, 8);
    DrawObjectFields& f = barcode.fields();
    f.guid_mirror_to = QStringLiteral("M-TO");
    f.value = QStringLiteral("电缆 A'1");
    f.barcodetype = QStringLiteral("QRCODE");
    f.ratio = 2.5f;
    f.degree = 270;
    f.flip = 2;
    f.locked = true;
    f.printable = false;
    f.colorreverse = true;
    f.usedefaultdither = false;
    f.penColor = 0x00FF8040;
    f.bkColor = 0x00123456;
    f.penWidth = QPoint(300, 300);
    f.sequenceStep = -2;
    // The fields set here are all away from their defaults: a barcode with non-ASCII text, flags,
    // colours and a negative sequence step. Any member written but not read back shows up here.
    const auto back = readBack(barcode);
    ASSERT_TRUE(back);
    const DrawObjectFields& g = back->fields();
    EXPECT_EQ(g.guid, f.guid);
    EXPECT_EQ(g.guid_mirror_to, f.guid_mirror_to);
    EXPECT_EQ(g.value, f.value);
    EXPECT_EQ(g.barcodetype, f.barcodetype);
    EXPECT_FLOAT_EQ(g.ratio, 2.5f);
    EXPECT_EQ(g.degree, 270);
    EXPECT_EQ(g.flip, 2);
    EXPECT_TRUE(g.locked);
    EXPECT_FALSE(g.printable);
    EXPECT_TRUE(g.colorreverse);
    EXPECT_FALSE(g.usedefaultdither);
    EXPECT_EQ(g.penColor, 0x00FF8040u);
    EXPECT_EQ(g.bkColor, 0x00123456u);
    EXPECT_EQ(g.penWidth, QPoint(300, 300));
    EXPECT_EQ(g.sequenceStep, -2);
    EXPECT_EQ(g.shape, 8);
}

TEST(ObjectRecord, ReadingRulesForMissingAndOddlyTypedMembers)
{
    const auto object = ObjectRecord::read(parse(R"({"visible": 1, "value": 123, "ratio": "2.5x",
        "fontsize": "14pt", "fontbold": true, "penColor": 16777215.9, "colorreverse": "", "degree": 3.9})"));
    ASSERT_TRUE(object);
    const DrawObjectFields& f = object->fields();
    // visible 1 reads as true, and true is written back as -1.
    EXPECT_TRUE(f.visible);
    EXPECT_EQ(object->toJson(-1)["visible"].asInt(), -1);
    EXPECT_EQ(f.value, QStringLiteral("123"));
    // A string with a leading number reads as that number: "2.5x" gives 2.5 and "14pt" gives 14.
    // For integer members fractions are truncated, so 16777215.9 becomes 0xFFFFFF and 3.9 becomes
    // 3. A number given for value is stored as text.
    EXPECT_FLOAT_EQ(f.ratio, 2.5f);
    EXPECT_EQ(f.fontsize, 14);
    EXPECT_TRUE(f.fontbold);
    EXPECT_EQ(f.penColor, 0xFFFFFFu);
    // An empty string reads as false here, yet as true for usedefaultdither below.
    EXPECT_FALSE(f.colorreverse);
    EXPECT_EQ(f.degree, 3);
    // Missing members read as 0, "" or false, except these two.
    EXPECT_TRUE(f.printable);
    EXPECT_FALSE(f.locked);
    EXPECT_FALSE(f.usedefaultdither);
    EXPECT_EQ(f.guid, QString());
    EXPECT_EQ(f.shape, 0);
    // Shape 0 is no known kind and gets the fixed fallback name.
    EXPECT_EQ(object->kindName(), QStringLiteral("未知类型"));
    EXPECT_EQ(ObjectRecord::read(parse(R"({"usedefaultdither": ""})"))->fields().usedefaultdither, true);
    // A fractional number for value is formatted with six decimals.
    EXPECT_EQ(ObjectRecord::read(parse(R"({"value": 1.5})"))->fields().value, QStringLiteral("1.500000"));
}

TEST(ObjectRecord, MembersThatCannotBeConvertedRefuseTheRecord)
{
    // Each record holds a member that cannot be converted. The cases are an array or object where
    // a scalar belongs, a position past the 32-bit range and a degree far beyond its short field.
    // They also include a point coordinate given as an array and a top level that is not an
    // object.
    const char* const bad[] = {
        R"({"value": [1]})",
        R"({"fontsize": {"a": 1}})",
        R"({"ratio": []})",
        R"({"position_left": 4294967296})",
        R"({"degree": 1e20})",
        R"({"shape": 7, "poly": {"points": [{"x": [], "y": 0}]}})",
        R"([1, 2])",
    };
    for (const char* text : bad) {
        QString error;
        // A refusal means a null object plus a non-empty error message.
        EXPECT_EQ(ObjectRecord::read(parse(text), &error), nullptr) << text;
        EXPECT_FALSE(error.isEmpty()) << text;
    }
}

TEST(ObjectRecord, PolygonKeepsPointsAndDropsRepeats)
{
    const auto object = ObjectRecord::read(parse(R"({"shape": 7, "position_right": 5,
        "poly": {"points": [{"x": 0, "y": 0}, {"x": 0, "y": 0}, {"x": 500, "y": 0}, {"x": 500, "y": 300}]}})"));
    auto* poly = dynamic_cast<CDrawPoly*>(object.get());
    ASSERT_TRUE(poly);
    ASSERT_EQ(poly->points().size(), 3u);
    EXPECT_EQ(poly->points()[2], QPoint(500, 300));
    EXPECT_FALSE(poly->fields().fillEnabled);
    // Position is taken as stored, not recomputed from the points.
    EXPECT_EQ(poly->position().right, 500);
    const auto back = readBack(*poly);
    // The round trip keeps the deduplicated points unchanged.
    EXPECT_EQ(static_cast<CDrawPoly&>(*back).points(), poly->points());
}

TEST(ObjectRecord, TableGridWithMergedCellsRoundTrips)
{
    CDrawTable table({0, 0, 30000, 20000}, 3, 4);
    table.merge(0, 1, 1, 2);
    // A merged block and a cell background check that each cell's members travel, not just the
    // grid size.
    table.cellAt(2, 3)->background = QStringLiteral("dots");
    const auto back = readBack(table);
    auto* copy = dynamic_cast<CDrawTable*>(back.get());
    ASSERT_TRUE(copy);
    ASSERT_EQ(copy->rowCount(), 3);
    ASSERT_EQ(copy->columnCount(), 4);
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(copy->rowHeight(r), table.rowHeight(r));
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(*copy->cellAt(r, c), *table.cellAt(r, c)) << r << "," << c;
    }
    EXPECT_TRUE(copy->cellAt(0, 1)->MergedOther);
    EXPECT_TRUE(copy->cellAt(1, 2)->BeMerged);
    EXPECT_EQ(copy->cellAt(1, 2)->ColSpan, 2);
}

TEST(ObjectRecord, TableWithShortCellListReadsDefaults)
{
    // Two columns and two rows are given but only one cell; the grid takes its size from the
    // column and row lists.
    const auto object = ObjectRecord::read(parse(R"({"shape": 13, "table": {
        "columns": [{"width": 1000}, {"width": 2000}], "rows": [{"height": 500}, {"height": 700}],
        "cells": [[{"background": "x", "BeMerged": "yes", "RowSpan": 2}]]}})"));
    auto* table = dynamic_cast<CDrawTable*>(object.get());
    ASSERT_TRUE(table);
    EXPECT_EQ(table->columnWidth(1), 2000);
    EXPECT_EQ(table->rowHeight(1), 700);
    // The string "yes" for BeMerged reads as true.
    EXPECT_TRUE(table->cellAt(0, 0)->BeMerged);
    EXPECT_EQ(table->cellAt(0, 0)->RowSpan, 2);
    // Cells missing from the list come back equal to a default TableCell.
    EXPECT_EQ(*table->cellAt(1, 1), TableCell{});
}

TEST(StyledJson, TextIsWrittenAsUtf8AndReadsBack)
{
    Json::Value root(Json::objectValue);
    // The value mixes non-ASCII text, quotes, a literal backslash sequence, a tab and a character
    // beyond 16 bits, so both raw UTF-8 output and escaping are exercised.
    root["value"] = std::string("电缆 \"A\"\\u00e9 \t😀");
    root["ascii"] = "plain";
    const QString text = styledJson(root);
    EXPECT_TRUE(text.contains(QStringLiteral("电缆")));
    EXPECT_TRUE(text.contains(QStringLiteral("😀")));
    EXPECT_FALSE(text.contains(QStringLiteral("\\u7535")));
    EXPECT_TRUE(text.contains(QStringLiteral("\\t"))); // control characters stay escaped
    Json::Value back;
    ASSERT_TRUE(Json::Reader().parse(text.toStdString(), back));
    // Parsing the text back gives the same bytes, so each escape written is one the reader undoes.
    EXPECT_EQ(back["value"].asString(), root["value"].asString());
}

TEST(PictureNames, StoredNameIsTheGuidAndTheFileNamesExtension)
{
    const struct {
        int line;
        const char* value;
        const char* expected;
    } rows[] = {
        {__LINE__, "C:\\labels\\logo.bmp", "G.bmp"},
        {__LINE__, "/home/me/logo.png", "G.png"},
        {__LINE__, "/tmp/tmp.X1y2/logo.png", "G.png"}, // a dot in a folder name
        {__LINE__, "C:\\a.b\\c\\logo.jpg", "G.jpg"},
        {__LINE__, "/pictures/logo.tar.png", "G.tar.png"}, // from the name's first dot, as always
        {__LINE__, "/pictures.d/logo", "G"},
        {__LINE__, "logo.gif", "G.gif"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(pictureResourceName(QStringLiteral("G"), QString::fromUtf8(r.value)), QString::fromUtf8(r.expected))
            << "row at line " << r.line;
}
