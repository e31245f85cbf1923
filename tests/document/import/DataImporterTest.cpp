/*
 * Tests the path from a table of strings into a label's records. HeaderDetector decides whether a
 * first row names the columns; DataImporter::importInto writes the rows, picks column names,
 * extends the metadata grid description and fills an ImportSummary; ImportSource::readFile turns
 * another label's records or an SQLite table into an ImportedTable. Import options are a header
 * mode plus a replace flag: replace rebuilds the records, while adding matches incoming columns to
 * existing ones by name or by place. Results are checked through the summary, the config, raw
 * queries and the document preview. Triggers make writes fail partway through to show an import is
 * all or nothing.
 */
#include "document/DataRecords.h"
#include "document/DataTable.h"
#include "document/import/DataImporter.h"
#include "document/import/HeaderDetector.h"
#include "document/import/ImportSource.h"
#include "document/import/SqliteTableReader.h"
#include "ImportFixture.h"
#include "platform/Settings.h"
#include "platform/Translator.h"

#include <QDir>
#include <QFile>
#include <memory>

using namespace tessaryn;
using namespace tessaryn::test;

namespace {

// Converts each cell from UTF-8, so the Chinese names in the cases arrive as proper text.
QStringList row(std::initializer_list<const char*> cells)
{
    QStringList list;
    for (const char* cell : cells)
        list << QString::fromUtf8(cell);
    return list;
}

TEST(HeaderDetectorTest, FirstRowIsTakenForAHeaderWhenItLooksLikeOne)
{
    struct Case {
        int line;
        std::vector<QStringList> rows;
        bool header;
    };
    // In these cases a first row counts as a header only when its cells are non-empty and distinct
    // and look unlike the rows below, for example words over numbers or over codes such as W001.
    // The lone row gives nothing to compare and is not taken.
    const Case cases[] = {
        {__LINE__, {row({"qty", "price"}), row({"1", "2.5"}), row({"3", "4"})}, true},
        {__LINE__, {row({"Wire", "From"}), row({"W001", "X1:1"}), row({"W002", "X1:2"})}, true},
        {__LINE__, {row({"线号", "名称"}), row({"W001", "电源线"}), row({"W002", "信号线"})}, true},
        {__LINE__, {row({"W001", "X1:1"}), row({"W002", "X1:2"})}, false},
        {__LINE__, {row({"1", "2"}), row({"3", "4"})}, false},
        {__LINE__, {row({"a", "a"}), row({"1", "2"})}, false}, // names repeat
        {__LINE__, {row({"a", ""}), row({"1", "2"})}, false},  // a name is missing
        {__LINE__, {row({"only"})}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HeaderDetector::looksLikeHeader(c.rows), c.header) << "line " << c.line;
}

using DataImporterTest = ImportFixture;

TEST_F(DataImporterTest, HeaderNamesBecomeColumnsObjectsBindTo)
{
    ImportedTable table;
    // The header has five names, with a reserved name, a repeat and a blank among them. The first
    // data row has five cells; the second has one, so its other columns stay empty.
    table.rows = {row({"线号", "Length", "mirovel_id", "Length", ""}), row({"W001", "1.5", "x", "y", "z"}),
                  row({"W002"})};
    ImportSummary summary;
    QString error;
    // Header Present with replace false adds to the fixture's label, which has no records yet.
    ASSERT_TRUE(DataImporter::importInto(label, table, {HeaderMode::Present, false}, &summary, &error))
        << error.toStdString();
    // Reserved and repeated names get a number, a missing one its letter.
    const QStringList columns{QStringLiteral("线号"), QStringLiteral("Length"), QStringLiteral("mirovel_id_2"),
                              QStringLiteral("Length_2"), QStringLiteral("E")};
    EXPECT_EQ(summary.columns, columns);
    EXPECT_EQ(summary.rows, 2);
    EXPECT_TRUE(summary.header);
    // The selection entry comes first, followed by one entry per column in source order, each
    // labelled with its final name.
    EXPECT_EQ(config(QStringLiteral("metadata")),
              QStringLiteral("[{\"name\":\"mirovel_selected\",\"label\":\"选择\",\"datatype\":\"boolean\",\"editable\":true},"
                             "{\"name\":\"线号\",\"label\":\"线号\",\"datatype\":\"string\",\"editable\":true},"
                             "{\"name\":\"Length\",\"label\":\"Length\",\"datatype\":\"string\",\"editable\":true},"
                             "{\"name\":\"mirovel_id_2\",\"label\":\"mirovel_id_2\",\"datatype\":\"string\",\"editable\":true},"
                             "{\"name\":\"Length_2\",\"label\":\"Length_2\",\"datatype\":\"string\",\"editable\":true},"
                             "{\"name\":\"E\",\"label\":\"E\",\"datatype\":\"string\",\"editable\":true}]"));

    // The preview loads them under those names; imported records are selected.
    ASSERT_TRUE(LoadDataRecords(doc, true));
    ASSERT_EQ(DataCount(doc), 2);
    EXPECT_EQ(RecordValue(doc, 0, QStringLiteral("线号")) + RecordValue(doc, 1, QStringLiteral("线号")),
              QStringLiteral("W001W002"));
    // Only the first row reaches column E, so the two values together read "z".
    EXPECT_EQ(RecordValue(doc, 0, QStringLiteral("E")) + RecordValue(doc, 1, QStringLiteral("E")), QStringLiteral("z"));
    // Every record has its own id.
    EXPECT_EQ(query(QStringLiteral("select count(distinct mirovel_id) from mirovel_data")), QStringList{QStringLiteral("2")});
}

TEST_F(DataImporterTest, HeaderModes)
{
    struct Case {
        int line;
        HeaderMode mode;
        QStringList columns;
        int rows;
    };
    // Detect recognises qty and price as a header. Absent keeps both rows as data and names the
    // columns A and B by letter. Each case replaces, so rows from earlier cases do not carry over.
    const Case cases[] = {
        {__LINE__, HeaderMode::Detect, {QStringLiteral("qty"), QStringLiteral("price")}, 1},
        {__LINE__, HeaderMode::Present, {QStringLiteral("qty"), QStringLiteral("price")}, 1},
        {__LINE__, HeaderMode::Absent, {QStringLiteral("A"), QStringLiteral("B")}, 2},
    };
    for (const Case& c : cases) {
        ImportedTable table;
        table.rows = {row({"qty", "price"}), row({"1", "2"})};
        ImportSummary summary;
        QString error;
        ASSERT_TRUE(DataImporter::importInto(label, table, {c.mode, true}, &summary, &error)) << error.toStdString();
        EXPECT_EQ(summary.columns, c.columns) << "line " << c.line;
        EXPECT_EQ(summary.rows, c.rows) << "line " << c.line;
    }
}

TEST_F(DataImporterTest, AddingToRecordsMatchesColumnsByNameOrPlace)
{
    ImportedTable first;
    first.rows = {row({"Wire", "From"}), row({"W001", "X1"})};
    // Default options take Wire and From as a header here.
    ASSERT_TRUE(DataImporter::importInto(label, first, {}, nullptr, nullptr));

    // Named: "from" finds From whatever its case; "To" is new.
    ImportedTable named;
    named.rows = {row({"To", "from"}), row({"X9", "X2"})};
    ImportSummary summary;
    ASSERT_TRUE(DataImporter::importInto(label, named, {HeaderMode::Present, false}, &summary, nullptr));
    // The summary lists the columns in source order and gives the matched column its stored
    // spelling, From.
    EXPECT_EQ(summary.columns, (QStringList{QStringLiteral("To"), QStringLiteral("From")}));
    EXPECT_EQ(summary.addedColumns, QStringList{QStringLiteral("To")});

    // Unnamed: by place, extra columns added with letters.
    ImportedTable unnamed;
    // Without a header the four cells go to Wire, From and To by place; the fourth has no column
    // yet and is named D after its letter.
    unnamed.rows = {row({"W003", "X3", "X8", "extra"})};
    ASSERT_TRUE(DataImporter::importInto(label, unnamed, {HeaderMode::Absent, false}, &summary, nullptr));
    EXPECT_EQ(summary.columns, (QStringList{QStringLiteral("Wire"), QStringLiteral("From"), QStringLiteral("To"),
                                            QStringLiteral("D")}));

    // Columns a row did not supply stay empty: the first row has no To or D, and the second row
    // has no Wire.
    EXPECT_EQ(query(QStringLiteral("select Wire, \"From\", \"To\", D from mirovel_data order by rowid")),
              (QStringList{QStringLiteral("W001|X1||"), QStringLiteral("|X2|X9|"), QStringLiteral("W003|X3|X8|extra")}));
    // The grid description keeps its entries and gains the new ones.
    EXPECT_TRUE(config(QStringLiteral("metadata"))
                    .endsWith(QStringLiteral("{\"name\":\"To\",\"label\":\"To\",\"datatype\":\"string\",\"editable\":true},"
                                             "{\"name\":\"D\",\"label\":\"D\",\"datatype\":\"string\",\"editable\":true}]")));
}

TEST_F(DataImporterTest, ReplaceDropsAnOrderingThatNoLongerFits)
{
    ImportedTable first;
    first.rows = {row({"Wire", "From"}), row({"W001", "X1"})};
    ASSERT_TRUE(DataImporter::importInto(label, first, {}, nullptr, nullptr));
    {
        LabelDatabase db;
        ASSERT_TRUE(db.Open(label));
        // A stored ordering on Wire; the replacing table has only a Name column, so the ordering
        // can no longer apply and is cleared.
        db.PutConfig(QStringLiteral("dataOrderBy"), QStringLiteral(" Wire desc"));
    }
    ImportedTable second;
    second.rows = {row({"Name"}), row({"n1"}), row({"n2"})};
    ASSERT_TRUE(DataImporter::importInto(label, second, {HeaderMode::Present, true}, nullptr, nullptr));
    EXPECT_EQ(config(QStringLiteral("dataOrderBy")), QString());
    ASSERT_TRUE(LoadDataRecords(doc, false));
    EXPECT_EQ(DataCount(doc), 2);
}

// A failure anywhere leaves the records, the columns, the grid description
// and the label definition as they were.
TEST_F(DataImporterTest, ImportIsAllOrNothing)
{
    ImportedTable first;
    first.rows = {row({"Wire", "From"}), row({"W001", "X1"})};
    ASSERT_TRUE(DataImporter::importInto(label, first, {}, nullptr, nullptr));
    const QStringList rowsBefore = query(QStringLiteral("select * from mirovel_data"));
    const QString metadataBefore = config(QStringLiteral("metadata"));
    const QStringList definitionBefore = query(QStringLiteral("select * from label_define"));
    ASSERT_FALSE(definitionBefore.isEmpty());

    // Checks the records, the grid description and the label definition against the snapshots
    // taken after the first import.
    const auto expectUnchanged = [&](int line) {
        EXPECT_EQ(query(QStringLiteral("select * from mirovel_data")), rowsBefore) << "line " << line;
        EXPECT_EQ(config(QStringLiteral("metadata")), metadataBefore) << "line " << line;
        EXPECT_EQ(query(QStringLiteral("select * from label_define")), definitionBefore) << "line " << line;
    };
    // Opens its own connection to the label file, which closes when the lambda returns, before the
    // import opens the file.
    const auto addTrigger = [this](const char* sql) {
        LabelDatabase db;
        ASSERT_TRUE(db.Open(label));
        ASSERT_TRUE(db.Execute(QString::fromLatin1(sql))) << db.lastError().toStdString();
    };
    ImportedTable next;
    next.rows = {row({"Wire", "New"}), row({"W2", "a"}), row({"W3", "b"}), row({"bad", "c"}), row({"W5", "d"})};
    QString error;

    // Adding: the third row fails after a column was added and two rows went in.
    addTrigger("create trigger refuse_row before insert on mirovel_data "
               "when new.Wire = 'bad' begin select raise(abort, 'refused'); end");
    // The trigger aborts the insert of the third row, after the New column was added and two rows
    // were written.
    EXPECT_FALSE(DataImporter::importInto(label, next, {HeaderMode::Present, false}, nullptr, &error));
    // The message starts with a fixed prefix, so only the prefix is compared.
    EXPECT_TRUE(error.startsWith(QStringLiteral("无法写入标签文件："))) << error.toStdString();
    expectUnchanged(__LINE__);

    // Replacing: the new grid description fails after the table was rebuilt.
    addTrigger("create trigger refuse_grid before insert on mirovel_config "
               "when new.key = 'metadata' begin select raise(abort, 'refused'); end");
    EXPECT_FALSE(DataImporter::importInto(label, next, {HeaderMode::Present, true}, nullptr, &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("无法写入标签文件："))) << error.toStdString();
    expectUnchanged(__LINE__);

    // Bounds are checked before anything is written.
    ImportedTable wide;
    // One row of 10,000 cells exceeds the 1024-column limit.
    wide.rows = {QStringList(10000, QStringLiteral("v"))};
    EXPECT_FALSE(DataImporter::importInto(label, wide, {}, nullptr, &error));
    EXPECT_EQ(error, QStringLiteral("数据列数超过上限 1024"));
    // However the rows came about, their text together is bounded: here one
    // string shared by 300 cells, little memory and 300 MB to write.
    ImportedTable large;
    // QString is implicitly shared, so the 300 cells refer to one buffer of 1,048,576 characters.
    // The total is still measured cell by cell, and 300 such cells exceed the 256 MB limit.
    large.rows.assign(300, QStringList{QString(1024 * 1024, u'x')});
    EXPECT_FALSE(DataImporter::importInto(label, large, {HeaderMode::Absent, false}, nullptr, &error));
    EXPECT_EQ(error, QStringLiteral("数据总量超过上限 256 MB"));
    ImportedTable headerOnly;
    headerOnly.rows = {row({"Wire", "From"})};
    // A header row alone leaves no records, so even a replace is refused and the earlier records
    // stay.
    EXPECT_FALSE(DataImporter::importInto(label, headerOnly, {HeaderMode::Present, true}, nullptr, &error));
    EXPECT_EQ(error, QStringLiteral("数据源中没有数据"));
    EXPECT_EQ(query(QStringLiteral("select * from mirovel_data")), rowsBefore);
}

TEST_F(DataImporterTest, AnotherLabelsRecordsAndAnSqliteTable)
{
    // Another label: its data columns, not its ids or marks.
    const QString other = root.path(QStringLiteral("other.kql"));
    {
        CTessarynDoc source;
        source.setDialogsEnabled(false);
        ASSERT_TRUE(source.SaveLabelAs(other));
        LabelDatabase db;
        ASSERT_TRUE(db.Open(other));
        // Gives the source label two records with their own ids and marks: x1 unselected and x2
        // selected.
        ASSERT_TRUE(db.Execute(QStringLiteral("insert into mirovel_data (mirovel_id, mirovel_selected, A, C) "
                                              "values ('x1', '0', 'a1', 'c1'), ('x2', '1', 'a2', 'c2')")));
    }
    QString error;
    std::optional<ImportedTable> table = ImportSource::readFile(other, QString(), &error);
    ASSERT_TRUE(table) << error.toStdString();
    // Only data columns A to E are read; mirovel_id and mirovel_selected are left out.
    EXPECT_EQ(table->names, (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                                          QStringLiteral("D"), QStringLiteral("E")}));
    ASSERT_TRUE(DataImporter::importInto(label, *table, {}, nullptr, &error)) << error.toStdString();
    // Both records come in selected, even though x1 was unselected in the source.
    EXPECT_EQ(query(QStringLiteral("select A, C, mirovel_selected from mirovel_data order by rowid")),
              (QStringList{QStringLiteral("a1|c1|1"), QStringLiteral("a2|c2|1")}));

    // An SQLite table chosen by name; a name it does not have is refused,
    // however it is written.
    const QString database = root.path(QStringLiteral("parts.db"));
    {
        LabelDatabase db;
        ASSERT_TRUE(db.Open(database));
        ASSERT_TRUE(db.Execute(QStringLiteral("create table \"part list\" (\"no\" integer, name text)")));
        ASSERT_TRUE(db.Execute(QStringLiteral("insert into \"part list\" values (1, 'bolt'), (2, NULL)")));
    }
    // A table whose name holds a space is read by that name, and its NULL comes back as an empty
    // string.
    table = ImportSource::readFile(database, QStringLiteral("part list"), &error);
    ASSERT_TRUE(table) << error.toStdString();
    EXPECT_EQ(table->names, (QStringList{QStringLiteral("no"), QStringLiteral("name")}));
    EXPECT_EQ(table->rows, (std::vector<QStringList>{row({"1", "bolt"}), row({"2", ""})}));
    // A name carrying an SQL tail matches no table, and the refusal message starts with a fixed
    // prefix.
    EXPECT_FALSE(ImportSource::readFile(database, QStringLiteral("mirovel_config; drop table x"), &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("数据库中没有名为"))) << error.toStdString();
}

} // namespace

// The selection column's heading is stored by its key, so a label made in
// the English interface reads "选择" in the Chinese one and the other way round.
TEST_F(DataImporterTest, TheSelectionColumnsHeadingIsStoredByItsKey)
{
    // The program's English rows, in the private root the test runs from.
    QDir().mkpath(root.path(QStringLiteral("html/language")));
    // Copies the English language rows into the test's root, where the translator looks for them.
    ASSERT_TRUE(QFile::copy(QStringLiteral(TESSARYN_SOURCE_DIR "/html/language/english.tsv"),
                            root.path(QStringLiteral("html/language/english.tsv"))));
    SetCachedLanguage(QStringLiteral("English"));
    ClearTranslations();
    // The custom deleter puts the Chinese interface back when the test ends, including when an
    // ASSERT returns early.
    const std::unique_ptr<void, void (*)(void*)> chineseAgain(this, [](void*) {
        SetCachedLanguage(QStringLiteral("Chinese"));
        ClearTranslations();
    });
    ASSERT_EQ(Translate(QStringLiteral("选择")), QStringLiteral("Select")); // the English rows are there
    ImportedTable table;
    table.rows = {row({"线号"}), row({"W001"})};
    ImportSummary summary;
    QString error;
    ASSERT_TRUE(DataImporter::importInto(label, table, {HeaderMode::Present, false}, &summary, &error))
        << error.toStdString();
    // Although the translation gives "Select", the stored heading is the key "选择", so it reads
    // correctly in either interface.
    EXPECT_TRUE(config(QStringLiteral("metadata"))
                    .startsWith(QStringLiteral("[{\"name\":\"mirovel_selected\",\"label\":\"选择\"")))
        << config(QStringLiteral("metadata")).toStdString();
}
