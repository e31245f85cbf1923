/*
 * Checks how label settings move between LabelSettings and a label's JSON definition through
 * LabelSettingsRecord and CTessarynDoc. One all-non-default set pins the exact stored text, and
 * writing what was read must give the same JSON. Further tests cover empty colours, colour modes
 * kept by key, values beyond a label's limits and missing required keys. ParseDefinition must
 * refuse such input with a message and leave the settings as they were.
 */
#include "document/CTessarynDoc.h"
#include "objects/JsonRules.h"
#include "objects/LabelSettingsRecord.h"
#include "support/ScriptedUiHost.h"
#include "support/TempRoot.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

using namespace tessaryn;

namespace {

// Every setting away from its default, so a key written from the wrong
// member or in the wrong form shows in the text.
LabelSettings unusualSettings()
{
    LabelSettings l;
    // Lengths are held at 100 times their stored value: width 30000 is written as 300 and
    // leftMargin 100 as 1, while dpi 12 is written unchanged.
    l.width = 30000;
    l.height = 9600;
    l.dpi = 12;
    // Flags are stored as -1 for true and 0 for false, as autoMirror and autoWidth show.
    l.autoWidth = false;
    l.hotThrink = true;
    l.autoMirror = true;
    l.printCutLine = true;
    l.dither = 3;
    l.contrast = -2;
    l.leftMargin = 100;
    l.topMargin = 200;
    l.rightMargin = 300;
    l.bottomMargin = 400;
    l.direction = 1;
    l.printerType = QStringLiteral("PL8350");
    l.bkcolor = QStringLiteral("#102030");
    l.color = QStringLiteral("#405060");
    l.colormode = QStringLiteral("黑底白字");
    l.background = QStringLiteral("B8/8X8/001");
    l.datafile = QStringLiteral("wires.json");
    return l;
}

// The stored definition of an empty label with unusualSettings(), as label
// files hold it: any change here makes saved files differ.
const char* const kStoredDefinition = R"({
   "autoMirror" : -1,
   "autoWidth" : 0,
   "background" : "B8/8X8/001",
   "bkcolor" : "#102030",
   "bottom_margin" : 4,
   "color" : "#405060",
   "colormode" : "黑底白字",
   "contrast" : -2,
   "dataSourceDefine" : null,
   "datafile" : "wires.json",
   "define" : [],
   "direction" : 1,
   "dither" : 3,
   "dpi" : 12,
   "height" : 96,
   "hotThrink" : -1,
   "left_margin" : 1,
   "printCutLine" : -1,
   "printerType" : "PL8350",
   "right_margin" : 3,
   "top_margin" : 2,
   "width" : 300
}
)";

} // namespace

TEST(LabelSettingsRecord, TheStoredDefinitionKeepsItsText)
{
    CTessarynDoc doc;
    doc.settings() = unusualSettings();
    // The texts are compared exactly, so a change of key order, spacing or a key's form fails
    // here.
    EXPECT_EQ(doc.definitionText(-1).toStdString(), kStoredDefinition);
}

TEST(LabelSettingsRecord, WhatIsWrittenReadsBackTheSame)
{
    const LabelSettings written = unusualSettings();
    Json::Value root(Json::objectValue);
    LabelSettingsRecord::write(written, root);
    LabelSettings read;
    JsonRules rules;
    ASSERT_TRUE(LabelSettingsRecord::read(root, read, rules));
    EXPECT_FALSE(rules.failed());
    Json::Value again(Json::objectValue);
    LabelSettingsRecord::write(read, again);
    // A second write from what was read must give the same JSON, so a key read into the wrong
    // member or scaled wrongly shows.
    EXPECT_EQ(again, root);
    // Stored 1 comes back as 100.
    EXPECT_EQ(read.leftMargin, 100);
    EXPECT_TRUE(read.hotThrink);
    EXPECT_EQ(read.datafile, QStringLiteral("wires.json"));
}

TEST(LabelSettingsRecord, EmptyColoursReadAsTheDefaults)
{
    Json::Value root(Json::objectValue);
    LabelSettingsRecord::write(unusualSettings(), root);
    root["bkcolor"] = "";
    root["color"] = "";
    root["colormode"] = "";
    root["background"] = "";
    LabelSettings read;
    JsonRules rules;
    ASSERT_TRUE(LabelSettingsRecord::read(root, read, rules));
    // Empty colours fall back to white and black and the colour mode to its default, while an
    // empty background stays empty.
    EXPECT_EQ(read.bkcolor, QStringLiteral("#ffffff"));
    EXPECT_EQ(read.color, QStringLiteral("#000000"));
    EXPECT_FALSE(read.colormode.isEmpty());
    EXPECT_TRUE(read.background.isEmpty());
}

// The colour mode is stored by its key whatever language the designer
// shows; older files saved in English hold the default's shown text.
TEST(LabelSettingsRecord, ColourModeIsKeptByItsKey)
{
    test::TempRoot root(QStringLiteral("English"));
    // Even under this root the default colour mode is held as its key.
    EXPECT_EQ(CTessarynDoc().labelSettings().colormode, QStringLiteral("白底黑字"));
    struct Row {
        int line;
        const char* stored;
        const char* read;
    };
    // An empty value and the default's English shown text both read as the default key, and a
    // stored key reads as itself.
    const Row rows[] = {
        {__LINE__, "", "白底黑字"},
        {__LINE__, "white on black", "白底黑字"},
        {__LINE__, "白底黑字", "白底黑字"},
        {__LINE__, "黑底白字", "黑底白字"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        Json::Value stored(Json::objectValue);
        LabelSettingsRecord::write(unusualSettings(), stored);
        stored["colormode"] = row.stored;
        LabelSettings read;
        JsonRules rules;
        ASSERT_TRUE(LabelSettingsRecord::read(stored, read, rules));
        EXPECT_EQ(read.colormode, QString::fromUtf8(row.read));
    }
}

TEST(LabelSettingsRecord, SettingsBeyondALabelAreRefused)
{
    struct Case {
        std::vector<std::pair<const char*, int>> values;
        bool accepted;
    };
    // Width 32000 is the largest accepted; -1 and 32001 fail, as do dpi 0 and 65. Two sides of
    // 32000 each pass alone, but together the label is refused.
    const Case cases[] = {
        {{{"width", 32000}}, true},
        {{{"width", -1}}, false},
        {{{"width", 32001}}, false},
        {{{"height", 2'000'000'000}}, false}, // would wrap round once scaled
        {{{"left_margin", 40000}}, false},
        {{{"dpi", 0}}, false},
        {{{"dpi", 65}}, false},
        {{{"width", 32000}, {"height", 32000}}, false}, // each side fits, the label is too large to draw
    };
    for (const Case& c : cases) {
        Json::Value root(Json::objectValue);
        LabelSettingsRecord::write(unusualSettings(), root);
        // Overriding after a full write leaves only the listed keys out of range.
        for (const auto& [key, value] : c.values)
            root[key] = value;
        LabelSettings read;
        JsonRules rules;
        EXPECT_EQ(LabelSettingsRecord::read(root, read, rules), c.accepted)
            << c.values.front().first << " = " << c.values.front().second;
    }
}

TEST(LabelSettingsRecord, ADefinitionWithoutTheRequiredKeysIsNoLabel)
{
    test::ScriptedUiHost ui;
    CTessarynDoc doc;
    // These four keys alone make a definition count as a label.
    EXPECT_TRUE(LabelSettingsRecord::namesRequiredKeys(QStringLiteral(
        R"({"printerType":"RM6420","dpi":8,"direction":0,"autoWidth":-1})")));
    for (const char* missing : {"printerType", "dpi", "direction", "autoWidth"}) {
        Json::Value root(Json::objectValue);
        LabelSettingsRecord::write(unusualSettings(), root);
        root.removeMember(missing);
        const QString text = QString::fromStdString(root.toStyledString());
        EXPECT_FALSE(LabelSettingsRecord::namesRequiredKeys(text)) << missing;
        // ParseDefinition refuses the same text that namesRequiredKeys rejects.
        EXPECT_FALSE(doc.ParseDefinition(text, true, true)) << missing;
    }
    // Only the first message is checked; value(0) gives an empty string when none was shown.
    EXPECT_EQ(ui.messages().value(0), QStringLiteral("不是标签文件"));
}

TEST(LabelSettingsRecord, ARefusedDefinitionLeavesTheSettingsAlone)
{
    test::ScriptedUiHost ui;
    CTessarynDoc doc;
    doc.settings() = unusualSettings();
    Json::Value root(Json::objectValue);
    LabelSettingsRecord::write(LabelSettings{}, root);
    // A dpi of 500 is out of range, so the whole definition is refused.
    root["dpi"] = 500;
    EXPECT_FALSE(doc.ParseDefinition(QString::fromStdString(root.toStyledString()), true, true));
    EXPECT_EQ(ui.messages().value(0), QStringLiteral("不是合法的文件"));
    // The earlier settings still give the same stored text, so nothing was half applied.
    EXPECT_EQ(doc.definitionText(-1).toStdString(), kStoredDefinition);
}
