/*
 * Tests for the edit commands on a freshly made label. Each test builds a Fixture of temporary
 * root, scripted UI host, document and fake view, with EditCommands wired to the view's selection
 * and tools. Commands are invoked either through the command groups with commands.context() or
 * through commands.run with an Id. A test then checks object positions and fields, the document's
 * object order, the selection, the summary of the history's pending change, and the messages the
 * scripted host recorded. The last test checks window titles built from label paths.
 */
#include "document/CTessarynDoc.h"
#include "objects/CDrawPoly.h"
#include "objects/CDrawRect.h"
#include "objects/CDrawTable.h"
#include "objects/KindCode.h"
#include "support/ScriptedUiHost.h"
#include "support/TempRoot.h"
#include "view/LabelTitle.h"
#include "view/FakeToolView.h"
#include "view/editing/ArrangeCommands.h"
#include "view/editing/ClipboardCommands.h"
#include "view/editing/DialogCommands.h"
#include "view/editing/EditCommands.h"
#include "view/editing/FontCommands.h"

#include <functional>
#include <gtest/gtest.h>

using namespace tessaryn;
using Id = EditCommands::Id;

namespace {

// Members are built in declaration order. The temporary root and language therefore exist before
// the document. The view is built on the document, and the commands come last because they take
// the view's selection and the view itself.
struct Fixture {
    test::TempRoot root;
    test::ScriptedUiHost ui;
    CTessarynDoc doc;
    test::FakeToolView view{doc};
    EditCommands commands{doc, view.selection, &view, &view.tools};

    Fixture()
    {
        doc.setDialogsEnabled(false);
        doc.NewLabel(); // printable area 20800 × 9600
        // Resetting the history after NewLabel means each test starts with nothing pending, so
        // pending() reflects only the test's own commands.
        doc.history().reset();
    }
    // Adds a CDrawRect of the given kind to the document. The layer tests pass select = false so
    // that they can pick the head themselves.
    CDrawObj* add(const LogicalRect& r, short kind = kKindRectangle, bool select = true)
    {
        auto* object = new CDrawRect(r, kind);
        doc.AddObject(object);
        if (select)
            view.selection.add(object);
        return object;
    }
    // Returns an empty QString when nothing is pending, so a test can compare it with QString()
    // for "nothing recorded".
    QString pending() const { return doc.history().pending() ? doc.history().pendingSummary() : QString(); }
    // Calls the document timer ten times so that time-driven document work runs between steps. The
    // copy-paste test settles around its third paste so that undo takes back only that paste.
    void settle()
    {
        for (int i = 0; i < 10; ++i)
            doc.TimerTick();
    }
};

} // namespace

TEST(EditCommands, AlignmentRows)
{
    using ArrangeCommands::Align;
    // toArea chooses alignToArea, otherwise alignToHead, where the head is the first object in the
    // selection.
    struct Row {
        int line;
        bool toArea; // against the printable area, else against the head
        Align align;
        int printableWidth;
        std::vector<LogicalRect> before, after;
    };
    // The head rows keep the first rect and move the second: Right puts it at 500..1000, Bottom at
    // -200..100 (above the top edge is allowed), and Height keeps its top but takes height 100.
    // The area rows: Center with height 1000 gives top (9600 - 1000) / 2 = 4300, Bottom gives
    // 8600..9600, and Width spans 0..4000 while keeping top and bottom.
    const std::vector<Row> rows = {
        // Centres in whole dots: 500 and 3200, so the second moves by −2700.
        {__LINE__, false, Align::Middle, 20800, {{0, 0, 1000, 100}, {3000, 0, 3501, 100}},
         {{0, 0, 1000, 100}, {300, 0, 801, 100}}},
        {__LINE__, false, Align::Right, 20800, {{0, 0, 1000, 100}, {3000, 50, 3500, 80}},
         {{0, 0, 1000, 100}, {500, 50, 1000, 80}}},
        {__LINE__, false, Align::Bottom, 20800, {{0, 0, 1000, 100}, {3000, 500, 3500, 800}},
         {{0, 0, 1000, 100}, {3000, -200, 3500, 100}}},
        {__LINE__, false, Align::Height, 20800, {{0, 0, 1000, 100}, {3000, 500, 3500, 800}},
         {{0, 0, 1000, 100}, {3000, 500, 3500, 600}}},
        // Too wide for the area: it is clipped to the area, centred.
        {__LINE__, true, Align::Middle, 4000, {{1000, 0, 6000, 100}}, {{0, 0, 4000, 100}}},
        {__LINE__, true, Align::Middle, 4000, {{0, 0, 1000, 100}}, {{1500, 0, 2500, 100}}},
        {__LINE__, true, Align::Right, 4000, {{0, 0, 1000, 100}}, {{3000, 0, 4000, 100}}},
        {__LINE__, true, Align::Center, 4000, {{0, 0, 100, 1000}}, {{0, 4300, 100, 5300}}},
        {__LINE__, true, Align::Bottom, 4000, {{0, 0, 100, 1000}}, {{0, 8600, 100, 9600}}},
        {__LINE__, true, Align::Width, 4000, {{500, 10, 600, 20}}, {{0, 10, 4000, 20}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        Fixture f;
        // The label width is set 3200 above the row's printable width, so the 4000 rows use width
        // 7200 and the 20800 rows keep the default label.
        f.doc.settings().width = row.printableWidth + 3200;
        std::vector<CDrawObj*> objects;
        for (const LogicalRect& r : row.before)
            objects.push_back(f.add(r));
        if (row.toArea)
            ArrangeCommands::alignToArea(f.commands.context(), row.align);
        else
            ArrangeCommands::alignToHead(f.commands.context(), row.align);
        for (size_t i = 0; i < objects.size(); ++i)
            EXPECT_EQ(objects[i]->position(), row.after[i]);
        // Every row, Height included, leaves exactly one pending alignment change.
        EXPECT_EQ(f.pending(), QStringLiteral("对齐方式改变"));
    }
}

TEST(EditCommands, NudgeGrowsWhileHeldAndStartsOverAfterKeyUp)
{
    Fixture f;
    CDrawObj* a = f.add({0, 0, 1000, 1000});
    std::vector<int> lefts;
    for (int i = 0; i < 3; ++i) {
        f.commands.nudge(1, 0);
        lefts.push_back(a->position().left);
    }
    f.commands.keyReleased();
    f.commands.nudge(0, -1);
    // While the key is held, each nudge moves 100 more than the last (100, then 200, then 300), so
    // left reaches 600. After keyReleased the step is back to 100, which is why top becomes -100.
    EXPECT_EQ(lefts, (std::vector{100, 300, 600}));
    EXPECT_EQ(a->position(), (LogicalRect{600, -100, 1600, 900}));
    EXPECT_EQ(f.pending(), QStringLiteral("移动位置"));
    // A locked object stays.
    a->fields().locked = true;
    // Locked objects are skipped by the nudge.
    f.commands.nudge(1, 0);
    EXPECT_EQ(a->position().left, 600);
}

TEST(EditCommands, FontStepsStopAtTheEndsOfTheTable)
{
    struct Row {
        int line;
        bool bigger;
        short before, after;
    };
    // 13 is not a step, so it moves to 14 when growing and to 12 when shrinking. Sizes at or
    // beyond the ends (152 and 200 upward, 5 and 3 downward) stay as they are.
    const std::vector<Row> rows = {
        {__LINE__, true, 12, 14}, {__LINE__, true, 13, 14},   {__LINE__, true, 152, 152},
        {__LINE__, true, 200, 200}, {__LINE__, false, 14, 12}, {__LINE__, false, 13, 12},
        {__LINE__, false, 5, 5},  {__LINE__, false, 3, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        Fixture f;
        CDrawObj* text = f.add({0, 0, 3000, 1000}, kKindText);
        text->fields().value = QStringLiteral("AB");
        text->fields().fontsize = row.before;
        // The rectangle keeps the default fontsize 16, which shows that steps apply only to text
        // kinds.
        CDrawObj* box = f.add({0, 0, 100, 100});
        const bool changed = row.bigger ? FontCommands::bigger(f.commands.context())
                                        : FontCommands::smaller(f.commands.context());
        EXPECT_EQ(text->fields().fontsize, row.after);
        EXPECT_EQ(box->fields().fontsize, 16); // only text objects take steps
        // The command reports a change only when the size moved, and only then does something wait
        // in the history.
        EXPECT_EQ(changed, row.before != row.after);
        EXPECT_EQ(f.pending(), changed ? QStringLiteral("改变字体大小") : QString());
    }
}

TEST(EditCommands, FontMaximumFillsThePrintableArea)
{
    Fixture f;
    CDrawObj* text = f.add({500, 500, 3000, 1000}, kKindText);
    text->fields().value = QStringLiteral("12");
    EXPECT_TRUE(FontCommands::maximum(f.commands.context()));
    // The top-left corner stays and the size becomes the printable area: 500 + 20800 = 21300 and
    // 500 + 9600 = 10100.
    EXPECT_EQ(text->position(), (LogicalRect{500, 500, 21300, 10100}));
    EXPECT_GT(text->fields().fontsize, 40);
    EXPECT_FALSE(FontCommands::maximum(f.commands.context())); // already at its largest
}

TEST(EditCommands, RotationTurnsTheBoxAndRecordsTheAngle)
{
    Fixture f;
    CDrawObj* box = f.add({1000, 1000, 3000, 1500});
    CDrawObj* text = f.add({0, 0, 100, 100}, kKindText);
    text->fields().value = QStringLiteral("ROTATE");
    // The suggested size is measured before the turn. After 90 degrees the text takes it with
    // width and height swapped.
    const QSize suggested = text->suggestedSize(&f.view);
    ASSERT_FALSE(suggested.isEmpty());
    f.commands.run(Id::kRotate90);
    // The 2000 x 500 box turns about its top-left corner into 500 x 2000.
    EXPECT_EQ(box->position(), (LogicalRect{1000, 1000, 1500, 3000}));
    EXPECT_EQ(text->position(), (LogicalRect{0, 0, suggested.height(), suggested.width()}));
    EXPECT_EQ(box->fields().degree, 90);
    EXPECT_EQ(f.pending(), QStringLiteral("旋转90度"));
    f.commands.run(Id::kRotate180);
    // 90 and then 180 degrees leaves the box with its original width and height.
    EXPECT_EQ(box->position(), (LogicalRect{1000, 1000, 3000, 1500}));
    f.doc.history().reset();
    f.commands.run(Id::kRotate180); // nothing changes, nothing recorded
    EXPECT_EQ(f.pending(), QString());
    f.commands.run(Id::kFlipHorizontal);
    // A horizontal flip stores 2 in flip.
    EXPECT_EQ(box->fields().flip, 2);
    EXPECT_EQ(f.pending(), QStringLiteral("水平翻转"));
}

TEST(EditCommands, SuggestedSizeFitsTextsAndTablesAndKeepsShapes)
{
    Fixture f;
    CDrawObj* box = f.add({1000, 1000, 3000, 1500});
    CDrawObj* text = f.add({0, 0, 20000, 9000}, kKindText);
    text->fields().value = QStringLiteral("AB");
    auto* table = new CDrawTable({0, 0, 1000, 1000}, 2, 2);
    f.doc.AddObject(table);
    f.view.selection.add(table);
    const QSize suggested = text->suggestedSize(&f.view);
    // AutoSize leaves plain shapes alone, shrinks the text to its suggested size at its top-left,
    // and stretches the table over the printable area.
    f.commands.run(Id::kAutoSize);
    EXPECT_EQ(box->position(), (LogicalRect{1000, 1000, 3000, 1500}));
    EXPECT_EQ(text->position(), (LogicalRect{0, 0, suggested.width(), suggested.height()}));
    EXPECT_EQ(table->position(), (LogicalRect{0, 0, 20800, 9600}));
    // Two columns share the 20800 width, so each is 10400 wide.
    EXPECT_EQ(*table->columnWidth(1), 10400);
}

TEST(EditCommands, CopyPasteTwiceGivesTwoCopiesAtTheSameOffset)
{
    Fixture f;
    CDrawObj* box = f.add({1000, 1000, 3000, 2000});
    auto* poly = new CDrawPoly;
    poly->addPoint({0, 0}, nullptr);
    poly->addPoint({1000, 500}, nullptr);
    poly->recalcBounds(nullptr);
    f.doc.AddObject(poly);
    f.view.selection.add(poly);
    // Paste is disabled while nothing has been copied.
    EXPECT_FALSE(f.commands.enabled(Id::kPaste));
    f.commands.run(Id::kCopy);
    const QString copied = f.commands.clipboard();
    ASSERT_TRUE(f.commands.run(Id::kPaste));
    ASSERT_TRUE(f.commands.run(Id::kPaste));
    EXPECT_EQ(f.commands.clipboard(), copied);
    const auto& objects = f.doc.objectList();
    // Order after two pastes: box, poly, then two copies of each pair, so the copies sit at
    // indices 2..5.
    ASSERT_EQ(objects.size(), 6u);
    QStringList guids;
    for (size_t i : {2u, 4u}) {
        // Both pastes land 2000 right and down from the copied objects, not from the previous
        // paste, and the poly's points move with them.
        EXPECT_EQ(objects[i]->position(), box->position().translated(2000, 2000));
        const auto* copy = dynamic_cast<const CDrawPoly*>(objects[i + 1]);
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->points(), (std::vector<QPoint>{{2000, 2000}, {3000, 2500}}));
        guids << objects[i]->fields().guid << copy->fields().guid;
    }
    guids << box->fields().guid << poly->fields().guid;
    guids.removeDuplicates();
    // Every copy gets its own guid: six objects, six distinct guids.
    EXPECT_EQ(guids.size(), 6);
    // After a paste only the objects just pasted are selected.
    EXPECT_EQ(f.view.selection.objects(), (std::vector<CDrawObj*>{objects[4], objects[5]}));
    EXPECT_EQ(f.pending(), QStringLiteral("粘贴"));

    // Undo takes the second paste back.
    f.settle();
    f.commands.run(Id::kPaste);
    f.settle();
    // The third paste added two more objects, and undoing it brings the count back to 6.
    ASSERT_TRUE(f.commands.run(Id::kUndo));
    EXPECT_EQ(f.doc.objectList().size(), 6u);
}

TEST(EditCommands, PasteOfAnythingButCopiedObjectsDoesNothing)
{
    // Plain text, JSON in shapes that do not hold copied objects, truncated JSON, and very deep
    // nesting are all refused.
    const QStringList texts = {
        QStringLiteral("hello"),
        QStringLiteral("{\"define\": 3, \"alignment\": 0, \"shape\": 2, \"penStyle\": 0}"),
        QStringLiteral("{\"define\": [{\"shape\": 4, \"alignment\": 0, \"penStyle\": 0}, 7]}"),
        QStringLiteral("[\"define\", \"alignment\", \"shape\", \"penStyle\"]"),
        QStringLiteral("{\"define\": [ {\"alignment\": 0, \"shape\": 4, \"penStyle\": 0"),
        // Nested deeper than any label is: refused, not a crash.
        QStringLiteral("{\"alignment\": 0, \"shape\": 4, \"penStyle\": 0, \"define\": ") + QString(5000, QLatin1Char('['))
            + QString(5000, QLatin1Char(']')) + QLatin1Char('}'),
    };
    for (const QString& text : texts) {
        SCOPED_TRACE(text.left(80).toStdString());
        Fixture f;
        CDrawObj* box = f.add({0, 0, 100, 100});
        f.commands.setClipboard(text);
        // A refused paste adds nothing, keeps the selection, and records no change.
        EXPECT_FALSE(f.commands.paste());
        EXPECT_EQ(f.doc.objectList().size(), 1u);
        EXPECT_EQ(f.view.selection.single(), box);
        EXPECT_EQ(f.pending(), QString());
    }
}

TEST(EditCommands, DeleteRefusesLockedObjectsAsAWhole)
{
    Fixture f;
    f.add({0, 0, 100, 100});
    CDrawObj* locked = f.add({0, 0, 200, 200});
    locked->fields().locked = true;
    // This only fails if the command reported success and also removed an object.
    EXPECT_FALSE(f.commands.run(Id::kDelete) && f.doc.objectList().size() < 2);
    EXPECT_EQ(f.doc.objectList().size(), 2u);
    // The whole delete is refused once with a single message, so the unlocked object stays too.
    EXPECT_EQ(f.ui.messages(), QStringList{QStringLiteral("锁定的对象禁止删除。")});

    f.view.selection.remove(locked);
    // With the locked object out of the selection, the cut removes the rest.
    f.commands.run(Id::kCut);
    EXPECT_EQ(f.doc.objectList(), std::vector<CDrawObj*>{locked});
    EXPECT_TRUE(f.view.selection.isEmpty());
    EXPECT_EQ(f.pending(), QStringLiteral("删除对象"));
    // The cut filled the clipboard, so paste is enabled. Copy is disabled because the selection is
    // now empty.
    EXPECT_TRUE(f.commands.enabled(Id::kPaste));
    EXPECT_FALSE(f.commands.enabled(Id::kCopy));
}

TEST(EditCommands, LayersMoveTheHeadOfTheSelection)
{
    struct Row {
        int line;
        int id;
        int head;
        std::vector<int> order; // where each object stood before the command, listed in the new order
    };
    // The end of objectList is the top layer: kToTop with head 0 gives {1, 2, 0}. LayerDown on the
    // bottom object and LayerUp on the top one keep the order.
    const std::vector<Row> rows = {
        {__LINE__, Id::kToTop, 0, {1, 2, 0}},   {__LINE__, Id::kToBottom, 2, {2, 0, 1}},
        {__LINE__, Id::kLayerUp, 0, {1, 0, 2}}, {__LINE__, Id::kLayerDown, 2, {0, 2, 1}},
        {__LINE__, Id::kLayerDown, 0, {0, 1, 2}}, {__LINE__, Id::kLayerUp, 2, {0, 1, 2}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        Fixture f;
        std::vector<CDrawObj*> objects;
        for (int i = 0; i < 3; ++i)
            objects.push_back(f.add({0, 0, 100, 100}, kKindRectangle, false));
        // Only the head is selected, so exactly one object moves.
        f.view.selection.add(objects[size_t(row.head)]);
        f.doc.SetModified(false);
        f.commands.run(row.id);
        std::vector<CDrawObj*> expected;
        for (int i : row.order)
            expected.push_back(objects[size_t(i)]);
        EXPECT_EQ(f.doc.objectList(), expected);
        EXPECT_TRUE(f.doc.IsModified());
    }
}

TEST(EditCommands, MirrorCopyLiesBelowTurnedAndLinked)
{
    Fixture f;
    CDrawObj* source = f.add({1000, 1000, 11000, 5000}, kKindText);
    source->fields().value = QStringLiteral("A1");
    ASSERT_TRUE(f.commands.run(Id::kMirror));
    ASSERT_EQ(f.doc.objectList().size(), 2u);
    CDrawObj* copy = f.doc.objectList().back();
    // The copy sits directly below its source: same width, with its top at the source's bottom,
    // 5000, and the same height, 4000.
    EXPECT_EQ(copy->position(), (LogicalRect{1000, 5000, 11000, 9000}));
    EXPECT_EQ(copy->fields().degree, 180);
    // Source and copy are linked both ways.
    EXPECT_EQ(source->findMirrorTarget(), copy);
    EXPECT_EQ(copy->findMirrorSource(), source);
    EXPECT_EQ(f.pending(), QStringLiteral("粘贴"));
    f.view.selection.setOnly(f.add({0, 0, 100, 100}));
    EXPECT_FALSE(f.commands.enabled(Id::kMirror)); // only texts and barcodes
}

TEST(EditCommands, TableCommandsNeedOneTable)
{
    Fixture f;
    auto* table = new CDrawTable({0, 0, 3000, 3000}, 3, 3);
    f.doc.AddObject(table);
    f.view.selection.add(table);
    // Merge and split stay disabled until a cell range is chosen.
    EXPECT_FALSE(f.commands.enabled(Id::kMerge));
    EXPECT_FALSE(f.commands.enabled(Id::kSplit));
    table->setCellRange({0, 0, 1, 1});
    ASSERT_TRUE(f.commands.run(Id::kMerge));
    EXPECT_TRUE(table->cellAt(0, 0)->MergedOther);
    EXPECT_EQ(f.pending(), QStringLiteral("合并单元格"));
    table->setCellRange({1, 1, 1, 1});
    // Cell (1, 1) lies inside the merged block, so split becomes enabled.
    EXPECT_TRUE(f.commands.enabled(Id::kSplit)); // covered by the merge
    f.commands.run(Id::kRowAfter);
    EXPECT_EQ(table->rowCount(), 4);
    EXPECT_EQ(f.pending(), QStringLiteral("插入一行"));

    table->setCellRange({0, 0, 3, 0});
    // The range covers all four rows. The table keeps one row and the host records a single
    // message.
    f.commands.run(Id::kDeleteRows);
    EXPECT_EQ(table->rowCount(), 1);
    EXPECT_EQ(f.ui.messages(), QStringList{QStringLiteral("表格至少需要一行")});

    f.view.selection.add(f.add({0, 0, 100, 100}));
    // With a second object selected, table commands refuse and the column count stays 3.
    EXPECT_FALSE(f.commands.run(Id::kColumnAfter));
    EXPECT_EQ(table->columnCount(), 3);
}

TEST(EditCommands, PropertyPopUpCancelledRestoresTheLabel)
{
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        Fixture f;
        CDrawObj* box = f.add({0, 0, 1000, 1000});
        // A page that changes the label before it answers.
        f.ui.answerQuestionsWith<PropertyDialogQuestion>([&](const PropertyDialogQuestion&) {
            // The page edits with the history off: nothing is requested.
            f.doc.objectList().front()->moveTo({5000, 0, 6000, 1000}, nullptr);
            // While the pop-up is open the history is off, so recordChange leaves nothing pending.
            f.doc.recordChange(QStringLiteral("位置改变"));
            EXPECT_FALSE(f.doc.history().pending());
            return PropertyDialogAnswer{ok};
        });
        EXPECT_EQ(f.commands.run(Id::kProperties), true);
        ASSERT_EQ(f.doc.objectList().size(), 1u);
        // The test reads the object from the document, not box, because after a cancel the object
        // in place may be a different one.
        CDrawObj* now = f.doc.objectList().front();
        EXPECT_EQ(now->position(), ok ? (LogicalRect{5000, 0, 6000, 1000}) : (LogicalRect{0, 0, 1000, 1000}));
        // The history's current entry is the restore point made before the pop-up opened, whether
        // it was cancelled or accepted.
        EXPECT_EQ(f.doc.history().summary(f.doc.history().index()), QStringLiteral("弹出属性窗口前的还原点"));
        EXPECT_EQ(f.view.selection.single(), now);
        EXPECT_TRUE(f.doc.history().enabled());
        // Only an accepted pop-up leaves a pending property change.
        EXPECT_EQ(f.pending(), ok ? QStringLiteral("属性改变") : QString());
        (void)box;
    }
}

TEST(EditCommands, DialogCommandsTreatAnEmptyAnswerAsCancel)
{
    Fixture f;
    // Cancelled, a table without rows, too many columns, and a table.
    f.ui.answerQuestions<NewTableQuestion>({NewTableAnswer{}, NewTableAnswer{true, 0, 2, 0, 1, QString()},
                                           NewTableAnswer{true, 3, DialogCommands::kMaxTableLines + 1, 0, 1, QString()},
                                           NewTableAnswer{true, 3, 2, 2, 1, QString()}});
    EXPECT_EQ(f.commands.newTable(), nullptr);
    EXPECT_EQ(f.commands.newTable(), nullptr);
    EXPECT_EQ(f.commands.newTable(), nullptr);
    CDrawObj* made = f.commands.newTable();
    ASSERT_TRUE(made);
    const auto* table = static_cast<CDrawTable*>(made);
    EXPECT_EQ(table->rowCount(), 3);
    EXPECT_EQ(table->columnCount(), 2);
    // The new table covers the printable area and is placed at the front of objectList, below
    // everything else.
    EXPECT_EQ(made->position(), (LogicalRect{0, 0, 20800, 9600}));
    EXPECT_EQ(made->fields().penWidth, QPoint(100, 100));
    EXPECT_EQ(f.doc.objectList().front(), made); // bottom layer
    EXPECT_EQ(f.view.selection.single(), made);

    f.ui.answerQuestions<BackgroundQuestion>({BackgroundAnswer{}, BackgroundAnswer{true, QStringLiteral("paper.png")}});
    // A default answer counts as cancel and leaves the background empty.
    EXPECT_FALSE(f.commands.chooseBackground());
    EXPECT_TRUE(f.doc.labelSettings().background.isEmpty());
    EXPECT_TRUE(f.commands.chooseBackground());
    EXPECT_EQ(f.doc.labelSettings().background, QStringLiteral("paper.png"));
}

TEST(LabelTitle, NamesTheProgramAndTheLabelApart)
{
    struct Case {
        int line;
        QString path;
        QString title;
    } const cases[] = {
        {__LINE__, QString(), QStringLiteral("Tessaryn \u2014 新建标签")},
        {__LINE__, QStringLiteral("/home/ana/labels/cables.kql"), QStringLiteral("Tessaryn \u2014 cables.kql")},
        {__LINE__, QStringLiteral("relative/rack 1.kql"), QStringLiteral("Tessaryn \u2014 rack 1.kql")},
    };
    // An empty path gives the new-label title. Otherwise only the file name follows the dash, with
    // the folder dropped and spaces kept.
    for (const Case& c : cases)
        EXPECT_EQ(LabelTitle::forPath(c.path), c.title) << "line " << c.line;
}
