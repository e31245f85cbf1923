/*
 * Tests UndoHistory on its own and through CTessarynDoc. A request starts a countdown that tick()
 * advances; when tick returns true, the caller takes the snapshot with pendingSummary(), and the
 * document's TimerTick is driven the same way. The history keeps at most kLimit steps, drops redo
 * steps when a new one is taken, ignores requests while disabled, and stores steps packed. The
 * document tests cover undo, redo, reverting to the current step, a damaged step and the
 * labelChanged notice.
 */
#include "document/CTessarynDoc.h"
#include "document/CompactJson.h"
#include "document/DocumentObserver.h"
#include "document/UndoHistory.h"
#include "objects/CDrawRect.h"
#include "objects/KindCode.h"
#include "support/ScriptedUiHost.h"
#include "support/TempRoot.h"

#include <gtest/gtest.h>
#include <json/reader.h>
#include <limits>

using namespace tessaryn;

namespace {

// Drives the countdown by hand. Each tick that reports a due snapshot stores definition under the
// summary of the latest request.
void ticks(UndoHistory& h, int n, const QByteArray& definition = "x")
{
    for (int i = 0; i < n; ++i)
        if (h.tick())
            h.takeSnapshot(definition, h.pendingSummary());
}

// Runs the document's own timer step n times.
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

TEST(UndoHistory, CompactJsonReadsBackAsTheSameValue)
{
    Json::Value v(Json::objectValue);
    // Quotes, a backslash, a tab, a newline and a control character must all be escaped, so the
    // output stays on one line and parses back.
    v["text"] = "引号\" \\ tab\t nl\n \x01 end";
    // The extremes of int and UInt64, reals that need full precision, null, an empty object and a
    // nested copy exercise number formatting and structure.
    v["ints"].append(-2147483647 - 1);
    v["ints"].append(Json::UInt64(18446744073709551615ull));
    v["reals"].append(0.1);
    v["reals"].append(1.0);
    v["reals"].append(-3.25e-7);
    v["flags"].append(true);
    v["flags"].append(Json::Value());
    v["empty"] = Json::Value(Json::objectValue);
    v["nested"]["define"].append(v["ints"]);
    const std::string text = compactJson(v);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    Json::Value back;
    std::string errors;
    const std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
    ASSERT_TRUE(reader->parse(text.data(), text.data() + text.size(), &back, &errors)) << errors;
    EXPECT_EQ(back, v);
    // A non-finite double has no JSON form and is written as null.
    EXPECT_EQ(compactJson(std::numeric_limits<double>::infinity()), "null");
}

TEST(UndoHistory, BurstOfRequestsBecomesOneSnapshotTenTicksAfterTheLast)
{
    UndoHistory h;
    h.requestSnapshot(QStringLiteral("a"));
    ticks(h, 3);
    h.requestSnapshot(QStringLiteral("b"));
    ticks(h, 2);
    h.requestSnapshot(QStringLiteral("c"));
    // Each request restarts the countdown. The 3 and 2 ticks after a and b never reach ten, and
    // after c nine ticks still leave it pending. The tenth takes one snapshot, named c.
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
    // With 101 steps and a limit of 100, the oldest step, 0, is dropped. Steps 1 to 100 remain,
    // and the index sits on the last.
    for (int i = 0; i < 101; ++i)
        h.takeSnapshot(QByteArray::number(i), {});
    EXPECT_EQ(h.count(), 100);
    EXPECT_EQ(h.index(), 99);
    EXPECT_EQ(*h.current(), QByteArray("100"));
    int undone = 0;
    std::optional<QByteArray> last;
    while (auto d = h.undo()) {
        last = d;
        ++undone;
    }
    // Undo from index 99 stops at index 0, so there are 99 undos and the last returns step 1.
    EXPECT_EQ(undone, 99);
    EXPECT_EQ(*last, QByteArray("1")); // the very first step is gone
    EXPECT_FALSE(h.canUndo());

    UndoHistory r;
    for (int i = 0; i < 5; ++i)
        r.takeSnapshot("k" + QByteArray::number(i), {});
    r.undo();
    r.undo();
    EXPECT_TRUE(r.canRedo());
    // From k0 to k4, two undos put the index on k2. The new step replaces k3 and k4, leaving k0,
    // k1, k2 and k5, so one undo returns k2.
    r.takeSnapshot("k5", {});
    EXPECT_EQ(r.count(), 4);
    EXPECT_EQ(r.index(), 3);
    EXPECT_FALSE(r.canRedo());
    EXPECT_EQ(*r.undo(), QByteArray("k2"));
}

TEST(UndoHistory, SwitchedOffItIgnoresRequestsAndKeepsItsSteps)
{
    UndoHistory h;
    h.takeSnapshot("a", {});
    h.takeSnapshot("b", {});
    // While disabled, the history ignores requests and direct takeSnapshot calls alike, but its
    // two existing steps can still be undone.
    h.setEnabled(false);
    h.requestSnapshot(QStringLiteral("c"));
    EXPECT_FALSE(h.pending());
    h.takeSnapshot("c", {});
    EXPECT_EQ(h.count(), 2);
    EXPECT_TRUE(h.canUndo());
    EXPECT_EQ(*h.undo(), QByteArray("a"));
}

TEST(DocumentHistory, UndoRedoBackToTheOpenedState)
{
    test::TempRoot root;
    CTessarynDoc doc;
    doc.setDialogsEnabled(false);
    doc.NewLabel();
    EXPECT_FALSE(doc.CanUndo());
    // Ten ticks after NewLabel record the opened state as the only step, so there is nothing to
    // undo yet.
    ticks(doc, 10);
    EXPECT_EQ(doc.history().count(), 1);
    EXPECT_EQ(doc.history().summary(0), QStringLiteral("初始状态"));
    EXPECT_FALSE(doc.CanUndo());

    CDrawRect* box = addBox(doc, {0, 0, 1000, 1000});
    doc.recordChange(QStringLiteral("新建装饰框"));
    ticks(doc, 10);
    box = static_cast<CDrawRect*>(doc.objectList().front());
    box->moveTo({500, 500, 1500, 1500}, nullptr);
    doc.recordChange(QStringLiteral("对象坐标改变"));
    ticks(doc, 10);
    ASSERT_EQ(doc.history().count(), 3);

    ASSERT_TRUE(doc.Undo());
    ASSERT_EQ(doc.objectList().size(), 1u);
    EXPECT_EQ(doc.objectList().front()->position(), (LogicalRect{0, 0, 1000, 1000}));
    ASSERT_TRUE(doc.Undo());
    EXPECT_TRUE(doc.objectList().empty());
    EXPECT_FALSE(doc.CanUndo());
    // Undoing back to the first step still leaves the label marked modified.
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
    doc.recordChange(QStringLiteral("新建装饰框"));
    ticks(doc, 10);
    doc.objectList().front()->moveTo({2000, 0, 3000, 1000}, nullptr);
    doc.recordChange(QStringLiteral("对象坐标改变"));
    // Only three of the ten ticks pass, so the move's step is still pending when Undo runs.
    ticks(doc, 3);
    EXPECT_TRUE(doc.CanUndo());
    EXPECT_FALSE(doc.CanRedo());
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(doc.objectList().front()->position(), (LogicalRect{0, 0, 1000, 1000}));
    ASSERT_TRUE(doc.Redo());
    EXPECT_EQ(doc.objectList().front()->position(), (LogicalRect{2000, 0, 3000, 1000}));
}

TEST(DocumentHistory, MemoryStaysBoundedOnACrowdedLabel)
{
    test::TempRoot root;
    CTessarynDoc doc;
    doc.setDialogsEnabled(false);
    doc.NewLabel();
    for (int i = 0; i < 300; ++i)
        addBox(doc, {i * 100, 0, i * 100 + 1000, 1000});
    // The size of one unpacked definition of 300 boxes is the yardstick for the packed history
    // below.
    const qsizetype plain = doc.definitionText(-1).toUtf8().size();
    for (int i = 0; i < UndoHistory::kLimit; ++i)
        doc.TakeSnapshot(QStringLiteral("移动位置"));
    const qsizetype full = doc.history().memoryUse();
    for (int i = 0; i < 50; ++i)
        doc.TakeSnapshot(QStringLiteral("移动位置"));
    EXPECT_EQ(doc.history().count(), UndoHistory::kLimit);
    EXPECT_EQ(doc.history().memoryUse(), full);
    // Kept packed: well below a hundred plain copies.
    EXPECT_LT(full, UndoHistory::kLimit * plain / 5);
    // And a packed step loads back as the label it was.
    doc.objectList().front()->moveTo({0, 5000, 1000, 6000}, nullptr);
    // The box moved after the last snapshot is put back by reloading the current step.
    ASSERT_TRUE(doc.RevertToCurrent());
    EXPECT_EQ(doc.objectList().size(), 300u);
    EXPECT_EQ(doc.objectList().front()->position(), (LogicalRect{0, 0, 1000, 1000}));
}

TEST(DocumentHistory, DamagedSnapshotLeavesAnEmptyLabelWithAMessage)
{
    test::TempRoot root;
    test::ScriptedUiHost ui;
    CTessarynDoc doc;
    doc.setDialogsEnabled(false);
    doc.NewLabel();
    addBox(doc, {0, 0, 1000, 1000});
    // A step that is not valid JSON is placed straight into the history. Reverting to it still
    // returns true, empties the label and shows exactly one message.
    doc.history().takeSnapshot("{\"printerType\": \"dpi\" direction autoWidth ]", {});
    EXPECT_TRUE(doc.RevertToCurrent());
    EXPECT_TRUE(doc.objectList().empty());
    EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("不是合法的文件")});
}

TEST(DocumentHistory, RecordingAChangeGivesAStepAModifiedLabelAndTheNotice)
{
    struct Listener : DocumentObserver {
        std::vector<LabelChange> heard;
        void labelChanged(LabelChange change) override { heard.push_back(change); }
    };
    test::TempRoot root;
    CTessarynDoc doc;
    Listener listener;
    doc.addObserver(&listener);
    doc.setDialogsEnabled(false);
    doc.NewLabel();
    ticks(doc, 10);
    ASSERT_FALSE(doc.IsModified());

    doc.settings().width += 800;
    doc.recordChange(QStringLiteral("标签宽度改变"));
    EXPECT_TRUE(doc.IsModified());
    // Recording with no change kind sends no labelChanged notice; with LabelChange::Selection
    // exactly one is heard.
    EXPECT_TRUE(listener.heard.empty());
    addBox(doc, {0, 0, 1000, 1000});
    doc.recordChange(QStringLiteral("新建装饰框"), LabelChange::Selection);
    EXPECT_EQ(listener.heard, std::vector{LabelChange::Selection});
    // Both changes came before the countdown ran out: one step, named by
    // the last.
    ticks(doc, 10);
    // The history holds the opened state plus one merged step for both the width change and the
    // box.
    ASSERT_EQ(doc.history().count(), 2);
    EXPECT_EQ(doc.history().summary(1), QStringLiteral("新建装饰框"));
    doc.removeObserver(&listener);
}
