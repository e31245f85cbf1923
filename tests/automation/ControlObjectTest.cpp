// The control object and its page objects without the web engine: the put
// tables, object lookup, selection, file helpers and bad input.
#include "automation/ControlHost.h"
#include "automation/ICTessarynCtrl.h"
#include "automation/IDrawObject_.h"
#include "automation/IFileNames.h"
#include "automation/ISelections.h"
#include "automation/LabelSettingPuts.h"
#include "automation/ObjectFieldPuts.h"
#include "automation/ScriptValue.h"
#include "automation/ViewDesignerCommands.h"
#include "document/CTessarynDoc.h"
#include "document/DocumentObserver.h"
#include "document/LabelDatabase.h"
#include "objects/CDrawRect.h"
#include "objects/KindCode.h"
#include "objects/TextRenderer.h"
#include "objects/ValueLimits.h"
#include "platform/Settings.h"
#include "print/BatchPrint.h"
#include "support/TempRoot.h"
#include "support/ScriptedUiHost.h"

#include <algorithm>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <limits>
#include <memory>

using namespace tessaryn;

namespace {

// The changes the document reports to the panes.
struct PageCallbacks : DocumentObserver {
    // Every change, in the order reported, so a test can search for a given kind.
    std::vector<LabelChange> calls;
    void labelChanged(LabelChange change) override { calls.push_back(change); }
};

// The document, designer commands with no view, a plain ControlHost and the control object, wired
// together as the window wires them. The document's dialogs are off, and the recording observer
// stays registered for the fixture's lifetime.
class ControlObjectTest : public ::testing::Test {
protected:
    ControlObjectTest()
    {
        doc.setDialogsEnabled(false);
        doc.addObserver(&pages);
    }
    ~ControlObjectTest() override { doc.removeObserver(&pages); }

    // The object is created with new and handed to the document. An object added later lies above
    // earlier ones and is found at index 0.
    CDrawRect* addObject(short kind, LogicalRect r, const QString& value = QString())
    {
        auto* o = new CDrawRect(r, kind);
        o->fields().value = value;
        doc.AddObject(o);
        return o;
    }
    // What the view's timer does: takes the pending undo snapshot.
    void settle()
    {
        // Ten ticks, so that a snapshot waiting for the timer is taken before a check or an Undo
        // runs.
        for (int i = 0; i < 10; ++i)
            doc.TimerTick();
    }
    // Forgets the last history request so "no entry" can be seen.
    void forgetHistory() { doc.recordChange(QString()); doc.SetModified(false); }
    // Wrappers belong to the control object.
    IDrawObject_* item(const QVariant& index) { return qobject_cast<IDrawObject_*>(ctl.Item(index)); }

    test::TempRoot root;
    // Declared before the document and the control object, so it is built before them and
    // destroyed after them.
    test::ScriptedUiHost ui;
    PageCallbacks pages;
    CTessarynDoc doc;
    ViewDesignerCommands designer{doc, nullptr};
    ControlHost host;
    // Declared last, because it takes the document, the designer and the host by reference.
    ICTessarynCtrl ctl{doc, designer, host};
};

TEST_F(ControlObjectTest, EveryLabelMemberIsAPagePropertyBackedByASettingRow)
{
// TESSARYN_LABEL_MEMBERS is an X-macro. LABEL_NAME turns each entry into its name string, so the
// array lists every member without writing the list twice.
#define LABEL_NAME(name) #name,
    const char* const names[] = {TESSARYN_LABEL_MEMBERS(LABEL_NAME)};
#undef LABEL_NAME
    // Each member must be a Qt property of the control object, have a row in the put table and
    // read back as valid. A member added to the list but missing from any of these fails here.
    for (const char* name : names) {
        EXPECT_GE(ctl.metaObject()->indexOfProperty(name), 0) << name;
        EXPECT_NE(LabelSettingPuts::find(QString::fromLatin1(name)), nullptr) << name;
        EXPECT_TRUE(ctl.property(name).isValid()) << name;
    }
    // Writing through the property reaches the document.
    ctl.setProperty("Contrast", 5);
    EXPECT_EQ(doc.labelSettings().contrast, 5);
}

// The same for a drawing object's fields: each is a property of its page
// object and a row of the field table, and every row is a property.
TEST_F(ControlObjectTest, EveryObjectFieldIsAPagePropertyBackedByAFieldRow)
{
#define FIELD_NAME(name) #name,
    const char* const names[] = {TESSARYN_OBJECT_FIELDS(FIELD_NAME)};
#undef FIELD_NAME
    const QMetaObject& meta = IDrawObject_::staticMetaObject;
    for (const char* name : names) {
        EXPECT_GE(meta.indexOfProperty(name), 0) << name;
        EXPECT_NE(ObjectFieldPuts::find(QString::fromLatin1(name)), nullptr) << name;
    }
    // The reverse direction: no table row may name a member the page object lacks.
    for (const ObjectFieldPut& row : ObjectFieldPuts::rows())
        EXPECT_GE(meta.indexOfProperty(row.member), 0) << row.member;
}

TEST_F(ControlObjectTest, LabelSettingPutsConvertAndStore)
{
    struct Row {
        int line;
        const char* member;
        QVariant value;
        std::function<bool(const LabelSettings&)> stored;
    };
    // Sizes and margins arrive in the page's units and are stored multiplied by 100, so 500
    // becomes 50000 and 12.9 becomes 1200. HotThrink takes -1 as true.
    const Row rows[] = {
        {__LINE__, "width", 500, [](const LabelSettings& l) { return l.width == 50000; }},
        {__LINE__, "height", 300, [](const LabelSettings& l) { return l.height == 30000; }},
        {__LINE__, "DPI", 12, [](const LabelSettings& l) { return l.dpi == 12; }},
        {__LINE__, "printerType", QStringLiteral("PL8350"), [](const LabelSettings& l) { return l.printerType == QStringLiteral("PL8350"); }},
        {__LINE__, "AutoWidth", false, [](const LabelSettings& l) { return !l.autoWidth; }},
        {__LINE__, "TopMargin", 7, [](const LabelSettings& l) { return l.topMargin == 700; }},
        {__LINE__, "Dither", 2, [](const LabelSettings& l) { return l.dither == 2; }},
        {__LINE__, "BKColor", QStringLiteral("#102030"), [](const LabelSettings& l) { return l.bkcolor == QStringLiteral("#102030"); }},
        {__LINE__, "HotThrink", -1, [](const LabelSettings& l) { return l.hotThrink; }},
        {__LINE__, "printCutLine", true, [](const LabelSettings& l) { return l.printCutLine; }},
        // Numbers from a page are doubles: cut toward zero.
        {__LINE__, "LeftMargin", 12.9, [](const LabelSettings& l) { return l.leftMargin == 1200; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        // Clears the modified flag, so each row shows that its own put marked the document.
        forgetHistory();
        ASSERT_TRUE(ctl.setProperty(row.member, row.value));
        EXPECT_TRUE(row.stored(doc.labelSettings()));
        // Each put's undo step: RecordedPutTest.
        EXPECT_TRUE(doc.IsModified());
    }
}

TEST_F(ControlObjectTest, ComparedLabelPutsWithTheSameValueChangeNothing)
{
    for (const char* member : {"Dither", "Contrast", "BKColor", "Color", "HotThrink", "autoMirror", "Direction"}) {
        SCOPED_TRACE(member);
        forgetHistory();
        // Each member is written back with the value it reads, so a put that compares old with new
        // must leave the document unmodified and queue no snapshot.
        ctl.setProperty(member, ctl.property(member));
        EXPECT_FALSE(doc.IsModified());
        EXPECT_TRUE(doc.pendingSnapshotSummary().isEmpty());
    }
}

TEST_F(ControlObjectTest, TurningTheLabelMovesEveryMarginOnePlaceRound)
{
    ctl.setProperty("LeftMargin", 1);
    ctl.setProperty("TopMargin", 2);
    ctl.setProperty("RightMargin", 3);
    ctl.setProperty("BottomMargin", 4);
    // Direction 1 rotates the margins one place: the new left is the old bottom, top the old left,
    // right the old top and bottom the old right. 1, 2, 3, 4 therefore read back as 4, 1, 2, 3.
    ctl.setProperty("Direction", 1);
    EXPECT_EQ(ctl.property("LeftMargin").toInt(), 4);
    EXPECT_EQ(ctl.property("TopMargin").toInt(), 1);
    EXPECT_EQ(ctl.property("RightMargin").toInt(), 2);
    EXPECT_EQ(ctl.property("BottomMargin").toInt(), 3);
    EXPECT_EQ(doc.pendingSnapshotSummary(), QStringLiteral("方向改变"));
}

TEST_F(ControlObjectTest, ANullBackgroundIsIgnoredAndANullColourIsEmpty)
{
    ctl.setProperty("BackGround", QStringLiteral("B01"));
    // A null from a page is ignored for BackGround, so B01 stays. For ColorMode, on the next put,
    // a null clears the text.
    ctl.setProperty("BackGround", QVariant::fromValue(nullptr));
    EXPECT_EQ(doc.labelSettings().background, QStringLiteral("B01"));
    ctl.setProperty("ColorMode", QVariant::fromValue(nullptr));
    EXPECT_EQ(doc.labelSettings().colormode, QString());
}

TEST_F(ControlObjectTest, ObjectFieldPutsCompareAndStore)
{
    // A rectangle keeps the box it is given; a text would refit itself.
    CDrawRect* text = addObject(kKindRectangle, {1200, 800, 5000, 2000}, QStringLiteral("A"));
    auto wrapper = item(0);
    ASSERT_TRUE(wrapper);
    struct Row {
        int line;
        const char* member;
        QVariant value;
        std::function<bool(const DrawObjectFields&)> stored;
        bool modified;
    };
    // The first Left row puts 12, which equals the 1200 the object already has, so nothing is
    // modified. 13 is a real change. Bottom 30.7 is cut to 3000, and LineWidth 3 sets both pen
    // dimensions to 300.
    const Row rows[] = {
        {__LINE__, "Left", 12, [](const DrawObjectFields& f) { return f.position.left == 1200; }, false},
        {__LINE__, "Left", 13, [](const DrawObjectFields& f) { return f.position.left == 1300; }, true},
        {__LINE__, "Bottom", 30.7, [](const DrawObjectFields& f) { return f.position.bottom == 3000; }, true},
        {__LINE__, "LineWidth", 3, [](const DrawObjectFields& f) { return f.penWidth == QPoint(300, 300); }, true},
        {__LINE__, "FontBold", true, [](const DrawObjectFields& f) { return f.fontbold; }, true},
        {__LINE__, "FontUnderline", true, [](const DrawObjectFields& f) { return f.fontunderline; }, true},
        {__LINE__, "SequenceCount", 5, [](const DrawObjectFields& f) { return f.sequenceCount == 5; }, true},
        {__LINE__, "Locked", false, [](const DrawObjectFields& f) { return !f.locked; }, true},
        {__LINE__, "Value", QVariant::fromValue(nullptr), [](const DrawObjectFields& f) { return f.value.isEmpty(); }, true},
        {__LINE__, "guid_mirror_to", QStringLiteral("X"), [](const DrawObjectFields& f) { return f.guid_mirror_to == QStringLiteral("X"); }, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        forgetHistory();
        ASSERT_TRUE(wrapper->setProperty(row.member, row.value));
        EXPECT_TRUE(row.stored(text->fields()));
        // Each put's undo step: RecordedPutTest.
        EXPECT_EQ(doc.IsModified(), row.modified);
    }
    // Reading back divides by 100 again: 1300 reads as 13 and a pen of 300 as 3.
    EXPECT_EQ(wrapper->property("Left").toInt(), 13);
    EXPECT_EQ(wrapper->property("LineWidth").toInt(), 3);
    EXPECT_EQ(wrapper->ShapeName(), kindName(kKindRectangle));
}

// A put takes only what its field holds and what opening the saved label
// takes back: anything else is refused with a reason naming the member,
// the object keeps its value, and the label saves and opens again (a
// ratio of 1e308 once saved as 1e+9999, a 70,000-character value as a
// label that no longer opened, and 16-bit fields wrapped silently).
TEST_F(ControlObjectTest, PutsRefuseWhatTheLabelFileCannotHold)
{
    CDrawRect* text = addObject(kKindText, {0, 0, 3000, 1000}, QStringLiteral("A"));
    CDrawRect* serial = addObject(kKindText, {0, 2000, 3000, 3000}, QStringLiteral("1"));
    serial->fields().textType = 3;
    serial->fields().firstSequence = QStringLiteral("1");
    // longest has exactly kMaxValueChars characters and must be taken; tooLong, one character
    // more, must be refused.
    const QString longest(kMaxValueChars, QLatin1Char('x'));
    const QString tooLong(kMaxValueChars + 1, QLatin1Char('x'));
    struct Row {
        int line;
        int object; // 0 the text, 1 the serial text
        const char* member;
        QVariant value;
        bool taken;
    };
    // Refused rows include text that is not a number, NaN, infinity and numbers beyond what the
    // field stores, such as 32768 for Degree. A negative Left of -5 is taken.
    const Row rows[] = {
        {__LINE__, 0, "Ratio", QStringLiteral("1e308"), false},
        {__LINE__, 0, "Ratio", 1e308, false},
        {__LINE__, 0, "Ratio", std::numeric_limits<double>::quiet_NaN(), false},
        {__LINE__, 0, "Ratio", QStringLiteral("inf"), false},
        {__LINE__, 0, "Ratio", QStringLiteral("wide"), false},
        {__LINE__, 0, "Ratio", 2.5, true},
        {__LINE__, 0, "Degree", 1e9, false},
        {__LINE__, 0, "Degree", 32768, false},
        {__LINE__, 0, "Degree", 90, true},
        {__LINE__, 0, "BarCodeLineWidth", 1e6, false},
        {__LINE__, 0, "BarCodeLineWidth", 3, true},
        {__LINE__, 0, "FontSize", QStringLiteral("huge"), false},
        {__LINE__, 0, "FontSize", QStringLiteral("20"), true},
        {__LINE__, 0, "FontBold", QStringLiteral("huge"), false},
        {__LINE__, 0, "FontBold", QStringLiteral("true"), true},
        {__LINE__, 0, "Left", 1e8, false},
        {__LINE__, 0, "Left", -5, true},
        {__LINE__, 0, "LineWidth", 3e7, false},
        {__LINE__, 0, "Value", tooLong, false},
        {__LINE__, 0, "Value", QVariantList{1, 2}, false},
        {__LINE__, 0, "FontName", tooLong, false},
        {__LINE__, 0, "Value", longest, true},
        // Prefix, first number and suffix together make a serial text's value.
        {__LINE__, 1, "Prefix", longest, false},
        {__LINE__, 1, "Prefix", QStringLiteral("P-"), true},
    };
    const CDrawRect* objects[] = {text, serial};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "line " << row.line << ": " << row.member);
        ui.clear();
        const DrawObjectFields before = objects[row.object]->fields();
        // item() also finds an object by its guid.
        IDrawObject_* wrapper = item(objects[row.object]->fields().guid);
        ASSERT_TRUE(wrapper);
        const QVariant readBefore = wrapper->property(row.member);
        wrapper->setProperty(row.member, row.value);
        // A taken row only has to produce no message. The later checks and the save confirm its
        // value.
        if (row.taken) {
            EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join(QLatin1Char('|')).toStdString();
            continue;
        }
        // A refused put must leave the readback unchanged and produce exactly one message that
        // starts with the member's name and a colon. acceptable() must refuse the same value and
        // give a reason.
        EXPECT_EQ(wrapper->property(row.member), readBefore);
        EXPECT_EQ(objects[row.object]->fields().value, before.value);
        ASSERT_EQ(ui.messages().size(), 1);
        EXPECT_TRUE(ui.messages()[0].startsWith(QLatin1String(row.member) + QLatin1Char(':')))
            << ui.messages()[0].left(200).toStdString();
        QString why;
        EXPECT_FALSE(ObjectFieldPuts::acceptable(*objects[row.object], QLatin1String(row.member), row.value, &why));
        EXPECT_FALSE(why.isEmpty());
    }
    // These are the values left by the taken rows: ratio 2.5, font size 20, bar width 3 and a
    // value of the full allowed length.
    EXPECT_FLOAT_EQ(text->fields().ratio, 2.5f);
    EXPECT_EQ(text->fields().fontsize, 20);
    EXPECT_EQ(text->fields().barCodeLineWidth, 3);
    EXPECT_EQ(text->fields().value.size(), kMaxValueChars);

    // The label as the puts left it saves and opens again, values whole.
    const QString path = root.path(QStringLiteral("puts.kql"));
    ASSERT_TRUE(doc.SaveLabelAs(path));
    ui.clear();
    // A fresh document opens the saved file, so the accepted extremes are shown to survive saving
    // and reopening.
    CTessarynDoc reopened;
    reopened.setDialogsEnabled(false);
    ASSERT_TRUE(reopened.OpenLabel(path)) << ui.messages().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(reopened.objectList().size(), 2u);
    EXPECT_FLOAT_EQ(reopened.objectList().front()->fields().ratio, 2.5f);
    EXPECT_EQ(reopened.objectList().front()->fields().degree, 90);
    EXPECT_EQ(reopened.objectList().front()->fields().value.size(), kMaxValueChars);
}

TEST_F(ControlObjectTest, LabelPutsRefuseWhatTheLabelFileCannotHold)
{
    struct Row {
        int line;
        const char* member;
        QVariant value;
    };
    const Row rows[] = {
        {__LINE__, "width", 1e9},
        {__LINE__, "width", 40000}, // beyond a side's 32000 dots
        {__LINE__, "height", -1},
        {__LINE__, "DPI", 0},
        {__LINE__, "DPI", 65},
        {__LINE__, "DPI", QStringLiteral("fine")},
        {__LINE__, "LeftMargin", 70000},
        {__LINE__, "AutoWidth", QStringLiteral("maybe")},
        {__LINE__, "printerType", QString(kMaxValueChars + 1, QLatin1Char('x'))},
    };
    // Taken once; after each row the checked fields are compared with it to show the refused put
    // changed none of them.
    const LabelSettings before = doc.labelSettings();
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "line " << row.line << ": " << row.member);
        ui.clear();
        forgetHistory();
        ctl.setProperty(row.member, row.value);
        QString why;
        EXPECT_FALSE(LabelSettingPuts::put(doc, QLatin1String(row.member), row.value, &why));
        EXPECT_TRUE(why.startsWith(QLatin1String(row.member) + QLatin1Char(':'))) << why.toStdString();
        // The property write and the direct put() each report to the ui, hence two messages.
        ASSERT_EQ(ui.messages().size(), 2);
        EXPECT_FALSE(doc.IsModified());
        const LabelSettings now = doc.labelSettings();
        EXPECT_TRUE(now.width == before.width && now.height == before.height && now.dpi == before.dpi
                    && now.leftMargin == before.leftMargin && now.autoWidth == before.autoWidth
                    && now.printerType == before.printerType);
    }
}

TEST_F(ControlObjectTest, TurningAnObjectSwapsItsBoxAtQuarterTurns)
{
    CDrawRect* box = addObject(kKindRectangle, {0, 0, 4000, 1000});
    // suggestedSize gives the upright box, and a quarter turn must swap its width and height.
    const QSize upright = box->suggestedSize(nullptr);
    auto wrapper = item(0);
    wrapper->setProperty("Degree", 90);
    EXPECT_EQ(box->fields().degree, 90);
    EXPECT_EQ(box->position().width(), upright.height());
    EXPECT_EQ(box->position().height(), upright.width());
    EXPECT_EQ(doc.pendingSnapshotSummary(), QStringLiteral("旋转角度改变"));
}

TEST_F(ControlObjectTest, ASerialTextShowsItsPrefixFirstNumberAndSuffixAgain)
{
    CDrawRect* serial = addObject(kKindText, {0, 0, 3000, 1000}, QStringLiteral("old"));
    // textType 3 makes the object a serial text. Its value is rebuilt from the prefix, the first
    // number padded to sequenceLength, and the suffix, so "A-", "001" and "-Z" give "A-001-Z".
    serial->fields().textType = 3;
    serial->fields().firstSequence = QStringLiteral("001");
    serial->fields().sequenceLength = 3;
    auto wrapper = item(0);
    wrapper->setProperty("Prefix", QStringLiteral("A-"));
    wrapper->setProperty("Suffix", QStringLiteral("-Z"));
    EXPECT_EQ(serial->fields().value, QStringLiteral("A-001-Z"));
    // The document reported a text change to the observer.
    EXPECT_NE(std::find(pages.calls.begin(), pages.calls.end(), LabelChange::Text), pages.calls.end());
    EXPECT_EQ(doc.pendingSnapshotSummary(), QStringLiteral("后缀改变"));

    // Sets the prefix, the first number and the value in one call, recorded under one summary. The
    // value is stored as passed.
    wrapper->setMoreSequenceProperty(QStringLiteral("P"), QStringLiteral("S"), QStringLiteral("9"), QStringLiteral("P9S"));
    EXPECT_EQ(serial->fields().prefix, QStringLiteral("P"));
    EXPECT_EQ(serial->fields().firstSequence, QStringLiteral("9"));
    EXPECT_EQ(serial->fields().value, QStringLiteral("P9S"));
    EXPECT_EQ(doc.pendingSnapshotSummary(), QStringLiteral("序列号设置改变"));
}

// The text shown while designing is the first label's, and a first value
// typed with leading zeros sets the width every label prints with.
TEST_F(ControlObjectTest, ASerialTextShowsTheFirstLabelAndTypedZerosSetItsLength)
{
    struct Row {
        int line;
        short length;
        const char* member;
        QVariant value;
        short lengthAfter;
        const char* shown;
        bool said; // the status line tells of the new length
    };
    // A first value typed with leading zeros sets the length to its digit count and says so on the
    // status line: 001 gives 3, and 07 gives 2 even down from 5. A value without leading zeros,
    // such as 1 or 10, keeps the length and is padded to it.
    const Row rows[] = {
        {__LINE__, 3, "FirstSequence", QStringLiteral("1"), 3, "W-001", false},
        {__LINE__, 1, "FirstSequence", QStringLiteral("001"), 3, "W-001", true},
        {__LINE__, 5, "FirstSequence", QStringLiteral("07"), 2, "W-07", true},
        {__LINE__, 1, "FirstSequence", QStringLiteral("10"), 1, "W-10", false},
        {__LINE__, 1, "SequenceLength", 3, 3, "W-001", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        // Cleared and rebuilt for each row, so one row's length cannot carry over into the next.
        doc.ClearObjects();
        ui.clear();
        CDrawRect* serial = addObject(kKindText, {0, 0, 3000, 1000}, QStringLiteral("W-1"));
        DrawObjectFields& f = serial->fields();
        f.textType = 3;
        f.prefix = QStringLiteral("W-");
        f.firstSequence = QStringLiteral("1");
        f.sequenceLength = row.length;
        ASSERT_TRUE(item(0)->setProperty(row.member, row.value));
        EXPECT_EQ(f.sequenceLength, row.lengthAfter);
        EXPECT_EQ(f.value, QString::fromLatin1(row.shown));
        // resolvedValue(0, false) must match the designing text, so the first label prints what is
        // shown.
        EXPECT_EQ(serial->resolvedValue(0, false), QString::fromLatin1(row.shown)); // as it prints
        EXPECT_EQ(ui.statusTexts().size(), row.said ? 1 : 0) << ui.statusTexts().join(u'|').toStdString();
        if (row.said) {
            EXPECT_TRUE(ui.statusTexts().front().contains(QString::number(row.lengthAfter)));
        }
    }
}

// A mirror copy prints the second half of a heat-shrink tube: every put of
// content reaches it too, within the same undo step; its looks and place
// stay its own.
TEST_F(ControlObjectTest, ContentPutsReachTheMirrorCopy)
{
    struct Row {
        int line;
        short kind;
        const char* member;
        QVariant value;
        bool follows;
    };
    // follows says whether the put must reach the mirror copy. Content fields do; font size,
    // position and the lock stay the copy's own.
    const Row rows[] = {
        {__LINE__, kKindText, "Value", QStringLiteral("W-17"), true},
        {__LINE__, kKindBarcode, "Value", QStringLiteral("W-17"), true},
        {__LINE__, kKindBarcode, "BarcodeType", QStringLiteral("CODE39"), true},
        {__LINE__, kKindBarcode, "BarCodeLineWidth", 3, true},
        {__LINE__, kKindBarcode, "Ratio", 2.5, true},
        {__LINE__, kKindText, "Prefix", QStringLiteral("X-"), true},
        {__LINE__, kKindText, "Suffix", QStringLiteral("/A"), true},
        {__LINE__, kKindText, "SequenceType", 1, true},
        {__LINE__, kKindText, "SequenceLength", 4, true},
        {__LINE__, kKindText, "FirstSequence", QStringLiteral("17"), true},
        {__LINE__, kKindText, "SequenceStep", 2, true},
        {__LINE__, kKindText, "SequenceCount", 9, true},
        {__LINE__, kKindText, "DBCol", QStringLiteral("wire"), true},
        {__LINE__, kKindText, "FontSize", 30, false},
        {__LINE__, kKindText, "Left", 70, false},
        {__LINE__, kKindText, "Locked", true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        doc.ClearObjects();
        CDrawRect* source = addObject(row.kind, {1000, 1000, 16000, 4000}, QStringLiteral("W-1"));
        CDrawRect* copy = addObject(row.kind, {1000, 4000, 16000, 7000}, QStringLiteral("W-1"));
        for (CDrawRect* o : {source, copy}) {
            o->fields().textType = 3;
            o->fields().prefix = QStringLiteral("W-");
            o->fields().firstSequence = QStringLiteral("1");
            o->fields().barcodetype = QStringLiteral("CODE128");
        }
        // The pair is linked in both directions by guid. The copy is turned 180 degrees, and that
        // must survive every put.
        source->fields().guid_mirror_to = copy->fields().guid;
        copy->fields().guid_mirror_from = source->fields().guid;
        copy->fields().degree = 180;
        const QString member = QString::fromLatin1(row.member);
        // The copy's reading before the put, used to show that a put which does not follow left it
        // alone.
        const QVariant before = ObjectFieldPuts::get(*copy, member);
        ASSERT_TRUE(item(source->fields().guid)->setProperty(row.member, row.value));
        const QVariant now = ObjectFieldPuts::get(*source, member);
        if (row.follows) {
            EXPECT_EQ(ObjectFieldPuts::get(*copy, member), now);
            EXPECT_EQ(copy->fields().value, source->fields().value);
        } else {
            // A put that does not follow must still change the source, or the unchanged copy would
            // prove nothing.
            EXPECT_NE(now, before);
            EXPECT_EQ(ObjectFieldPuts::get(*copy, member), before);
        }
        EXPECT_EQ(copy->fields().degree, 180);
    }

    // Several serial fields at once, and one undo step takes back both.
    doc.ClearObjects();
    CDrawRect* source = addObject(kKindText, {1000, 1000, 6000, 3000}, QStringLiteral("W-1"));
    CDrawRect* copy = addObject(kKindText, {1000, 3000, 6000, 5000}, QStringLiteral("W-1"));
    source->fields().guid_mirror_to = copy->fields().guid;
    copy->fields().guid_mirror_from = source->fields().guid;
    // History is reset and a base snapshot taken, so the put below is the only step Undo can take
    // back.
    doc.ResetHistory();
    doc.TakeSnapshot(QString());
    item(source->fields().guid)->setMoreSequenceProperty(QStringLiteral("T-"), QString(), QStringLiteral("5"),
                                                         QStringLiteral("T-5"));
    EXPECT_EQ(copy->fields().prefix, QStringLiteral("T-"));
    EXPECT_EQ(copy->fields().firstSequence, QStringLiteral("5"));
    EXPECT_EQ(copy->fields().value, QStringLiteral("T-5"));
    // Lets the pending snapshot be taken, so the put is a recorded step before Undo runs.
    settle();
    EXPECT_TRUE(ctl.Undo());
    ASSERT_EQ(doc.objectList().size(), 2u);
    // Both objects read W-1 again, so one Undo reverted the source and the copy together.
    for (const CDrawObj* o : doc.objectList())
        EXPECT_EQ(o->fields().value, QStringLiteral("W-1"));
}

TEST_F(ControlObjectTest, ItemFindsByPositionFromTheTopOrByIdentifier)
{
    CDrawRect* bottom = addObject(kKindText, {0, 0, 100, 100});
    CDrawRect* top = addObject(kKindText, {0, 0, 100, 100});
    // Index 0 is the top object, the one added last. An index may be an int, a double or a numeric
    // string, and a guid string finds its object. Out-of-range, negative, unknown and null indexes
    // give no wrapper.
    EXPECT_EQ(item(0)->guid(), top->fields().guid);
    EXPECT_EQ(item(1.0)->guid(), bottom->fields().guid);
    EXPECT_EQ(item(QStringLiteral("1"))->guid(), bottom->fields().guid);
    EXPECT_EQ(item(bottom->fields().guid)->guid(), bottom->fields().guid);
    EXPECT_FALSE(item(2));
    EXPECT_FALSE(item(-1));
    EXPECT_FALSE(item(QStringLiteral("NO-SUCH-OBJECT")));
    EXPECT_FALSE(item(QVariant::fromValue(nullptr)));
    EXPECT_EQ(ctl.Count(), 2);
}

TEST_F(ControlObjectTest, EachObjectHasOneWrapperThatNotifiesOnlyWhenItsObjectChanged)
{
    CDrawRect* a = addObject(kKindRectangle, {0, 0, 1000, 1000});
    CDrawRect* b = addObject(kKindRectangle, {0, 0, 1000, 1000});
    IDrawObject_* wa = item(a->fields().guid);
    IDrawObject_* wb = item(b->fields().guid);
    // The wrapper found by position is the very one found by guid: one wrapper per object.
    EXPECT_EQ(item(1), wa);
    QSignalSpy aChanged(wa, &IDrawObject_::changed);
    QSignalSpy bChanged(wb, &IDrawObject_::changed);
    wb->setProperty("Left", 7);
    EXPECT_EQ(aChanged.count(), 0);
    EXPECT_GE(bChanged.count(), 1);
    // A change made elsewhere reaches the wrapper too.
    bChanged.clear();
    // A field changed outside the control object is noticed only when publish() runs, and only the
    // wrapper of that object signals.
    a->fields().value = QStringLiteral("moved on");
    ctl.publish();
    EXPECT_EQ(aChanged.count(), 1);
    EXPECT_EQ(bChanged.count(), 0);
}

TEST_F(ControlObjectTest, AWrapperOfADeletedObjectReadsEmptyAndPutsNothing)
{
    CDrawRect* text = addObject(kKindText, {500, 0, 1000, 1000}, QStringLiteral("gone"));
    const QString guid = text->fields().guid;
    auto wrapper = item(0);
    EXPECT_EQ(wrapper->property("Value").toString(), QStringLiteral("gone"));
    doc.RemoveObject(text);
    // Once removed, the object is deleted here, so the wrapper holds only the guid and must not
    // reach the freed object.
    delete text;
    forgetHistory();
    EXPECT_EQ(wrapper->property("Left").toInt(), 0);
    EXPECT_EQ(wrapper->property("Value").toString(), QString());
    EXPECT_EQ(wrapper->ShapeName(), QString());
    EXPECT_FALSE(wrapper->Selected());
    // Puts, selection and the property pane all do nothing for a missing object, as the unmodified
    // document and empty selection show.
    wrapper->setProperty("Left", 40);
    wrapper->setSelected(true);
    wrapper->ShowPropertyPane();
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(designer.selection().empty());

    // Undo brings an object back as a new one under the same identifier
    // (perhaps where the old one lived): the wrapper reads the new one.
    CDrawRect* back = addObject(kKindText, {500, 0, 1000, 1000}, QStringLiteral("back"));
    // Giving the new object the old guid is enough for the existing wrapper to read it.
    back->fields().guid = guid;
    EXPECT_EQ(wrapper->property("Value").toString(), QStringLiteral("back"));
}

TEST_F(ControlObjectTest, SelectionKeepsItsOrderAndAnUnknownIdentifierSelectsNothing)
{
    CDrawRect* a = addObject(kKindText, {0, 0, 100, 100});
    CDrawRect* b = addObject(kKindText, {0, 0, 100, 100});
    auto* selection = qobject_cast<ISelections*>(ctl.Selection());
    QSignalSpy events(&ctl, &ICTessarynCtrl::SelectionChanged);

    item(a->fields().guid)->setSelected(true);
    item(b->fields().guid)->setSelected(true);
    EXPECT_EQ(selection->Count(), 2);
    EXPECT_EQ(qobject_cast<IDrawObject_*>(selection->Item(0))->guid(), a->fields().guid);
    EXPECT_FALSE(selection->Item(2));
    EXPECT_FALSE(selection->Item(-1));
    // Two selections through wrappers raise SelectionChanged twice and call the property pane's
    // callback.
    EXPECT_EQ(events.count(), 2);
    EXPECT_TRUE(ui.pageCalls().contains(QStringLiteral("property:callback_SelectionChanged()")));

    // Taking one out through its wrapper tells no one.
    item(a->fields().guid)->setSelected(false);
    EXPECT_EQ(selection->Count(), 1);
    EXPECT_EQ(events.count(), 2);

    // SelectObject replaces the selection, so an unknown guid leaves nothing selected.
    selection->SelectObject(QStringLiteral("NO-SUCH-OBJECT"));
    EXPECT_EQ(selection->Count(), 0);
    selection->SelectObject(b->fields().guid);
    EXPECT_EQ(selection->Count(), 1);
    selection->UnSelectAll();
    EXPECT_EQ(selection->Count(), 0);
}

TEST_F(ControlObjectTest, MoveToBeforeAndAfterReorderTheList)
{
    CDrawRect* a = addObject(kKindText, {0, 0, 100, 100});
    CDrawRect* b = addObject(kKindText, {0, 0, 100, 100});
    CDrawRect* c = addObject(kKindText, {0, 0, 100, 100});
    forgetHistory();
    // MoveToBefore(c, a) puts c directly before a in the list, and MoveToAfter(c, b) puts it after
    // b.
    EXPECT_TRUE(ctl.MoveToBefore(c->fields().guid, a->fields().guid));
    EXPECT_EQ(doc.objectList(), (std::vector<CDrawObj*>{c, a, b}));
    // The stacking order is saved with the label: undo and saving know of it.
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.pendingSnapshotSummary(), QStringLiteral("层次改变"));
    EXPECT_TRUE(ctl.MoveToAfter(c->fields().guid, b->fields().guid));
    EXPECT_EQ(doc.objectList(), (std::vector<CDrawObj*>{a, b, c}));
    // An unknown target, or an object placed relative to itself, returns false and leaves the
    // order unchanged.
    EXPECT_FALSE(ctl.MoveToAfter(c->fields().guid, QStringLiteral("NO-SUCH-OBJECT")));
    EXPECT_FALSE(ctl.MoveToAfter(c->fields().guid, c->fields().guid));
    EXPECT_EQ(doc.objectList(), (std::vector<CDrawObj*>{a, b, c}));
}

TEST_F(ControlObjectTest, ADataSourceDefinitionFromAPageIsAChangeOnlyWhenItDiffers)
{
    const QString define = QStringLiteral(R"({"type":"file","file":"wires.csv"})");
    forgetHistory();
    ctl.setDataSourceDefine(define);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.pendingSnapshotSummary(), QStringLiteral("数据源设置改变"));
    // The same definition again, text that is not JSON and an empty string are each ignored
    // without marking the document.
    for (const QString& again : {define, QStringLiteral("not json"), QString()}) {
        SCOPED_TRACE(again.toStdString());
        forgetHistory();
        ctl.setDataSourceDefine(again);
        EXPECT_FALSE(doc.IsModified());
        EXPECT_TRUE(doc.pendingSnapshotSummary().isEmpty());
    }
}

TEST_F(ControlObjectTest, ViewMembersRefuseBadValues)
{
    // 0 and 10001 are both refused, each with a message, and the scale stays at 100. 250 is taken.
    ctl.setZoomScale(0);
    ctl.setZoomScale(10001);
    EXPECT_EQ(ctl.ZoomScale(), 100);
    EXPECT_EQ(ui.messages().size(), 2);
    ctl.setZoomScale(250);
    EXPECT_EQ(ctl.ZoomScale(), 250);

    // No records: every preview index is refused.
    for (int index : {-1, 0, 1})
        ctl.setCurrentPreviewDataIndex(index);
    EXPECT_EQ(ctl.CurrentPreviewDataIndex(), 0);
    EXPECT_EQ(ctl.DataCount(), 0);
}

TEST_F(ControlObjectTest, SwitchingToPreviewHidesTheDataPaneAndTellsThePanes)
{
    ctl.setDataPanelVisible(true);
    ctl.setDesignMode(false);
    EXPECT_FALSE(ctl.DesignMode());
    EXPECT_FALSE(ctl.DataPanelVisible());
    // The pane name is empty in the recorded call. Switching again to the mode already in force
    // calls nothing.
    EXPECT_TRUE(ui.pageCalls().contains(QStringLiteral(":SwitchToPreviewMode()")));
    ui.clear();
    ctl.setDesignMode(false);
    EXPECT_TRUE(ui.pageCalls().isEmpty());
    ctl.setDesignMode(true);
    EXPECT_EQ(ui.pageCalls(), QStringList{QStringLiteral(":SwitchToDesignMode()")});
}

TEST_F(ControlObjectTest, ANewLabelHidesTheGroupPaneAndANewGroupShowsIt)
{
    ctl.setGroupPanelVisible(true);
    doc.NewLabel();
    EXPECT_FALSE(ctl.GroupPanelVisible());
    // Every pane that shows the label's settings shows the new ones.
    EXPECT_TRUE(ui.pageCalls().contains(QStringLiteral(":reloadLabelsizeSetting()")));
    const QString folder = root.path(QStringLiteral("group"));
    // Opening a group folder shows the group pane and records the folder as LabelGroupDir.
    ctl.openGroupFolder(folder);
    EXPECT_TRUE(ctl.GroupPanelVisible());
    EXPECT_EQ(ctl.LabelGroupDir(), folder);
}

TEST_F(ControlObjectTest, TheGroupPaneReloadsAfterASaveOnlyWhileItIsShown)
{
    const QString path = root.path(QStringLiteral("group.kql"));
    ASSERT_TRUE(doc.SaveLabelAs(path));
    EXPECT_FALSE(ui.pageCalls().contains(QStringLiteral("group:callback_reloadOne()")));
    ctl.setGroupPanelVisible(true);
    // The first save, with the pane hidden, did not reload it. The same save with the pane shown
    // does.
    ASSERT_TRUE(doc.SaveLabel(path, true, -1));
    EXPECT_TRUE(ui.pageCalls().contains(QStringLiteral("group:callback_reloadOne()")));
    // Opening a label hides the data pane.
    ctl.setDataPanelVisible(true);
    doc.OpenLabel(path);
    EXPECT_FALSE(ctl.DataPanelVisible());
}

TEST_F(ControlObjectTest, FileHelpersReportWhatReallyHappened)
{
    const QString folder = root.path(QStringLiteral("files"));
    ASSERT_TRUE(ctl.MKDirs(folder + QStringLiteral("/a/b")));
    const QString file = folder + QStringLiteral("/a/b/t.txt");
    // The last argument appends when true, so the file reads back as both texts one after the
    // other.
    EXPECT_TRUE(ctl.WriteStringToFile(file, QStringLiteral("标签"), false));
    EXPECT_TRUE(ctl.WriteStringToFile(file, QStringLiteral("+"), true));
    EXPECT_EQ(ctl.ReadStringFromFile(file), QStringLiteral("标签+"));
    EXPECT_TRUE(ctl.CopyFileTo(file, folder + QStringLiteral("/copy.txt")));
    // The read through a backslash path still finds the copy.
    EXPECT_EQ(ctl.ReadStringFromFile(folder + QStringLiteral("\\copy.txt")), QStringLiteral("标签+"));

    // A file where a folder should be: nothing can be made below it.
    EXPECT_FALSE(ctl.MKDirs(file + QStringLiteral("/sub")));
    EXPECT_FALSE(ctl.WriteStringToFile(file + QStringLiteral("/sub/x.txt"), QStringLiteral("x"), false));
    EXPECT_FALSE(ctl.CopyFileTo(file, file + QStringLiteral("/sub/x.txt")));
    EXPECT_FALSE(ctl.CopyFileTo(folder + QStringLiteral("/missing.txt"), folder + QStringLiteral("/x.txt")));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/x.txt")));
    EXPECT_EQ(ctl.ReadStringFromFile(folder + QStringLiteral("/missing.txt")), QString());
    // An empty path is refused both for making folders and for writing.
    EXPECT_FALSE(ctl.MKDirs(QString()));
    EXPECT_FALSE(ctl.WriteStringToFile(QString(), QStringLiteral("x"), false));

    EXPECT_TRUE(ctl.DeleteFile(folder + QStringLiteral("/copy.txt")));
    EXPECT_FALSE(ctl.DeleteFile(folder + QStringLiteral("/copy.txt")));
    EXPECT_FALSE(ctl.DeleteFile(folder + QStringLiteral("/a"))); // a folder is not a file
    EXPECT_TRUE(QDir(folder + QStringLiteral("/a")).exists());
}

TEST_F(ControlObjectTest, FileNamesListsFilesAndFoldersOnce)
{
    const QString folder = root.path(QStringLiteral("list"));
    QDir().mkpath(folder + QStringLiteral("/sub"));
    QFile(folder + QStringLiteral("/one.kql")).open(QIODevice::WriteOnly);
    // The test owns the returned object and deletes it through unique_ptr.
    std::unique_ptr<IFileNames> names(qobject_cast<IFileNames*>(ctl.FileNames(folder)));
    // A count of 2 shows the listing leaves out the "." and ".." entries.
    ASSERT_EQ(names->Count(), 2);
    int folders = 0;
    QStringList found;
    for (int i = 0; i < names->Count(); ++i) {
        folders += names->IsDirectory(i) ? 1 : 0;
        found << names->Name(i);
    }
    found.sort();
    EXPECT_EQ(folders, 1);
    EXPECT_EQ(found, (QStringList{QStringLiteral("one.kql"), QStringLiteral("sub")}));
    // An index out of range gives false and an empty name, and a folder that does not exist lists
    // nothing.
    EXPECT_FALSE(names->IsDirectory(-1));
    EXPECT_EQ(names->Name(2), QString());
    EXPECT_EQ(IFileNames(folder + QStringLiteral("/nothing-here")).Count(), 0);
}

TEST_F(ControlObjectTest, ADataFieldIsSizedByTheLongestValueWhateverTheColumnIsCalled)
{
    const QString path = root.path(QStringLiteral("data.kql"));
    ASSERT_TRUE(doc.SaveLabelAs(path));
    // The column name holds a quote, a semicolon and SQL text. quoteIdentifier makes it a single
    // identifier when the table is created.
    const QString column = QStringLiteral("na\"me; drop table mirovel_data; --");
    {
        LabelDatabase db;
        ASSERT_TRUE(db.Open(path));
        const QString q = LabelDatabase::quoteIdentifier(column);
        ASSERT_TRUE(db.Execute(QStringLiteral("drop table if exists mirovel_data")));
        ASSERT_TRUE(db.Execute(QStringLiteral("create table mirovel_data (mirovel_id text, %1 text)").arg(q)));
        ASSERT_TRUE(db.Execute(QStringLiteral("insert into mirovel_data values ('1', 'short'), ('2', 'the longest value')")));
    }
    // Adds a text of type 4 bound to the column, with an empty value and font size 16, sized for
    // the column's longest value, and selects it.
    ctl.AddDBBindToLabel(column);
    ASSERT_EQ(doc.objectList().size(), 1u);
    const CDrawObj* field = doc.objectList().front();
    EXPECT_EQ(field->fields().dbcol, column);
    EXPECT_EQ(field->fields().textType, 4);
    EXPECT_EQ(field->fields().value, QString());
    EXPECT_EQ(field->fields().fontsize, 16);

    // The box is as wide as the longest value needs, wider than a short one.
    CDrawRect probe({}, kKindText);
    probe.fields().fontsize = 16;
    probe.fields().value = QStringLiteral("short");
    EXPECT_GT(field->position().width(), probe.suggestedSize(nullptr).width());
    EXPECT_EQ(designer.selection(), (std::vector<CDrawObj*>{const_cast<CDrawObj*>(field)}));
    LabelDatabase db;
    ASSERT_TRUE(db.Open(path));
    EXPECT_TRUE(db.Execute(QStringLiteral("select * from mirovel_data")));
    // The data table still holds its two rows after the column name went through the binding.
    EXPECT_EQ(db.RowCount(), 2);

    // A plain text: no outline prints around it, a click picks it, it is one
    // undo step and Delete takes it away.
    EXPECT_EQ(field->fields().penWidth, QPoint(0, 0));
    EXPECT_EQ(doc.pendingSnapshotSummary(), QStringLiteral("新建文字"));
    const LogicalRect box = field->position();
    // A click at the centre of the box hits it (1), though the text has no outline.
    EXPECT_EQ(field->hitTest({(box.left + box.right) / 2, (box.top + box.bottom) / 2}, nullptr, false), 1);
    ctl.Delete();
    EXPECT_TRUE(doc.objectList().empty());

    // A column the data lacks is never read as a text: the field shows and
    // is sized for its placeholder.
    ctl.AddDBBindToLabel(QStringLiteral("no such column"));
    ASSERT_EQ(doc.objectList().size(), 1u);
    const CDrawObj* unknown = doc.objectList().front();
    // A column missing from the data is sized for its placeholder, @ followed by the column name.
    EXPECT_EQ(unknown->position().width(),
              TextRenderer::suggestedSize(unknown->fields(), QStringLiteral("@no such column"), {}).width());
}

TEST_F(ControlObjectTest, MembersOfAnotherPlatformGiveNoObjectAndSaySo)
{
    EXPECT_EQ(ctl.ADOX_Catalog(), nullptr);
    EXPECT_EQ(ctl.CreateObject(QStringLiteral("Scripting.FileSystemObject")), nullptr);
    // Each member shows one message, and the second message names the requested program
    // identifier.
    ASSERT_EQ(ui.messages().size(), 2);
    EXPECT_TRUE(ui.messages()[1].contains(QStringLiteral("Scripting.FileSystemObject")));
}

TEST_F(ControlObjectTest, ConfigReadsAtMost99CharactersAndMissingImagesGiveNothing)
{
    EXPECT_TRUE(ctl.putConfig(QStringLiteral("pageNote"), QString(150, QLatin1Char('x'))));
    // A 150-character value reads back as its first 99 characters. A key never written reads
    // empty, and an empty key is refused on write.
    EXPECT_EQ(ctl.Config(QStringLiteral("pageNote")).size(), 99);
    EXPECT_EQ(ctl.Config(QStringLiteral("neverWritten")), QString());
    EXPECT_FALSE(ctl.putConfig(QString(), QStringLiteral("x")));

    // A missing label gives an empty path and creates no file under that name.
    EXPECT_EQ(ctl.ExtractImage(root.path(QStringLiteral("missing.kql"))), QString());
    EXPECT_FALSE(QFile::exists(root.path(QStringLiteral("missing.kql"))));
    // A saved label carries its picture; it comes out as a file of its own.
    const QString label = root.path(QStringLiteral("plain.kql"));
    ASSERT_TRUE(doc.SaveLabelAs(label));
    const QString picture = ctl.ExtractImage(label);
    ASSERT_FALSE(picture.isEmpty());
    EXPECT_TRUE(picture.endsWith(QStringLiteral(".bmp")));
    EXPECT_FALSE(QImage(picture).isNull());
}

TEST_F(ControlObjectTest, SaveAsAddsTheExtensionAndCancelSavesNothing)
{
    // No file answer is queued, so the chooser is cancelled and nothing is shown.
    EXPECT_FALSE(ctl.SaveAs());
    EXPECT_TRUE(ui.messages().isEmpty());
    ui.answerFiles({root.path(QStringLiteral("named"))});
    EXPECT_TRUE(ctl.SaveAs());
    // The answer had no extension, and .kql is added to it.
    EXPECT_EQ(ctl.CurrentFileName(), root.path(QStringLiteral("named.kql")));
    EXPECT_TRUE(QFile::exists(root.path(QStringLiteral("named.kql"))));
    EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("保存成功。")});
}

// A page's Open asks about unsaved changes first, as the menu does: a
// cancelled question keeps the label in hand and chooses no file.
TEST_F(ControlObjectTest, OpenAsksAboutUnsavedChangesFirst)
{
    doc.NewLabel();
    ASSERT_TRUE(doc.SaveLabelAs(root.path(QStringLiteral("other.kql"))));
    doc.NewLabel();
    doc.AddObject(new CDrawRect({1000, 1000, 5000, 3000}, kKindText));
    ui.answerFiles({root.path(QStringLiteral("other.kql"))});
    ui.answer = UiHost::Answer::Cancel;
    // Cancel on the unsaved-changes question stops Open before the file chooser is used, so the
    // object and the modified flag stay.
    EXPECT_FALSE(ctl.Open());
    EXPECT_EQ(ui.questions().size(), 1);
    EXPECT_EQ(doc.objectList().size(), 1u);
    EXPECT_TRUE(doc.IsModified());

    ui.answer = UiHost::Answer::No;
    // No (do not save) lets Open go on, and the queued file replaces the unsaved label.
    EXPECT_TRUE(ctl.Open());
    EXPECT_EQ(ctl.CurrentFileName(), root.path(QStringLiteral("other.kql")));
    EXPECT_TRUE(doc.objectList().empty());
}

TEST_F(ControlObjectTest, ABatchStopsWhenAJobFailsAndEachFileGetsItsOwnSettings)
{
    QStringList files;
    for (int i = 0; i < 3; ++i) {
        files << root.path(QStringLiteral("batch%1.kql").arg(i));
        ASSERT_TRUE(doc.SaveLabelAs(files.last()));
    }
    const QString config = QStringLiteral("[{\"name\":\"%1\",\"copy\":2},{\"name\":\"%2\",\"copy\":1},"
                                          "{\"name\":\"%3\",\"copy\":3}]").arg(files[0], files[1], files[2]);
    PrintJobState state;
    struct Job {
        QString file, settings;
        bool last;
    };
    std::vector<Job> jobs;
    // Records each job's open file, settings and last flag. The second call clears batchContinue,
    // so that job counts as failed and the batch stops.
    const auto start = [&](const QString& settings, bool last) {
        jobs.push_back({doc.PathName(), settings, last});
        if (jobs.size() == 2)
            state.batchContinue = false; // the second job fails
        return true;
    };
    // No wait between jobs, so the test does not sleep.
    const auto noWait = [](int) {};

    // Cancelling the settings page prints nothing.
    EXPECT_EQ(BatchPrint::run(doc, state, config, start, noWait), 0);
    EXPECT_EQ(ui.asked(), QStringList{QString::fromLatin1(MoreCopiesQuestion::kWhat)});

    ui.answerQuestions<MoreCopiesQuestion>({MoreCopiesAnswer{true, true, false}});
    // Two jobs started. The third file is never opened because batchContinue was cleared.
    EXPECT_EQ(BatchPrint::run(doc, state, config, start, noWait), 2);
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[0].file, files[0]);
    EXPECT_EQ(jobs[1].file, files[1]);
    EXPECT_EQ(doc.PathName(), files[1]); // the third file is never opened
    // copycount comes from the file's own entry in the list, 2 for the first file. The other keys
    // come from the copies answer.
    EXPECT_EQ(jobs[0].settings, QStringLiteral("{\"copycount\":2,\"AutoCut\":false,\"HFlip\":true,"
                                               "\"PrintDesignMode\":true,\"onlySelectedData\":false}"));
    EXPECT_FALSE(jobs[0].last);
    EXPECT_EQ(state.labelCount, 3);
    EXPECT_EQ(state.currentLabelIndex, 2);

    // A list that is not a list says so and asks nothing.
    ui.clear();
    EXPECT_EQ(BatchPrint::run(doc, state, QStringLiteral("not json"), start, noWait), 0);
    EXPECT_TRUE(ui.asked().isEmpty());
    EXPECT_FALSE(ui.messages().isEmpty());
}

TEST_F(ControlObjectTest, SavingATemporaryLabelAsksForANameAndKeepsItsData)
{
    // TempSave returns the path of a working copy. A data table is written into it to see that
    // saving under a name keeps it.
    const QString temporary = doc.TempSave();
    ASSERT_FALSE(temporary.isEmpty());
    {
        LabelDatabase db;
        ASSERT_TRUE(db.Open(temporary));
        ASSERT_TRUE(db.Execute(QStringLiteral("drop table if exists mirovel_data")));
        ASSERT_TRUE(db.Execute(QStringLiteral("create table mirovel_data (mirovel_id text, A text)")));
        ASSERT_TRUE(db.Execute(QStringLiteral("insert into mirovel_data values ('1', 'kept')")));
    }
    // Cancelling the name saves nothing; the working copy is never the
    // name the pages show.
    EXPECT_FALSE(ctl.Save());
    // The cancelled save leaves the document on the working copy, and the control object reports
    // no current file name.
    EXPECT_EQ(doc.PathName(), temporary);
    EXPECT_TRUE(ctl.CurrentFileName().isEmpty());

    ui.answerFiles({root.path(QStringLiteral("kept"))});
    EXPECT_TRUE(ctl.Save());
    const QString saved = root.path(QStringLiteral("kept.kql"));
    EXPECT_EQ(ctl.CurrentFileName(), saved);
    EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("保存成功。")});
    LabelDatabase db;
    ASSERT_TRUE(db.Open(saved));
    ASSERT_TRUE(db.Execute(QStringLiteral("select A from mirovel_data")));
    EXPECT_EQ(db.Value(0, QStringLiteral("A")), QStringLiteral("kept"));

    // A named label saves in place without asking.
    EXPECT_TRUE(ctl.Save());
    // The single queued name was used by the second Save; this one asks for none.
    EXPECT_EQ(ui.answersLeft(), 0);
    EXPECT_FALSE(doc.IsModified());
}

TEST(ScriptValueTest, PageValuesBecomeTheProgramsTypes)
{
    struct Row {
        int line;
        QVariant in;
        qint64 integer;
        short i16;
        bool flag;
    };
    // Doubles are cut toward zero, and toShort keeps the low 16 bits, so 70000 becomes 4464 (70000
    // - 65536). Text is trimmed before parsing, and "true" counts as a flag but not as a number.
    // true gives -1, while null, empty and 1e300 give 0 and false.
    const Row rows[] = {
        {__LINE__, 12.9, 12, 12, true},
        {__LINE__, -12.9, -12, -12, true},
        {__LINE__, 70000.0, 70000, 4464, true},
        {__LINE__, QStringLiteral(" 42 "), 42, 42, true},
        {__LINE__, QStringLiteral("true"), 0, 0, true},
        {__LINE__, QStringLiteral("abc"), 0, 0, false},
        {__LINE__, true, -1, -1, true},
        {__LINE__, QVariant::fromValue(nullptr), 0, 0, false},
        {__LINE__, QVariant(), 0, 0, false},
        {__LINE__, 1e300, 0, 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        EXPECT_EQ(ScriptValue::toInteger(row.in), row.integer);
        EXPECT_EQ(ScriptValue::toShort(row.in), row.i16);
        EXPECT_EQ(ScriptValue::toBool(row.in), row.flag);
    }
    // A null from a page reads as an empty text.
    EXPECT_EQ(ScriptValue::toText(QVariant::fromValue(nullptr)), QString());
}

} // namespace

// The editing members reach the designer's commands and each becomes one
// undo step the control object's Undo takes back.
TEST_F(ControlObjectTest, EditingMembersChangeTheLabelAndUndoTakesThemBack)
{
    struct Row {
        int line;
        // A pointer to a member function, so one loop can exercise every alignment command.
        void (ICTessarynCtrl::*member)();
        LogicalRect expectedB; // where the second object ends up
    };
    // a, selected first, is the reference. Left moves b's left edge to 1000 and keeps its width,
    // Top moves its top to 1000, and Right moves its right edge to 10000. Width gives b a's 9000
    // from its own left, and Height gives it a's 2000 from its own top.
    const Row rows[] = {
        {__LINE__, &ICTessarynCtrl::SameSelectionLeft, {1000, 5000, 4000, 9000}},
        {__LINE__, &ICTessarynCtrl::SameSelectionTop, {20000, 1000, 23000, 5000}},
        {__LINE__, &ICTessarynCtrl::SameSelectionRight, {7000, 5000, 10000, 9000}},
        {__LINE__, &ICTessarynCtrl::SameSelectionWidth, {20000, 5000, 29000, 9000}},
        {__LINE__, &ICTessarynCtrl::SameSelectionHeight, {20000, 5000, 23000, 7000}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        doc.ClearObjects();
        CDrawRect* a = addObject(kKindRectangle, {1000, 1000, 10000, 3000});
        CDrawRect* b = addObject(kKindRectangle, {20000, 5000, 23000, 9000});
        doc.ResetHistory();
        doc.TakeSnapshot(QString());
        designer.clearSelection();
        designer.select(a);
        designer.select(b);
        (ctl.*row.member)();
        EXPECT_EQ(b->position(), row.expectedB);
        EXPECT_EQ(a->position(), (LogicalRect{1000, 1000, 10000, 3000}));
        EXPECT_TRUE(ctl.Undo());
        ASSERT_EQ(doc.objectList().size(), 2u);
        // Read by index, not through b, since undo brings objects back as new ones.
        EXPECT_EQ(doc.objectList()[1]->position(), (LogicalRect{20000, 5000, 23000, 9000}));
        EXPECT_TRUE(designer.selection().empty()); // undo drops the selection
    }
}

TEST_F(ControlObjectTest, LayersAndClipboardWorkOnTheSelection)
{
    CDrawRect* a = addObject(kKindText, {1000, 1000, 10000, 3000}, QStringLiteral("A"));
    CDrawRect* b = addObject(kKindRectangle, {20000, 5000, 23000, 9000});
    doc.TakeSnapshot(QString());
    designer.select(a);
    ctl.OnEditMoveToTop();
    // The list runs from bottom to top, so moving a to the top puts it last.
    EXPECT_EQ(doc.objectList(), (std::vector<CDrawObj*>{b, a}));
    ctl.OnEditMoveToBottom();
    EXPECT_EQ(doc.objectList(), (std::vector<CDrawObj*>{a, b}));

    ctl.Copy();
    ctl.Paste();
    EXPECT_EQ(doc.objectList().size(), 3u);
    // Lets the paste's snapshot be taken, so the cut that follows is a step of its own.
    settle();
    designer.clearSelection();
    designer.select(b);
    ctl.Cut();
    EXPECT_EQ(doc.objectList().size(), 2u);
    EXPECT_TRUE(std::find(doc.objectList().begin(), doc.objectList().end(), b) == doc.objectList().end());
    EXPECT_TRUE(designer.selection().empty());
    // Nothing selected: nothing to delete, nothing changes.
    ctl.Delete();
    EXPECT_EQ(doc.objectList().size(), 2u);
    settle();
    // Undo restores the cut object, and Redo takes it away again.
    EXPECT_TRUE(ctl.Undo());
    EXPECT_EQ(doc.objectList().size(), 3u);
    EXPECT_TRUE(ctl.Redo());
    EXPECT_EQ(doc.objectList().size(), 2u);
}
