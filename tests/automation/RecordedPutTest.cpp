// Every put a page or script can make, object field or label setting,
// records what it changes: one undo step with a summary, a changed label,
// and undo brings the label back. The tests walk the put tables
// themselves, so a row added to either is covered without touching this
// file.
#include "automation/LabelSettingPuts.h"
#include "automation/ObjectFieldPuts.h"
#include "document/CTessarynDoc.h"
#include "objects/CDrawRect.h"
#include "objects/KindCode.h"
#include "support/ScriptedUiHost.h"
#include "support/TempRoot.h"

#include <gtest/gtest.h>

using namespace tessaryn;

namespace {

struct Fixture {
    test::TempRoot root;
    test::ScriptedUiHost ui;
    CTessarynDoc doc;
    CDrawObj* text = nullptr;

    Fixture()
    {
        doc.setDialogsEnabled(false);
        doc.NewLabel();
        text = new CDrawRect({1000, 1000, 4000, 2000}, kKindText);
        text->fields().value = QStringLiteral("AB12");
        doc.AddObject(text);
        doc.AddObject(new CDrawRect({5000, 3000, 8000, 5000}, kKindRectangle));
        // The label as opened: one step to go back to, nothing unsaved.
        doc.history().reset();
        doc.TakeSnapshot(QStringLiteral("初始状态"));
        doc.SetModified(false);
    }
    void settle()
    {
        for (int i = 0; i < UndoHistory::kTicks; ++i)
            doc.TimerTick();
    }
    // What a put left behind: a step named, the label changed, and undo
    // bringing back `before`.
    void expectRecorded(const QString& before, int steps)
    {
        EXPECT_TRUE(doc.IsModified()) << "the label does not ask to be saved";
        settle();
        ASSERT_EQ(doc.history().count(), steps + 1) << "the put left no undo step";
        EXPECT_FALSE(doc.history().summary(doc.history().index()).isEmpty());
        ASSERT_TRUE(doc.Undo());
        EXPECT_TRUE(doc.definitionText(-1) == before) << "undo did not bring the label back";
    }
};

// A value of the row's type that differs from `current`.
QVariant otherValue(LabelSettingPut::Kind kind, const QVariant& current)
{
    switch (kind) {
    case LabelSettingPut::Kind::Short: return QVariant(current.toInt() + 3);
    case LabelSettingPut::Kind::Bool: return QVariant(!current.toBool());
    case LabelSettingPut::Kind::Text: return QVariant(current.toString() + QStringLiteral("x"));
    }
    return {};
}

QVariant otherValue(ObjectFieldPut::Kind kind, const QVariant& current)
{
    switch (kind) {
    case ObjectFieldPut::Kind::Text: return QVariant(current.toString() + QStringLiteral("7"));
    case ObjectFieldPut::Kind::Short:
    case ObjectFieldPut::Kind::Int:
    case ObjectFieldPut::Kind::Dots: return QVariant(current.toInt() + 3);
    case ObjectFieldPut::Kind::Bool: return QVariant(!current.toBool());
    case ObjectFieldPut::Kind::Float: return QVariant(current.toDouble() + 0.5);
    }
    return {};
}

} // namespace

TEST(RecordedPut, EveryObjectFieldPutLeavesOneUndoStep)
{
    ASSERT_FALSE(ObjectFieldPuts::rows().empty());
    for (const ObjectFieldPut& row : ObjectFieldPuts::rows()) {
        SCOPED_TRACE(row.member);
        Fixture f;
        const QString before = f.doc.definitionText(-1);
        const int steps = f.doc.history().count();
        const QVariant value = otherValue(row.kind, row.get(*f.text));
        ASSERT_TRUE(ObjectFieldPuts::put(*f.text, QString::fromLatin1(row.member), value, nullptr));
        ASSERT_FALSE(f.doc.definitionText(-1) == before) << "the put changed nothing";
        f.expectRecorded(before, steps);
    }
}

TEST(RecordedPut, EveryLabelSettingPutLeavesOneUndoStep)
{
    ASSERT_FALSE(LabelSettingPuts::rows().empty());
    for (const LabelSettingPut& row : LabelSettingPuts::rows()) {
        SCOPED_TRACE(row.member);
        Fixture f;
        const QString before = f.doc.definitionText(-1);
        const int steps = f.doc.history().count();
        const QVariant old = row.get(f.doc);
        ASSERT_TRUE(LabelSettingPuts::put(f.doc, QString::fromLatin1(row.member), otherValue(row.kind, old)));
        EXPECT_NE(row.get(f.doc), old) << "the put stored nothing";
        if (!row.summary) {
            // A setting of the view only: no file holds it, so it is no
            // change to undo or to save.
            EXPECT_TRUE(f.doc.definitionText(-1) == before) << "a view setting reached the label";
            EXPECT_FALSE(f.doc.IsModified());
            f.settle();
            EXPECT_EQ(f.doc.history().count(), steps);
            continue;
        }
        ASSERT_FALSE(f.doc.definitionText(-1) == before) << "the put changed nothing";
        f.expectRecorded(before, steps);
    }
}
