// The data pages' members of the control object on a real label file:
// previewing and importing sources, the record grid, binding a column to a
// new field and stepping through the records in preview.
#include "support/ScriptedUiHost.h"
#include "automation/ControlHost.h"
#include "automation/ICTessarynCtrl.h"
#include "automation/ViewDesignerCommands.h"
#include "document/CTessarynDoc.h"
#include "document/DataRecords.h"
#include "objects/CDrawObj.h"
#include "objects/CDrawRect.h"
#include "objects/KindCode.h"
#include "support/TempRoot.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVariantList>
#include <gtest/gtest.h>

using namespace tessaryn;

namespace {

class DataMembersTest : public ::testing::Test {
protected:
    // Every test body starts with the document's dialogs already switched off, because the fixture
    // is built before the body runs.
    DataMembersTest() { doc.setDialogsEnabled(false); }

    // Writes `bytes` under the test's temporary root and returns the full path. Opening with
    // WriteOnly truncates, so a name written again, such as names.csv in the header cases, holds
    // only the newest bytes.
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = root.path(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // A saved label holding the wires W001..W003 under "线号" and "From".
    void labelWithWires()
    {
        // The first line is the header, so the three lines after it become records 0 to 2.
        labelWith(QStringLiteral("wires"), "线号,From\nW001,X1\nW002,X2\nW003,X3\n", 3);
        // Checks that the control counts the same three records that the import reported.
        EXPECT_EQ(ctl.DataCount(), 3);
    }

    // The label in hand saved as NAME.kql with the records of `csv`.
    void labelWith(const QString& name, const QByteArray& csv, int rows)
    {
        // Saving first gives the label a file; the test of a label without a file shows that such
        // a label takes no rows. ASSERT here returns only from this helper, and the calling test
        // goes on.
        ASSERT_TRUE(doc.SaveLabelAs(root.path(name + QStringLiteral(".kql"))));
        // With "header" set to "auto", the first line is taken as a header, which the check on
        // "header" below confirms. "replace" drops any records the label held before.
        const QVariantMap answer = ctl.ImportDataSource(QVariantMap{
            {QStringLiteral("type"), QStringLiteral("file")},
            {QStringLiteral("file"), writeFile(name + QStringLiteral(".csv"), csv)},
            {QStringLiteral("header"), QStringLiteral("auto")},
            {QStringLiteral("replace"), true}});
        ASSERT_TRUE(answer.value(QStringLiteral("ok")).toBool()) << answer.value(QStringLiteral("error")).toString().toStdString();
        EXPECT_EQ(answer.value(QStringLiteral("rows")).toInt(), rows);
        EXPECT_TRUE(answer.value(QStringLiteral("header")).toBool());
    }

    QJsonObject printDefaults()
    {
        // PrintDefaults returns JSON text. Text that does not parse gives an empty object, so
        // every lookup reads as false or 0. The flag matches the second argument of
        // RememberPrintSettings: after a preview's choice, false still gives 2 copies and true
        // gives 1.
        return QJsonDocument::fromJson(ctl.PrintDefaults(false).toUtf8()).object();
    }

    // The values of one column on a grid page, in page order.
    static QStringList columnOf(const QVariantMap& page, const QString& column)
    {
        // indexOf gives -1 for a column the page lacks, and value(-1) returns an empty string. A
        // wrong name therefore yields one empty value per row and does not crash. For columns
        // {"a","b"} and "b", `at` is 1.
        const int at = int(page.value(QStringLiteral("columns")).toStringList().indexOf(column));
        QStringList values;
        for (const QVariant& row : page.value(QStringLiteral("rows")).toList())
            values << row.toStringList().value(at);
        return values;
    }

    // The default limit of 100 is above every record count these tests make, so a plain page()
    // returns the full total and every row.
    QVariantMap page(int offset = 0, int limit = 100, const QString& search = QString())
    {
        const QVariantMap answer = ctl.DataGridPage(offset, limit, search);
        EXPECT_TRUE(answer.value(QStringLiteral("ok")).toBool()) << answer.value(QStringLiteral("error")).toString().toStdString();
        return answer;
    }

    CDrawObj* boundTo(const QString& column, short kind)
    {
        // Returns the first object whose bound column and kind both match, or nullptr. Callers
        // ASSERT on the result before they use it.
        for (CDrawObj* object : doc.objectList())
            if (object->fields().dbcol == column && object->fields().shape == kind)
                return object;
        return nullptr;
    }

    // Members are built in this order and destroyed in reverse. The designer and ctl take doc, and
    // ctl also takes designer and host, so all three must come before ctl.
    test::TempRoot root;
    test::ScriptedUiHost ui;
    CTessarynDoc doc;
    ViewDesignerCommands designer{doc, nullptr};
    ControlHost host;
    ICTessarynCtrl ctl{doc, designer, host};
};

TEST_F(DataMembersTest, PreviewShowsTheFirstRowsUnderTheirHeaderWithoutImporting)
{
    // The saved label has a file but no records. The last check of this test relies on that to
    // show that previewing imported nothing.
    ASSERT_TRUE(doc.SaveLabelAs(root.path(QStringLiteral("empty.kql"))));
    const QString xlsx = QStringLiteral(TESSARYN_TEST_DATA "/import/sheets.xlsx");
    // The names come in workbook order, and a sheet named Empty is still listed.
    EXPECT_EQ(ctl.DataSheetNames(xlsx), (QStringList{QStringLiteral("Wires"), QStringLiteral("Second"), QStringLiteral("Empty")}));

    // The source is given here as JSON text and below as a map, so both forms are accepted. A
    // limit of 1 returns one row, while "total" still counts all three records.
    QVariantMap preview = ctl.PreviewDataSource(
        QStringLiteral(R"({"type":"file","file":"%1","sheet":"Wires","header":"auto"})").arg(xlsx), 1);
    ASSERT_TRUE(preview.value(QStringLiteral("ok")).toBool()) << preview.value(QStringLiteral("error")).toString().toStdString();
    EXPECT_TRUE(preview.value(QStringLiteral("header")).toBool());
    // Only the first three columns are compared, so any further columns of the sheet do not
    // matter.
    EXPECT_EQ(preview.value(QStringLiteral("columns")).toStringList().mid(0, 3),
              (QStringList{QStringLiteral("线号"), QStringLiteral("Length"), QStringLiteral("Made")}));
    EXPECT_EQ(preview.value(QStringLiteral("total")).toInt(), 3);
    const QVariantList rows = preview.value(QStringLiteral("rows")).toList();
    ASSERT_EQ(rows.size(), 1);
    // Cells come back as text: the number shows as "1.50" and the date as a date string.
    EXPECT_EQ(rows.front().toStringList().mid(0, 3),
              (QStringList{QStringLiteral("W001"), QStringLiteral("1.50"), QStringLiteral("2024-03-15")}));

    // Told the first row is data, the columns get letters and the row shows.
    preview = ctl.PreviewDataSource(QVariantMap{{QStringLiteral("type"), QStringLiteral("file")},
                                                {QStringLiteral("file"), xlsx},
                                                {QStringLiteral("sheet"), QStringLiteral("Second")},
                                                {QStringLiteral("header"), false}},
                                    10);
    // With the header off, the columns are named by letter, and the total counts every row of the
    // sheet, the first row included.
    EXPECT_EQ(preview.value(QStringLiteral("columns")).toStringList(), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_EQ(preview.value(QStringLiteral("total")).toInt(), 2);

    // Nothing went into the label.
    EXPECT_EQ(page().value(QStringLiteral("total")).toInt(), 0);
}

// What the preview shows over each column is the name the import gives it.
TEST_F(DataMembersTest, PreviewNamesTheColumnsAsTheImportDoes)
{
    // The label needs a file before each import below can replace its records.
    ASSERT_TRUE(doc.SaveLabelAs(root.path(QStringLiteral("names.kql"))));
    // `line` holds __LINE__, so SCOPED_TRACE names the failing case.
    struct Row {
        int line;
        QByteArray header;
        QStringList names;
    };
    // Each case traces one naming rule. A name repeated in another case gets a suffix ("name"
    // becomes "name_2"). A blank header takes its column's letter (B). Spaces are trimmed and
    // inner runs collapse. The letter B collides with the first B, and b collides again (b_3). A
    // header equal to the grid's id column mirovel_id is renamed.
    const Row rows[] = {
        {__LINE__, "Name,name", {QStringLiteral("Name"), QStringLiteral("name_2")}},
        {__LINE__, "Wire,,Length", {QStringLiteral("Wire"), QStringLiteral("B"), QStringLiteral("Length")}},
        {__LINE__, " Wire ,  Cross   section ", {QStringLiteral("Wire"), QStringLiteral("Cross section")}},
        {__LINE__, "B,,b", {QStringLiteral("B"), QStringLiteral("B_2"), QStringLiteral("b_3")}},
        {__LINE__, "mirovel_id,x", {QStringLiteral("mirovel_id_2"), QStringLiteral("x")}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        // names.csv is rewritten in every case with one data row under the header. "replace" makes
        // each import drop the table of the case before it.
        const QVariantMap source{{QStringLiteral("type"), QStringLiteral("file")},
                                 {QStringLiteral("file"), writeFile(QStringLiteral("names.csv"), row.header + "\n1\n")},
                                 {QStringLiteral("header"), true},
                                 {QStringLiteral("replace"), true}};
        // The preview runs before the import, so the names it shows cannot come from an earlier
        // import of the same file.
        const QVariantMap preview = ctl.PreviewDataSource(source, 1);
        ASSERT_TRUE(preview.value(QStringLiteral("ok")).toBool()) << preview.value(QStringLiteral("error")).toString().toStdString();
        const QVariantMap imported = ctl.ImportDataSource(source);
        ASSERT_TRUE(imported.value(QStringLiteral("ok")).toBool()) << imported.value(QStringLiteral("error")).toString().toStdString();
        EXPECT_EQ(imported.value(QStringLiteral("columns")).toStringList(), row.names);
        EXPECT_EQ(preview.value(QStringLiteral("columns")).toStringList(), row.names);
    }
}

TEST_F(DataMembersTest, ABadSourceIsRefusedWithItsMessageAndTheRecordsStay)
{
    // The three wires are imported first, so every refused source has records it must leave alone.
    labelWithWires();
    // Kept so each case can show that a refused source leaves the stored definition unchanged.
    const QString define = ctl.DataSourceDefine();
    struct Row {
        int line;
        QVariant source;
    };
    // The cases are text that is not JSON, an unknown type, a .xlsx name over plain text, a CSV
    // with an unclosed quote, and a missing file. The last two ask for replace, so they would wipe
    // the records if they were taken.
    const Row rows[] = {
        {__LINE__, QStringLiteral("not json")},
        {__LINE__, QStringLiteral(R"({"type":"ftp","file":"x"})")},
        {__LINE__, QVariantMap{{QStringLiteral("type"), QStringLiteral("file")},
                               {QStringLiteral("file"), writeFile(QStringLiteral("fake.xlsx"), "just,some\ntext\n")}}},
        {__LINE__, QVariantMap{{QStringLiteral("type"), QStringLiteral("file")},
                               {QStringLiteral("file"), writeFile(QStringLiteral("open.csv"), "a,\"b\nc,d\n")},
                               {QStringLiteral("replace"), true}}},
        {__LINE__, QVariantMap{{QStringLiteral("type"), QStringLiteral("file")},
                               {QStringLiteral("file"), root.path(QStringLiteral("missing.csv"))},
                               {QStringLiteral("replace"), true}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        // The preview must refuse the same source. A limit of 5 is more than enough for any row
        // count.
        const QVariantMap preview = ctl.PreviewDataSource(row.source, 5);
        EXPECT_FALSE(preview.value(QStringLiteral("ok")).toBool());
        const QVariantMap answer = ctl.ImportDataSource(row.source);
        EXPECT_FALSE(answer.value(QStringLiteral("ok")).toBool());
        EXPECT_FALSE(answer.value(QStringLiteral("error")).toString().isEmpty());
        // After each refusal, the records read back unchanged, in their original order.
        EXPECT_EQ(columnOf(page(), QStringLiteral("线号")),
                  (QStringList{QStringLiteral("W001"), QStringLiteral("W002"), QStringLiteral("W003")}));
        EXPECT_EQ(ctl.DataSourceDefine(), define);
    }
}

TEST_F(DataMembersTest, GridEditsReachTheLabelFile)
{
    labelWithWires();
    // A limit of 2 returns two rows, but "total" still reports all three records.
    QVariantMap first = page(0, 2);
    EXPECT_EQ(first.value(QStringLiteral("total")).toInt(), 3);
    ASSERT_EQ(first.value(QStringLiteral("rows")).toList().size(), 2);
    // mirovel_id is the grid's own row id. Every edit, delete and selection below addresses rows
    // by it.
    const QStringList ids = columnOf(first, QStringLiteral("mirovel_id"));

    // ids[0] is the first row of the unsorted page, so page(0, 1) reads the value just written.
    EXPECT_TRUE(ctl.DataGridSetValue(ids[0], QStringLiteral("From"), QStringLiteral("Y9")).value(QStringLiteral("ok")).toBool());
    EXPECT_EQ(columnOf(page(0, 1), QStringLiteral("From")), QStringList{QStringLiteral("Y9")});
    // A column the table lacks is refused with a message, nothing written.
    const QVariantMap refused = ctl.DataGridSetValue(ids[0], QStringLiteral("From\" = 1; --"), QStringLiteral("x"));
    // The odd name holds a quote and further text after "From". It matches no column, so the call
    // fails with an error.
    EXPECT_FALSE(refused.value(QStringLiteral("ok")).toBool());
    EXPECT_FALSE(refused.value(QStringLiteral("error")).toString().isEmpty());

    // With a search, "total" counts only the matching rows: one of the three.
    EXPECT_EQ(page(0, 100, QStringLiteral("W002")).value(QStringLiteral("total")).toInt(), 1);

    // The answer lists the ids of the new rows, and the delete below uses them to restore the
    // count of 3.
    const QVariantMap added = ctl.DataGridAddRows(2);
    ASSERT_TRUE(added.value(QStringLiteral("ok")).toBool());
    EXPECT_EQ(added.value(QStringLiteral("ids")).toStringList().size(), 2);
    EXPECT_EQ(page().value(QStringLiteral("total")).toInt(), 5);
    // A count of zero is refused.
    EXPECT_FALSE(ctl.DataGridAddRows(0).value(QStringLiteral("ok")).toBool());
    EXPECT_TRUE(ctl.DataGridDeleteRows(added.value(QStringLiteral("ids")).toStringList()).value(QStringLiteral("ok")).toBool());
    EXPECT_EQ(page().value(QStringLiteral("total")).toInt(), 3);

    // Clearing every selection first makes the count of "1" below depend only on the one id that
    // is set.
    EXPECT_TRUE(ctl.DataGridSelectAll(false).value(QStringLiteral("ok")).toBool());
    EXPECT_TRUE(ctl.DataGridSetSelected({ids[1]}, true).value(QStringLiteral("ok")).toBool());
    EXPECT_EQ(columnOf(page(), QStringLiteral("mirovel_selected")).count(QStringLiteral("1")), 1);

    // The true flag gives descending order: W003 first.
    EXPECT_TRUE(ctl.DataGridSetOrder(QStringLiteral("线号"), true).value(QStringLiteral("ok")).toBool());
    EXPECT_EQ(columnOf(page(), QStringLiteral("线号")),
              (QStringList{QStringLiteral("W003"), QStringLiteral("W002"), QStringLiteral("W001")}));

    // The column keeps its name "Tube", while its label changes. After the move, DataGridColumns
    // lists it second, at index 1, with both the name and the label.
    EXPECT_TRUE(ctl.DataGridAddColumn(QStringLiteral("Tube")).value(QStringLiteral("ok")).toBool());
    EXPECT_TRUE(ctl.DataGridSetColumnLabel(QStringLiteral("Tube"), QStringLiteral("套管")).value(QStringLiteral("ok")).toBool());
    EXPECT_TRUE(ctl.DataGridMoveColumn(QStringLiteral("Tube"), 1).value(QStringLiteral("ok")).toBool());
    const QVariantList columns = ctl.DataGridColumns().value(QStringLiteral("columns")).toList();
    ASSERT_GT(columns.size(), 1);
    EXPECT_EQ(columns[1].toMap().value(QStringLiteral("name")).toString(), QStringLiteral("Tube"));
    EXPECT_EQ(columns[1].toMap().value(QStringLiteral("label")).toString(), QStringLiteral("套管"));

    // Four serials from the second of three rows on: two rows are added.
    const QVariantMap serials = ctl.DataGridFillSequence(
        QStringLiteral("Tube"), {{QStringLiteral("prefix"), QStringLiteral("T-")}, {QStringLiteral("first"), QStringLiteral("8")},
                                 {QStringLiteral("count"), 4}, {QStringLiteral("startRow"), 1}});
    ASSERT_TRUE(serials.value(QStringLiteral("ok")).toBool()) << serials.value(QStringLiteral("error")).toString().toStdString();
    EXPECT_EQ(serials.value(QStringLiteral("values")).toStringList(),
              (QStringList{QStringLiteral("T-8"), QStringLiteral("T-9"), QStringLiteral("T-10"), QStringLiteral("T-11")}));
    // startRow 1 counts from 0. Rows 1 and 2 take T-8 and T-9, and rows 3 and 4 are new for T-10
    // and T-11, so the total becomes 3 + 2 = 5.
    EXPECT_EQ(page().value(QStringLiteral("total")).toInt(), 5);
    // A count of zero is refused, even with no prefix or first value given.
    EXPECT_FALSE(ctl.DataGridFillSequence(QStringLiteral("Tube"), {{QStringLiteral("count"), 0}}).value(QStringLiteral("ok")).toBool());
}

// A label without a file shows no records (an empty grid, the pane's view
// of a new label) and says why it cannot take any.
TEST_F(DataMembersTest, AGridWithoutLabelFileIsEmptyAndSaysWhyItTakesNoRows)
{
    // The label was never saved. Reading a page still succeeds with total 0, and only adding rows
    // is refused.
    const QVariantMap answer = ctl.DataGridPage(0, 10, QString());
    EXPECT_TRUE(answer.value(QStringLiteral("ok")).toBool());
    EXPECT_EQ(answer.value(QStringLiteral("total")).toInt(), 0);
    EXPECT_TRUE(answer.value(QStringLiteral("rows")).toList().isEmpty());
    const QVariantMap added = ctl.DataGridAddRows(1);
    EXPECT_FALSE(added.value(QStringLiteral("ok")).toBool());
    EXPECT_FALSE(added.value(QStringLiteral("error")).toString().isEmpty());
}

TEST_F(DataMembersTest, BoundFieldsShowTheRecordSteppedTo)
{
    labelWithWires();
    // Each call adds one object bound to the named column: a text for "线号" and a barcode for
    // "From".
    ctl.AddDBBindToLabel(QStringLiteral("线号"));
    ctl.AddDBBarcodeToLabel(QStringLiteral("From"));
    CDrawObj* text = boundTo(QStringLiteral("线号"), kKindText);
    CDrawObj* barcode = boundTo(QStringLiteral("From"), kKindBarcode);
    ASSERT_TRUE(text);
    ASSERT_TRUE(barcode);
    // Only the last added object, the barcode, is left selected.
    EXPECT_EQ(designer.selection(), std::vector<CDrawObj*>{barcode});

    // Stepping from design mode switches to the preview first: the last
    // record is found once the records are loaded.
    ASSERT_TRUE(ctl.DesignMode());
    // The index counts from 0, so the last of three records is 2.
    EXPECT_EQ(ctl.PreviewLastRecord(), 2);
    ctl.setDesignMode(true);
    // It gives 1, not 2. Next on the last record stays there, as the table below shows, so index 2
    // did not survive the return to design mode.
    EXPECT_EQ(ctl.PreviewNextRecord(), 1);
    EXPECT_FALSE(ctl.DesignMode());
    EXPECT_EQ(ctl.DataCount(), 3);
    // resolvedValue reads the bound column of the record at the given index: record 1 holds W002
    // and X2.
    EXPECT_EQ(text->resolvedValue(ctl.CurrentPreviewDataIndex(), false), QStringLiteral("W002"));
    EXPECT_EQ(barcode->resolvedValue(ctl.CurrentPreviewDataIndex(), false), QStringLiteral("X2"));
    // The text carries the position counted from one and the total, so index 1 shows as 2 / 3.
    EXPECT_EQ(ctl.PreviewRecordText(), QStringLiteral("记录 2 / 3"));

    struct Row {
        int line;
        // Each step is a member returning the index it lands on. The loop checks that this value
        // and CurrentPreviewDataIndex agree.
        int (ICTessarynCtrl::*step)();
        int expected;
    };
    // The steps start from index 1, where the previous checks left the preview.
    const Row rows[] = {
        {__LINE__, &ICTessarynCtrl::PreviewLastRecord, 2},
        {__LINE__, &ICTessarynCtrl::PreviewNextRecord, 2}, // stays on the last
        {__LINE__, &ICTessarynCtrl::PreviewPreviousRecord, 1},
        {__LINE__, &ICTessarynCtrl::PreviewFirstRecord, 0},
        {__LINE__, &ICTessarynCtrl::PreviewPreviousRecord, 0}, // stays on the first
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        EXPECT_EQ((ctl.*row.step)(), row.expected);
        EXPECT_EQ(ctl.CurrentPreviewDataIndex(), row.expected);
    }

    // An edit made in preview shows at once.
    const QStringList ids = columnOf(page(), QStringLiteral("mirovel_id"));
    ASSERT_TRUE(ctl.DataGridSetValue(ids[0], QStringLiteral("线号"), QStringLiteral("W100")).value(QStringLiteral("ok")).toBool());
    EXPECT_EQ(text->resolvedValue(ctl.CurrentPreviewDataIndex(), false), QStringLiteral("W100"));
}

// What the window shows about records is read from the label in hand: a
// new or opened label never shows the records, the record shown or the
// print choice of the label before, whether the view designs or previews.
TEST_F(DataMembersTest, AnotherLabelShowsOnlyItsOwnRecords)
{
    labelWithWires();
    ctl.AddDBBindToLabel(QStringLiteral("线号"));
    CDrawObj* wire = boundTo(QStringLiteral("线号"), kKindText);
    ASSERT_TRUE(wire);
    // Saved again after binding, so reopening wires.kql later brings back the three records.
    ASSERT_TRUE(doc.SaveLabelAs(root.path(QStringLiteral("wires.kql"))));
    EXPECT_EQ(ctl.PreviewLastRecord(), 2);

    // A print of the selected records only reads those into memory: the
    // label still has all of its records.
    ASSERT_TRUE(ctl.DataGridSelectAll(false).value(QStringLiteral("ok")).toBool());
    // With no record selected, the count and the stepper still cover all three records, so Next
    // stays on index 2.
    LoadDataRecords(doc, true);
    EXPECT_EQ(ctl.DataCount(), 3);
    EXPECT_EQ(ctl.PreviewNextRecord(), 2);

    // A new label, still previewing: nothing of the wires.
    ui.clear();
    // The view is still previewing here, so the checks below show the state a new label has while
    // previewing.
    doc.NewLabel();
    EXPECT_EQ(ctl.DataCount(), 0);
    EXPECT_EQ(ctl.CurrentPreviewDataIndex(), 0);
    EXPECT_EQ(ctl.PreviewRecordText(), QStringLiteral("没有数据"));
    // value(size - 1) on an empty list gives an empty string, so a missing status text fails this
    // check rather than crashing.
    EXPECT_EQ(ui.statusTexts().value(ui.statusTexts().size() - 1), QStringLiteral("没有数据"));
    // On failure, every page call is listed, one per line.
    EXPECT_TRUE(ui.pageCalls().contains(QStringLiteral(":callback_LabelReplaced()"))) << ui.pageCalls().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(ctl.DataGridPage(0, 10, QString()).value(QStringLiteral("total")).toInt(), 0);
    // The new label has no records, so its print defaults fall back to printing the design.
    EXPECT_TRUE(printDefaults().value(QStringLiteral("PrintDesignMode")).toBool());

    // Another label with two records of its own, opened while previewing:
    // its first record shows at once and the stepper walks its records.
    auto* cable = new CDrawRect({1000, 1000, 20000, 4000}, kKindText);
    cable->fields().textType = 4;
    cable->fields().dbcol = QStringLiteral("Cable");
    doc.AddObject(cable);
    labelWith(QStringLiteral("cables"), "Cable\nC-1\nC-2\n", 2);
    // Saved again after the import, so the file holds the label as the import left it.
    ASSERT_TRUE(doc.SaveLabelAs(root.path(QStringLiteral("cables.kql"))));
    ctl.setDesignMode(true);
    // wires.kql is opened in design mode and then previewed. Its last record, index 2, shows that
    // it still has its three records.
    ASSERT_TRUE(doc.OpenLabel(root.path(QStringLiteral("wires.kql"))));
    ctl.setDesignMode(false);
    EXPECT_EQ(ctl.PreviewLastRecord(), 2);
    // Opening the cables label while previewing keeps the preview. The index starts at 0, not at
    // the wires label's 2.
    ASSERT_TRUE(doc.OpenLabel(root.path(QStringLiteral("cables.kql"))));
    ASSERT_FALSE(ctl.DesignMode());
    EXPECT_EQ(ctl.DataCount(), 2);
    EXPECT_EQ(ctl.CurrentPreviewDataIndex(), 0);
    EXPECT_EQ(ctl.PreviewRecordText(), QStringLiteral("记录 1 / 2"));
    // Only the cables text is present; the wires text did not carry over.
    ASSERT_EQ(doc.objectList().size(), 1u);
    EXPECT_EQ(doc.objectList().front()->resolvedValue(ctl.CurrentPreviewDataIndex(), false), QStringLiteral("C-1"));
    EXPECT_EQ(ctl.PreviewNextRecord(), 1);
    EXPECT_EQ(doc.objectList().front()->resolvedValue(ctl.CurrentPreviewDataIndex(), false), QStringLiteral("C-2"));
    EXPECT_EQ(ctl.DataGridPage(0, 10, QString()).value(QStringLiteral("total")).toInt(), 2);
}

// What to print starts from the label in hand (its records, or its design
// when it has none) and keeps the person's choice for that label only; how
// the printer handles the tape is kept for every label.
TEST_F(DataMembersTest, WhatToPrintBelongsToTheLabelAndTheCutToThePerson)
{
    // True when the defaults say to print the design rather than the records.
    const auto design = [&] { return printDefaults().value(QStringLiteral("PrintDesignMode")).toBool(); };
    EXPECT_TRUE(design());
    labelWithWires();
    // After the import the label has records, so its default is to print them.
    EXPECT_FALSE(design());
    ASSERT_TRUE(ctl.RememberPrintSettings(QStringLiteral("{\"copycount\":2,\"AutoCut\":true,\"HFlip\":false,"
                                                         "\"PrintDesignMode\":true,\"onlySelectedData\":false}"),
                                          false));
    // The remembered choice overrides the default for this label, and copycount 2 is kept with it.
    EXPECT_TRUE(design());
    EXPECT_EQ(printDefaults().value(QStringLiteral("copycount")).toInt(), 2);
    // Text that is not JSON is refused, and the earlier settings stay.
    EXPECT_FALSE(ctl.RememberPrintSettings(QStringLiteral("not settings"), false));

    // Reopened, the label prints its records again; a new label without
    // records prints its design, and a preview's choice sets no copies.
    ASSERT_TRUE(doc.OpenLabel(root.path(QStringLiteral("wires.kql"))));
    // Reopening restores the default of printing records, but AutoCut stays true from the earlier
    // choice.
    EXPECT_FALSE(design());
    EXPECT_TRUE(printDefaults().value(QStringLiteral("AutoCut")).toBool());
    ASSERT_TRUE(ctl.RememberPrintSettings(QStringLiteral("{\"copycount\":1,\"AutoCut\":false,\"HFlip\":true,"
                                                         "\"PrintDesignMode\":false,\"onlySelectedData\":true}"),
                                          true));
    const QJsonObject chosen = printDefaults();
    EXPECT_TRUE(chosen.value(QStringLiteral("onlySelectedData")).toBool());
    EXPECT_TRUE(chosen.value(QStringLiteral("HFlip")).toBool());
    // A choice remembered for the preview changes onlySelectedData and HFlip here, but leaves
    // copycount at 2. Only PrintDefaults(true) reports the preview's 1 copy.
    EXPECT_EQ(chosen.value(QStringLiteral("copycount")).toInt(), 2);
    EXPECT_EQ(QJsonDocument::fromJson(ctl.PrintDefaults(true).toUtf8()).object().value(QStringLiteral("copycount")).toInt(), 1);
    doc.NewLabel();
    // A new label drops the reopened label's onlySelectedData and prints its design.
    EXPECT_TRUE(design());
    EXPECT_FALSE(printDefaults().value(QStringLiteral("onlySelectedData")).toBool());
}

} // namespace
