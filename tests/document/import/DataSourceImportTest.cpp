/*
 * Tests DataSourceImport, which reads a JSON data source definition (type, file, header, replace
 * and an optional sheet), imports that source into a document, and lists the sheets or tables a
 * source offers. With an unsaved document, a successful run saves the label under cache/tempsave,
 * keeps the definition, points the datafile setting at the label's base name plus ".json", and
 * leaves the document modified. Each bad source must fail with a fixed message and leave the
 * definition, the datafile setting and the records as they were. SqliteGuard's time limit is
 * shortened for the slow-view case and put back afterwards.
 */
#include "document/DataRecords.h"
#include "document/import/DataSourceImport.h"
#include "platform/SqliteGuard.h"
#include "ImportFixture.h"
#include "ZipFixture.h"

#include <QFileInfo>

using namespace tessaryn;
using namespace tessaryn::test;

namespace {

using DataSourceImportTest = ImportFixture;

// Builds the file definition each test uses, with header and replace both set.
Json::Value fileSource(const QString& path)
{
    Json::Value define(Json::objectValue);
    define["type"] = "file";
    define["file"] = path.toStdString();
    define["header"] = true;
    define["replace"] = true;
    return define;
}

TEST_F(DataSourceImportTest, UnsavedLabelGetsAFileAndKeepsTheSource)
{
    const QString csv = writeFile(QStringLiteral("wires.csv"), "Wire\nW1\nW2\n");
    CTessarynDoc unsaved;
    unsaved.setDialogsEnabled(false);
    ImportSummary summary;
    QString error;
    ASSERT_TRUE(DataSourceImport::run(unsaved, fileSource(csv), &summary, &error)) << error.toStdString();
    EXPECT_EQ(summary.rows, 2);
    const QString path = unsaved.PathName();
    EXPECT_TRUE(QFileInfo(path).absolutePath().endsWith(QStringLiteral("cache/tempsave"))) << path.toStdString();
    EXPECT_EQ(unsaved.dataSourceDefine(), fileSource(csv));
    EXPECT_EQ(unsaved.settings().datafile, QFileInfo(path).completeBaseName() + QStringLiteral(".json"));
    EXPECT_TRUE(unsaved.IsModified());
    ASSERT_TRUE(LoadDataRecords(unsaved, false));
    EXPECT_EQ(RecordValue(unsaved, 1, QStringLiteral("Wire")), QStringLiteral("W2"));
}

// Elements nested `depth` deep, as a part of a few kilobytes once
// compressed can hold millions of them.
QByteArray nested(const QByteArray& name, int depth)
{
    // For example nested("x", 2) gives "<x><x></x></x>".
    return ("<" + name + ">").repeated(depth) + ("</" + name + ">").repeated(depth);
}

// Builds the smallest workbook the reader follows: sheet S is linked through rId1 to s.xml, whose
// row starts with a cell referring to shared string 0. The given sheet bytes follow that cell, so
// the deep nesting can sit either in the sheet or in the shared string.
QString nestedWorkbook(const QString& path, const QByteArray& sheet, const QByteArray& sharedString)
{
    writeZip(path, {{QStringLiteral("xl/workbook.xml"),
                     "<workbook xmlns:r=\"r\"><sheets><sheet name=\"S\" r:id=\"rId1\"/></sheets></workbook>"},
                    {QStringLiteral("xl/_rels/workbook.xml.rels"),
                     "<Relationships><Relationship Id=\"rId1\" Target=\"s.xml\"/></Relationships>"},
                    {QStringLiteral("xl/sharedStrings.xml"), "<sst><si><t>" + sharedString + "</t></si></sst>"},
                    {QStringLiteral("xl/s.xml"), "<worksheet><sheetData><row><c t=\"s\"><v>0</v></c>" + sheet
                                                     + "</row></sheetData></worksheet>"}});
    return path;
}

TEST_F(DataSourceImportTest, FailuresChangeNothing)
{
    const Json::Value before = doc.dataSourceDefine();
    Json::Value unknown(Json::objectValue);
    unknown["type"] = "ftp";
    const QString unbalanced = writeFile(QStringLiteral("bad.csv"), "a\n\"b\n");
    const QString repeated = root.path(QStringLiteral("repeated.ods"));
    // Repeated cells in this file expand past the 256 MB total while it is read.
    writeRepeatedCellOds(repeated, 1024 * 1024, 512, 19000);
    // One cell of 8 MB: refused while the file is read.
    const QString oneCell = writeFile(QStringLiteral("one-cell.csv"), QByteArray(8 * 1024 * 1024, 'x'));
    const QString nestedSheet =
        nestedWorkbook(root.path(QStringLiteral("nested-sheet.xlsx")), nested("x", 100000), "text");
    const QString nestedText =
        nestedWorkbook(root.path(QStringLiteral("nested-text.xlsx")), QByteArray(), nested("r", 100000));
    const QString nestedOds = root.path(QStringLiteral("nested.ods"));
    writeZip(nestedOds,
             {{QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.spreadsheet"},
              {QStringLiteral("content.xml"),
               "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
               "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
               "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><table:table table:name=\"S\">"
               "<table:table-row><table:table-cell><text:p>"
                   + nested("text:span", 100000)
                   + "</text:p></table:table-cell></table:table-row></table:table></office:document-content>"}});
    // A view that takes longer than a statement may.
    const QString slow = root.path(QStringLiteral("slow.db"));
    {
        LabelDatabase db;
        ASSERT_TRUE(db.Open(slow));
        // Counting up to four billion through a recursive query takes far longer than the 300 ms
        // limit set below.
        ASSERT_TRUE(db.Execute(QStringLiteral(
            "create view counted as with recursive n(i) as (select 1 union all select i + 1 from n "
            "where i < 4000000000) select count(*) as c from n")));
    }
    Json::Value slowView = fileSource(slow);
    slowView["sheet"] = "counted";
    const std::chrono::milliseconds limit = SqliteGuard::timeLimit();
    // The previous limit is saved so it can be restored after the loop; the cases use EXPECT, so
    // the restore always runs.
    SqliteGuard::setTimeLimit(std::chrono::milliseconds(300));
    struct Case {
        int line;
        Json::Value define;
        const char* message;
    };
    const Case cases[] = {
        {__LINE__, Json::Value("text"), "数据源定义格式错误"},
        {__LINE__, unknown, "数据源定义格式错误"},
        {__LINE__, fileSource(unbalanced), "第 2 行的引号没有结束"},
        {__LINE__, fileSource(repeated), "数据总量超过上限 256 MB"},
        {__LINE__, fileSource(oneCell), "单元格内容超过上限 1048576 个字符"},
        {__LINE__, fileSource(nestedSheet), "表格中的元素嵌套超过 256 层，无法导入"},
        {__LINE__, fileSource(nestedText), "表格中的元素嵌套超过 256 层，无法导入"},
        {__LINE__, fileSource(nestedOds), "表格中的元素嵌套超过 256 层，无法导入"},
        {__LINE__, slowView, "读取数据源用时过长，已停止，没有导入任何数据"},
    };
    for (const Case& c : cases) {
        QString error;
        EXPECT_FALSE(DataSourceImport::run(doc, c.define, nullptr, &error)) << "line " << c.line;
        EXPECT_EQ(error, QString::fromUtf8(c.message)) << "line " << c.line;
        EXPECT_EQ(doc.dataSourceDefine(), before) << "line " << c.line;
        // The fixture document has no datafile, so any failure that set one would show here.
        EXPECT_TRUE(doc.settings().datafile.isEmpty()) << "line " << c.line;
        EXPECT_EQ(query(QStringLiteral("select count(*) from mirovel_data")), QStringList{QStringLiteral("0")})
            << "line " << c.line;
    }
    SqliteGuard::setTimeLimit(limit);
}

TEST_F(DataSourceImportTest, SheetAndTableNamesForTheSourcePage)
{
    EXPECT_EQ(DataSourceImport::sheetNames(QStringLiteral(TESSARYN_TEST_DATA "/import/sheets.ods")),
              (QStringList{QStringLiteral("Wires"), QStringLiteral("Second"), QStringLiteral("Empty")}));
    // A label's records are one table: nothing to choose.
    EXPECT_TRUE(DataSourceImport::sheetNames(label).isEmpty());
    const QString database = root.path(QStringLiteral("parts.db"));
    {
        LabelDatabase db;
        ASSERT_TRUE(db.Open(database));
        ASSERT_TRUE(db.Execute(QStringLiteral("create table parts (x text)")));
    }
    EXPECT_TRUE(DataSourceImport::sheetNames(database).contains(QStringLiteral("parts")));
}

} // namespace
