/*
 * Tests DataGrid, which pages, orders, searches and edits a label's imported records and rewrites
 * the column description stored in the label's metadata config. Each test starts from the three
 * records SetUp imports, drives a DataGrid built on the label path, and checks the results through
 * returned pages, the stored config, raw queries and the document preview that LoadDataRecords
 * fills. An order set on the grid is stored in the dataOrderBy config, so later pages and the
 * preview both follow it. The last test also binds a barcode object to a column through BoundText.
 */
#include "document/import/DataGrid.h"
#include "document/import/DataImporter.h"
#include "document/BoundText.h"
#include "document/DataRecords.h"
#include "objects/CDrawObj.h"
#include "objects/KindCode.h"
#include "ImportFixture.h"

using namespace tessaryn;
using namespace tessaryn::test;

namespace {

// Every test starts with three records inserted as W3, W1, W2, so ordering by Wire visibly differs
// from insertion order. The notes "100%" and "a_b" hold the LIKE wildcard characters that the
// search cases need.
class DataGridTest : public ImportFixture {
protected:
    void SetUp() override
    {
        ImportFixture::SetUp();
        ImportedTable table;
        table.rows = {{QStringLiteral("Wire"), QStringLiteral("Note")},
                      {QStringLiteral("W3"), QStringLiteral("100%")},
                      {QStringLiteral("W1"), QStringLiteral("a_b")},
                      {QStringLiteral("W2"), QStringLiteral("plain")}};
        // With the header mode Present, the first row becomes the column names Wire and Note and
        // only three records remain. The second flag is the replace option. Because this is an
        // ASSERT, a failed import stops the test before it reaches its body.
        ASSERT_TRUE(DataImporter::importInto(label, table, {HeaderMode::Present, true}, nullptr, nullptr));
    }

    // One column of a page, in page order.
    static QStringList column(const DataGrid::Page& page, const QString& name)
    {
        QStringList values;
        // If the name is not a column, indexOf gives -1 and row.value(-1) yields empty strings, so
        // a mistyped name returns a list of empties rather than failing.
        const qsizetype index = page.columns.indexOf(name);
        for (const QStringList& row : page.rows)
            values << row.value(index);
        return values;
    }

    QStringList ids()
    {
        // Reads the ids in the grid's current order; a page of 100 holds every row these tests
        // create.
        return column(*DataGrid(label).page(0, 100), QStringLiteral("mirovel_id"));
    }
};

TEST_F(DataGridTest, PagesFollowTheStoredOrderAndSearch)
{
    DataGrid grid(label);
    // Ordering by Wire with the false flag gives W1, W2, W3.
    ASSERT_TRUE(grid.setOrder(QStringLiteral("Wire"), false)) << grid.lastError().toStdString();
    // page(1, 2) skips the first row and returns two, W2 and W3, while total still counts all
    // three records.
    std::optional<DataGrid::Page> page = grid.page(1, 2);
    ASSERT_TRUE(page) << grid.lastError().toStdString();
    EXPECT_EQ(page->total, 3);
    // The id and selection columns come before the imported data columns.
    EXPECT_EQ(page->columns.mid(0, 2), (QStringList{QStringLiteral("mirovel_id"), QStringLiteral("mirovel_selected")}));
    EXPECT_EQ(column(*page, QStringLiteral("Wire")), (QStringList{QStringLiteral("W2"), QStringLiteral("W3")}));

    // The preview uses the same order.
    ASSERT_TRUE(LoadDataRecords(doc, false));
    // The preview's first record is W1, the first in Wire order, not W3, which was inserted first.
    EXPECT_EQ(RecordValue(doc, 0, QStringLiteral("Wire")), QStringLiteral("W1"));

    // Search text is text: % and _ match only themselves.
    struct Case {
        int line;
        const char* search;
        QStringList wires;
    };
    // Each case records __LINE__ so a failure names its case. "w2" finding W2 shows the match
    // ignores case. The quoted SQL fragment finds nothing because it is searched for as text.
    const Case cases[] = {
        {__LINE__, "%", {QStringLiteral("W3")}},
        {__LINE__, "_", {QStringLiteral("W1")}},
        {__LINE__, "w2", {QStringLiteral("W2")}},
        {__LINE__, "') or 1=1 --", {}},
    };
    for (const Case& c : cases) {
        page = grid.page(0, 10, QString::fromUtf8(c.search));
        ASSERT_TRUE(page) << "line " << c.line << grid.lastError().toStdString();
        EXPECT_EQ(column(*page, QStringLiteral("Wire")), c.wires) << "line " << c.line;
        // total follows the filtered count, not the table's three rows.
        EXPECT_EQ(page->total, c.wires.size()) << "line " << c.line;
    }

    // An empty column name clears the ordering, and the stored config is emptied with it.
    ASSERT_TRUE(grid.setOrder(QString(), false));
    EXPECT_EQ(config(QStringLiteral("dataOrderBy")), QString());
    // A name carrying a quote and an SQL tail is not a column, so it is refused.
    EXPECT_FALSE(grid.setOrder(QStringLiteral("Wire\" desc; --"), false));
}

TEST_F(DataGridTest, EditRowsAndSelectionMarks)
{
    DataGrid grid(label);
    const QStringList before = ids();
    // Rows are addressed by their mirovel_id value, never by position.
    ASSERT_TRUE(grid.setValue(before[0], QStringLiteral("Note"), QStringLiteral("changed")));
    // Only the table's data columns can be written.
    EXPECT_FALSE(grid.setValue(before[0], QStringLiteral("Missing"), QStringLiteral("x")));
    // The error text is a fixed message followed by the column name.
    EXPECT_EQ(grid.lastError(), QStringLiteral("指定的列不存在 Missing"));
    // mirovel_id is not a data column, so it cannot be written even though it exists in the table.
    EXPECT_FALSE(grid.setValue(before[0], QStringLiteral("mirovel_id"), QStringLiteral("x")));

    // addRows returns the id of each new row, which is what deleteRows below needs.
    const std::optional<QStringList> added = grid.addRows(2);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->size(), 2);
    ASSERT_TRUE(grid.deleteRows({before[1], added->at(0)}));
    // 3 records plus 2 added minus 2 deleted leaves 3.
    EXPECT_EQ(grid.page(0, 100)->total, 3);

    // Clears every mark and then marks one record. Loading the preview with true then yields
    // exactly that record, showing that the flag limits it to selected records.
    ASSERT_TRUE(grid.selectAll(false));
    ASSERT_TRUE(grid.setSelected({before[0]}, true));
    ASSERT_TRUE(LoadDataRecords(doc, true));
    ASSERT_EQ(DataCount(doc), 1);
    EXPECT_EQ(RecordValue(doc, 0, QStringLiteral("Note")), QStringLiteral("changed"));
    ASSERT_TRUE(grid.selectAll(true));
    ASSERT_TRUE(LoadDataRecords(doc, true));
    EXPECT_EQ(DataCount(doc), 3);
}

TEST_F(DataGridTest, ColumnsLabelsAndOrderKeepTheirMembers)
{
    DataGrid grid(label);
    {
        // The page keeps its own members beside the four it reads in order.
        LabelDatabase db;
        ASSERT_TRUE(db.Open(label));
        // A hand-written description with a width member on Wire and Note not editable. The
        // expected result below shows the grid edits rewrite entries while keeping such extra
        // members.
        db.PutConfig(QStringLiteral("metadata"),
                     QStringLiteral("[{\"name\":\"mirovel_selected\",\"label\":\"选择\",\"datatype\":\"boolean\",\"editable\":true},"
                                    "{\"name\":\"Wire\",\"label\":\"Wire\",\"datatype\":\"string\",\"editable\":true,\"width\":80},"
                                    "{\"name\":\"Note\",\"label\":\"Note\",\"datatype\":\"string\",\"editable\":false}]"));
    }
    ASSERT_TRUE(grid.setColumnLabel(QStringLiteral("Wire"), QStringLiteral("线号")));
    // The target index counts the selection entry, so 1 puts Note directly after mirovel_selected.
    ASSERT_TRUE(grid.moveColumn(QStringLiteral("Note"), 1));
    ASSERT_TRUE(grid.addColumn(QStringLiteral("To")));
    // "wire" differs from Wire only in case and is refused, so column names are compared ignoring
    // case.
    EXPECT_FALSE(grid.addColumn(QStringLiteral("wire")));
    // The new To entry gets the defaults: a label equal to its name, the string datatype, and
    // editable.
    EXPECT_EQ(config(QStringLiteral("metadata")),
              QStringLiteral("[{\"name\":\"mirovel_selected\",\"label\":\"选择\",\"datatype\":\"boolean\",\"editable\":true},"
                             "{\"name\":\"Note\",\"label\":\"Note\",\"datatype\":\"string\",\"editable\":false},"
                             "{\"name\":\"Wire\",\"label\":\"线号\",\"datatype\":\"string\",\"editable\":true,\"width\":80},"
                             "{\"name\":\"To\",\"label\":\"To\",\"datatype\":\"string\",\"editable\":true}]"));
    const std::optional<std::vector<DataGrid::Column>> columns = grid.columns();
    ASSERT_TRUE(columns);
    ASSERT_EQ(columns->size(), 4u);
    // Index 1 is Note, whose editable false is read back from the stored description.
    EXPECT_FALSE(columns->at(1).editable);
    // addColumn also adds a real table column; selecting it gives one value for each of the 3
    // records.
    EXPECT_EQ(query(QStringLiteral("select \"To\" from mirovel_data")).size(), 3);
}

TEST_F(DataGridTest, SerialNumbersFillAColumnAndAddRows)
{
    DataGrid grid(label);
    // In Wire order the rows are W1, W2, W3, and startRow 1 starts the run at W2.
    ASSERT_TRUE(grid.setOrder(QStringLiteral("Wire"), false));
    DataGrid::Sequence sequence;
    sequence.prefix = QStringLiteral("W-");
    sequence.first = QStringLiteral("008");
    sequence.step = 2;
    sequence.count = 4;
    sequence.startRow = 1;
    // Starting from "008" with step 2 and count 4 gives 008, 010, 012, 014, keeping the
    // three-digit width. Each value gets the "W-" prefix.
    const std::optional<QStringList> values = grid.fillSequence(QStringLiteral("Note"), sequence);
    ASSERT_TRUE(values) << grid.lastError().toStdString();
    EXPECT_EQ(*values, (QStringList{QStringLiteral("W-008"), QStringLiteral("W-010"), QStringLiteral("W-012"),
                                    QStringLiteral("W-014")}));
    // Rows W2 and W3 take the first two; two rows are added for the rest.
    const std::optional<DataGrid::Page> page = grid.page(0, 10);
    EXPECT_EQ(page->total, 5);
    // In insertion order W3 holds W-010 and W2 holds W-008, W1 keeps its note, and the two added
    // rows have an empty Wire.
    EXPECT_EQ(query(QStringLiteral("select Wire, Note from mirovel_data order by rowid")),
              (QStringList{QStringLiteral("W3|W-010"), QStringLiteral("W1|a_b"), QStringLiteral("W2|W-008"),
                           QStringLiteral("|W-012"), QStringLiteral("|W-014")}));

    sequence.count = 0;
    // A count of 0 is refused.
    EXPECT_FALSE(grid.fillSequence(QStringLiteral("Note"), sequence));
    sequence.count = 1;
    // The selection column cannot take serial numbers.
    EXPECT_FALSE(grid.fillSequence(QStringLiteral("mirovel_selected"), sequence));
}

// The grid's per-column button: a barcode bound to the column, wide enough
// for the longest value's symbol.
TEST_F(DataGridTest, BoundBarcodeForAColumn)
{
    ASSERT_TRUE(LoadDataRecords(doc, false));
    // The barcode is appended as the document's last object, bound to Note by dbcol, with an empty
    // value of its own. Its text is taken from the record, so resolvedValue for record 0 equals
    // that record's Note.
    CDrawObj* barcode = BoundText::AddBoundBarcode(doc, QStringLiteral("Note"));
    ASSERT_NE(barcode, nullptr);
    EXPECT_EQ(doc.objectList().back(), barcode);
    EXPECT_EQ(barcode->fields().shape, kKindBarcode);
    EXPECT_EQ(barcode->fields().barcodetype, QStringLiteral("CODE128"));
    EXPECT_EQ(barcode->fields().textType, 4);
    EXPECT_EQ(barcode->fields().dbcol, QStringLiteral("Note"));
    EXPECT_TRUE(barcode->fields().value.isEmpty());
    EXPECT_GT(barcode->position().width(), 0);
    EXPECT_GT(barcode->position().height(), 0);
    EXPECT_EQ(barcode->resolvedValue(0, false), RecordValue(doc, 0, QStringLiteral("Note")));

    // A longer longest value gives a wider symbol.
    DataGrid grid(label);
    // Takes the id of the first row on page 0 and gives it a note far longer than any other, so
    // the longest value in the column changes before a second barcode is added.
    ASSERT_TRUE(grid.setValue(column(*grid.page(0, 1), QStringLiteral("mirovel_id")).first(), QStringLiteral("Note"),
                              QStringLiteral("a much longer wire description")));
    CDrawObj* wider = BoundText::AddBoundBarcode(doc, QStringLiteral("Note"));
    EXPECT_GT(wider->position().width(), barcode->position().width());
}

} // namespace
