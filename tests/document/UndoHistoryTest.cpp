#include "document/CTessarynDoc.h"
#include "document/UndoHistory.h"
#include "objects/CDrawRect.h"
#include "objects/KindCode.h"
#include "support/RecordingUiHost.h"
#include "support/TempRoot.h"

#include <gtest/gtest.h>

using namespace tessaryn;

namespace {

void ticks(UndoHistory& h, int n, const QString& definition = QStringLiteral("x"))
{
    for (int i = 0; i < n; ++i)
        if (h.tick())
            h.takeSnapshot(definition, h.pendingSummary());
}

void ticks(CTessarynDoc& doc, int n)
{
    for (int i = 0; i < n; ++i)
        doc.TimerTick();
}

CDrawRect* addBox(CTessarynDoc& doc, const LogicalRect& r)
{
    auto* box = new CDrawRect(r, kKindRectangle);
    doc.AddObject(box);
    return box;
}

} // namespace

TEST(UndoHistory, BurstOfRequestsBecomesOneSnapshotTenTicksAfterTheLast)
{
    UndoHistory h;
    h.requestSnapshot(QStringLiteral("a"));
    ticks(h, 3);
    h.requestSnapshot(QStringLiteral("b"));
    ticks(h, 2);
    h.requestSnapshot(QStringLiteral("c"));
    ticks(h, 9);
    EXPECT_EQ(h.count(), 0);
    EXPECT_TRUE(h.pending());
    ticks(h, 1);
    EXPECT_EQ(h.count(), 1);
    EXPECT_FALSE(h.pending());
    EXPECT_EQ(h.summary(0), QStringLiteral("c"));
    ticks(h, 30); // nothing pending: nothing taken
    EXPECT_EQ(h.count(), 1);
}

TEST(UndoHistory, KeepsAHundredStepsAndDropsRedoOnANewStep)
{
    UndoHistory h;
    for (int i = 0; i < 101; ++i)
        h.takeSnapshot(QString::number(i), {});
    EXPECT_EQ(h.count(), 100);
    EXPECT_EQ(h.index(), 99);
    EXPECT_EQ(*h.current(), QStringLiteral("100"));
    int undone = 0;
    std::optional<QString> last;
    while (auto d = h.undo()) {
        last = d;
        ++undone;
    }
    EXPECT_EQ(undone, 99);
    EXPECT_EQ(*last, QStringLiteral("1")); // the very first step is gone
    EXPECT_FALSE(h.canUndo());

    UndoHistory r;
    for (int i = 0; i < 5; ++i)
        r.takeSnapshot(QStringLiteral("k%1").arg(i), {});
    r.undo();
    r.undo();
    EXPECT_TRUE(r.canRedo());
    r.takeSnapshot(QStringLiteral("k5"), {});
    EXPECT_EQ(r.count(), 4);
    EXPECT_EQ(r.index(), 3);
    EXPECT_FALSE(r.canRedo());
    EXPECT_EQ(*r.undo(), QStringLiteral("k2"));
}

TEST(UndoHistory, SwitchedOffItIgnoresRequestsAndKeepsItsSteps)
{
    UndoHistory h;
    h.takeSnapshot(QStringLiteral("a"), {});
    h.takeSnapshot(QStringLiteral("b"), {});
    h.setEnabled(false);
    h.requestSnapshot(QStringLiteral("c"));
    EXPECT_FALSE(h.pending());
    h.takeSnapshot(QStringLiteral("c"), {});
    EXPECT_EQ(h.count(), 2);
    EXPECT_TRUE(h.canUndo());
    EXPECT_EQ(*h.undo(), QStringLiteral("a"));
}

TEST(DocumentHistory, UndoRedoBackToTheOpenedState)
{
    test::TempRoot root;
    CTessarynDoc doc;
    doc.setDialogsEnabled(false);
    ASSERT_TRUE(doc.NewLabel());
    EXPECT_FALSE(doc.CanUndo());
    ticks(doc, 10);
    EXPECT_EQ(doc.history().count(), 1);
    EXPECT_EQ(doc.history().summary(0), QStringLiteral("初始状态"));
    EXPECT_FALSE(doc.CanUndo());

    CDrawRect* box = addBox(doc, {0, 0, 1000, 1000});
    doc.requestSnapshot(QStringLiteral("新建装饰框"));
    ticks(doc, 10);
    box = static_cast<CDrawRect*>(doc.objectList().front());
    box->moveTo({500, 500, 1500, 1500}, nullptr);
    doc.requestSnapshot(QStringLiteral("对象坐标改变"));
    ticks(doc, 10);
    ASSERT_EQ(doc.history().count(), 3);

    ASSERT_TRUE(doc.Undo());
    ASSERT_EQ(doc.objectList().size(), 1u);
    EXPECT_EQ(doc.objectList().front()->position(), (LogicalRect{0, 0, 1000, 1000}));
    ASSERT_TRUE(doc.Undo());
    EXPECT_TRUE(doc.objectList().empty());
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_TRUE(doc.IsModified());
    ASSERT_TRUE(doc.Redo());
    ASSERT_TRUE(doc.Redo());
    EXPECT_EQ(doc.objectList().front()->position(), (LogicalRect{500, 500, 1500, 1500}));
    EXPECT_FALSE(doc.CanRedo());
}

TEST(DocumentHistory, UndoRightAfterAChangeStepsBackFromWhatIsShown)
{
    // The drag's snapshot is still counting down when the user undoes: the
    // drag is recorded first, so undo returns to just before it and redo
    // brings it back.
    test::TempRoot root;
    CTessarynDoc doc;
    doc.setDialogsEnabled(false);
    doc.NewLabel();
    addBox(doc, {0, 0, 1000, 1000});
    doc.requestSnapshot(QStringLiteral("新建装饰框"));
    ticks(doc, 10);
    doc.objectList().front()->moveTo({2000, 0, 3000, 1000}, nullptr);
    doc.requestSnapshot(QStringLiteral("对象坐标改变"));
    ticks(doc, 3);
    EXPECT_TRUE(doc.CanUndo());
    EXPECT_FALSE(doc.CanRedo());
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(doc.objectList().front()->position(), (LogicalRect{0, 0, 1000, 1000}));
    ASSERT_TRUE(doc.Redo());
    EXPECT_EQ(doc.objectList().front()->position(), (LogicalRect{2000, 0, 3000, 1000}));
}

TEST(DocumentHistory, DamagedSnapshotLeavesAnEmptyLabelWithAMessage)
{
    test::TempRoot root;
    test::RecordingUiHost ui;
    CTessarynDoc doc;
    doc.setDialogsEnabled(false);
    doc.NewLabel();
    addBox(doc, {0, 0, 1000, 1000});
    doc.history().takeSnapshot(QStringLiteral("{\"printerType\": \"dpi\" direction autoWidth ]"), {});
    EXPECT_TRUE(doc.RevertToCurrent());
    EXPECT_TRUE(doc.objectList().empty());
    EXPECT_EQ(ui.messages, QStringList{QStringLiteral("不是合法的文件")});
}
