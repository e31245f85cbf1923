/*
 * Tests reading spreadsheets into ImportedTable rows. A parameterised suite runs the same checks
 * on an .xlsx and an .ods saved from one source: through ImportSource::readFile, by sheet name,
 * and through ZipEntryReader over parts held in memory. Further tests build workbooks by hand to
 * check sheet order, content that does not match the extension, cell kinds the saved files lack,
 * and size bounds. The bounds cover an archive that unpacks too large and small files whose
 * repeats or views would produce more than the total limit. Each refusal is expected as no table
 * and an exact message in the error string.
 */
#include "document/import/ImportSource.h"
#include "document/import/OdsReader.h"
#include "document/import/XlsxReader.h"
#include "document/import/ZipEntryReader.h"
#include "ImportFixture.h"
#include "ZipFixture.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <quazip.h>
#include <quazipfile.h>

using namespace tessaryn;

namespace {

// sheets.xlsx and sheets.ods were saved by LibreOffice Calc from sheets.fods:
// a sheet "Wires" with number, date, time and percent formats, blank rows
// and a two-line cell, a sheet "Second" and a sheet "Empty".
const QString kXlsx = QStringLiteral(TESSARYN_TEST_DATA "/import/sheets.xlsx");
// kXlsx and kOds serve the tests that are not parameterised. file() builds the same two paths from
// the parameter.
const QString kOds = QStringLiteral(TESSARYN_TEST_DATA "/import/sheets.ods");

// Turns UTF-8 literals into a QStringList, so expected rows with non-ASCII text can be written as
// they appear.
QStringList row(std::initializer_list<const char*> cells)
{
    QStringList list;
    for (const char* cell : cells)
        list << QString::fromUtf8(cell);
    return list;
}

// The parameter is the file kind: "xlsx" or "ods".
class SpreadsheetReaderTest : public ::testing::TestWithParam<std::string> {
protected:
    static QString file()
    {
        // Calls GetParam, so it only works inside a test body of this suite.
        return QStringLiteral(TESSARYN_TEST_DATA "/import/sheets.") + QString::fromStdString(GetParam());
    }
};

TEST_P(SpreadsheetReaderTest, FirstSheetAsShown)
{
    QString error;
    // An empty sheet name selects the first sheet, Wires. The cells come back as the sheet shows
    // them. For example "1.50", "25%" and "14:30" keep their formatting, and "00042" and "007"
    // keep their leading zeros.
    const std::optional<ImportedTable> table = ImportSource::readFile(file(), QString(), &error);
    ASSERT_TRUE(table) << error.toStdString();
    const std::vector<QStringList> expected = {
        row({"线号", "Length", "Made", "Price", "Share", "Time", "Part", "Code"}),
        row({"W001", "1.50", "2024-03-15", "1,234.50", "25%", "14:30", "00042", "6901234567892"}),
        row({"电源 L1", "12.00", "1999-12-31", "-7.00", "100%", "08:05", "two\nlines", "007"}),
        // Blank rows are left out, and so are blank cells at the end of a row.
        row({"W003", "", "", "0.5"}),
    };
    EXPECT_EQ(table->rows, expected);
    // No row is taken as column names. The header row "线号 …" is the first data row.
    EXPECT_TRUE(table->names.isEmpty());
}

TEST_P(SpreadsheetReaderTest, ChosenSheetByName)
{
    QString error;
    // A name in another case still finds the sheet.
    const std::optional<ImportedTable> table = ImportSource::readFile(file(), QStringLiteral("second"), &error);
    ASSERT_TRUE(table) << error.toStdString();
    EXPECT_EQ(table->rows, (std::vector<QStringList>{row({"name", "qty"}), row({"bolt", "3"})}));

    const std::optional<ImportedTable> empty = ImportSource::readFile(file(), QStringLiteral("Empty"), &error);
    ASSERT_TRUE(empty) << error.toStdString();
    // An existing empty sheet gives a table with zero rows. A missing sheet gives no table at all.
    EXPECT_TRUE(empty->rows.empty());

    EXPECT_FALSE(ImportSource::readFile(file(), QStringLiteral("Missing"), &error));
    // The refusal lists every sheet the workbook has, in workbook order, as the choices.
    EXPECT_EQ(error, QStringLiteral("工作簿中没有名为“Missing”的工作表，可选：Wires、Second、Empty"));
}

// The parts of a workbook handed over unpacked read exactly as the archive.
TEST_P(SpreadsheetReaderTest, PartsFromMemoryReadAsTheArchive)
{
    // Unpacks every archive entry with QuaZip into a map from entry name to bytes. This is what
    // ZipEntryReader is given.
    QHash<QString, QByteArray> parts;
    {
        QuaZip zip(file());
        ASSERT_TRUE(zip.open(QuaZip::mdUnzip));
        for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
            QuaZipFile part(&zip);
            ASSERT_TRUE(part.open(QIODevice::ReadOnly));
            parts.insert(zip.getCurrentFileName(), part.readAll());
        }
    }
    // The three sheet names cover the default sheet, a sheet named in another case, and a missing
    // sheet. The missing one checks that the errors match as well as the rows.
    const bool xlsx = GetParam() == "xlsx";
    for (const QString& sheet : {QString(), QStringLiteral("SECOND"), QStringLiteral("Missing")}) {
        QString fromFile;
        QString fromMemory;
        // A new reader for each round keeps the rounds apart.
        ZipEntryReader memory(parts);
        const std::optional<ImportedTable> expected =
            xlsx ? XlsxReader::read(file(), sheet, &fromFile) : OdsReader::read(file(), sheet, &fromFile);
        const std::optional<ImportedTable> got =
            xlsx ? XlsxReader::read(memory, sheet, &fromMemory) : OdsReader::read(memory, sheet, &fromMemory);
        // Both reads must succeed or both fail. The rows are compared only when the file read
        // produced a table.
        ASSERT_EQ(bool(got), bool(expected)) << sheet.toStdString();
        if (expected) {
            EXPECT_EQ(got->rows, expected->rows) << sheet.toStdString();
        }
        // The error strings must agree too. On success both stay as they were, empty.
        EXPECT_EQ(fromMemory, fromFile) << sheet.toStdString();
    }
    // A part that is not there is a damaged file, as in an archive.
    ZipEntryReader memory(parts);
    QString error;
    // Asking for a name that is not in the map fails, with the same damaged-file message an
    // archive gives.
    EXPECT_FALSE(memory.read(QStringLiteral("missing.xml"), &error));
    EXPECT_EQ(error, QStringLiteral("文件已损坏，无法读取其中的 missing.xml"));
}

// The name generator makes each instance's name end in "xlsx" or "ods", taken straight from the
// parameter.
INSTANTIATE_TEST_SUITE_P(XlsxAndOds, SpreadsheetReaderTest, ::testing::Values("xlsx", "ods"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

TEST(SpreadsheetNamesTest, SheetNamesInWorkbookOrder)
{
    // The expected order is the order in the workbook, not alphabetical: Wires, Second, Empty.
    const QStringList names{QStringLiteral("Wires"), QStringLiteral("Second"), QStringLiteral("Empty")};
    EXPECT_EQ(XlsxReader::sheetNames(kXlsx), names);
    EXPECT_EQ(OdsReader::sheetNames(kOds), names);
}

// A file whose content is not what its name says gets a message, not rows.
TEST(SpreadsheetNamesTest, ContentUnlikeTheName)
{
    QTemporaryDir dir;
    // Copies a fixture under a new name in the temporary folder, so only the extension differs
    // from the content.
    const auto copy = [&dir](const QString& from, const QString& name) {
        const QString to = dir.filePath(name);
        QFile::copy(from, to);
        return to;
    };
    QFile text(dir.filePath(QStringLiteral("text.xlsx")));
    text.open(QIODevice::WriteOnly);
    text.write("a,b\n1,2\n");
    text.close();
    struct Case {
        int line;
        QString path;
        const char* message;
    };
    // The extension chooses the reader, and its message names the format the extension promised.
    // An .ods renamed .xlsx fails as an Excel workbook. A zip renamed .csv fails as not text. A
    // zip renamed .db fails as not SQLite.
    const Case cases[] = {
        {__LINE__, text.fileName(), "文件不是有效的 Excel 工作簿(.xlsx)"},
        {__LINE__, copy(kOds, QStringLiteral("ods.xlsx")), "文件不是有效的 Excel 工作簿(.xlsx)"},
        {__LINE__, copy(kXlsx, QStringLiteral("xlsx.ods")), "文件不是有效的 OpenDocument 电子表格(.ods)"},
        {__LINE__, copy(kXlsx, QStringLiteral("xlsx.csv")), "文件不是文本文件"},
        {__LINE__, copy(kXlsx, QStringLiteral("xlsx.db")), "文件不是有效的 SQLite 数据库"},
    };
    for (const Case& c : cases) {
        QString error;
        EXPECT_FALSE(ImportSource::readFile(c.path, QString(), &error)) << "line " << c.line;
        EXPECT_EQ(error, QString::fromUtf8(c.message)) << "line " << c.line;
    }
    // Without a telling name the content decides.
    QString error;
    // With no extension at all, the ods content is recognised and read. The 4 rows are those of
    // its first sheet.
    const std::optional<ImportedTable> sniffed = ImportSource::readFile(copy(kOds, QStringLiteral("data")), QString(), &error);
    ASSERT_TRUE(sniffed) << error.toStdString();
    EXPECT_EQ(sniffed->rows.size(), 4u);
}

// Cell kinds a spreadsheet program may write that the saved fixtures do not
// show: inline and rich strings, booleans, formula results, error values,
// cells without references, phonetic guides and the 1904 date system.
TEST(SpreadsheetNamesTest, OtherCellKinds)
{
    QTemporaryDir dir;
    // Builds a minimal xlsx. The workbook sets date1904 and lists one sheet K. Shared string 0 is
    // rich text with a phonetic run. Style index 1 uses built-in number format 14, a date. The
    // sheet holds one row made of the given cells.
    const auto workbook = [&dir](const QString& name, const QByteArray& sheet) {
        const QString path = dir.filePath(name);
        QuaZip zip(path);
        zip.open(QuaZip::mdCreate);
        const auto add = [&zip](const char* part, const QByteArray& bytes) {
            QuaZipFile file(&zip);
            file.open(QIODevice::WriteOnly, QuaZipNewInfo(QString::fromLatin1(part)));
            file.write(bytes);
            file.close();
        };
        add("xl/workbook.xml", "<workbook xmlns:r=\"r\"><workbookPr date1904=\"1\"/><sheets>"
                               "<sheet name=\"K\" r:id=\"rId7\"/></sheets></workbook>");
        // The target starts with '/', so it is resolved from the package root, not relative to
        // xl/.
        add("xl/_rels/workbook.xml.rels",
            "<Relationships><Relationship Id=\"rId7\" Target=\"/xl/worksheets/k.xml\"/></Relationships>");
        add("xl/sharedStrings.xml", "<sst><si><r><t>rich </t></r><r><t>text</t></r><rPh><t>guide</t></rPh></si></sst>");
        add("xl/styles.xml", "<styleSheet><cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/></cellXfs></styleSheet>");
        add("xl/worksheets/k.xml", "<worksheet><sheetData><row>" + sheet + "</row></sheetData></worksheet>");
        zip.close();
        return path;
    };
    QString error;
    // Expected values, cell by cell. The inline string joins its text and run into "inline".
    // Shared string 0 joins its runs into "rich text" and drops the rPh guide. Boolean 1 gives
    // "TRUE". The formula gives its cached "inline!". The error stays as text. Serial 0 in style 1
    // gives 1904/1/1. The cell marked J1 lands in column 10, so columns 7 to 9 stay empty.
    const std::optional<ImportedTable> table =
        ImportSource::readFile(workbook(QStringLiteral("kinds.xlsx"),
                                        "<c t=\"inlineStr\"><is><t>in</t><r><t>line</t></r></is></c>"
                                        "<c t=\"s\"><v>0</v></c>"
                                        "<c t=\"b\"><v>1</v></c>"
                                        "<c t=\"str\"><f>A1&amp;\"!\"</f><v>inline!</v></c>"
                                        "<c t=\"e\"><v>#DIV/0!</v></c>"
                                        "<c s=\"1\"><v>0</v></c>"
                                        "<c r=\"J1\"><v>2.5</v></c>"),
                               QString(), &error);
    ASSERT_TRUE(table) << error.toStdString();
    EXPECT_EQ(table->rows, (std::vector<QStringList>{
                               row({"inline", "rich text", "TRUE", "inline!", "#DIV/0!", "1904/1/1", "", "", "", "2.5"})}));

    // Damage and sizes beyond the bounds give a message and no rows.
    struct Case {
        int line;
        QByteArray cells;
        const char* message;
    };
    // The failing cases, in order. Shared index 7 does not exist, since only index 0 does. The XML
    // is cut off. XFD1 is column 16384, above the 1024-column bound. The 10 MiB inline text is
    // above the 1048576-character cell bound.
    const Case cases[] = {
        {__LINE__, "<c t=\"s\"><v>7</v></c>", "文件不是有效的 Excel 工作簿(.xlsx)"},
        {__LINE__, "<c t=\"str\"><v>open", "文件不是有效的 Excel 工作簿(.xlsx)"},
        {__LINE__, "<c r=\"XFD1\"><v>1</v></c>", "数据列数超过上限 1024"},
        {__LINE__, "<c t=\"inlineStr\"><is><t>" + QByteArray(10 * 1024 * 1024, 'x') + "</t></is></c>",
         "单元格内容超过上限 1048576 个字符"},
    };
    for (const Case& c : cases) {
        // Each case gets its own file, named by its line. The same error string is reused, so each
        // failing read must set its own message.
        EXPECT_FALSE(ImportSource::readFile(workbook(QStringLiteral("bad%1.xlsx").arg(c.line), c.cells), QString(),
                                            &error))
            << "line " << c.line;
        EXPECT_EQ(error, QString::fromUtf8(c.message)) << "line " << c.line;
    }
}

// A small archive whose sheet unpacks to more than any import reads.
TEST(SpreadsheetNamesTest, ZipBombIsRefused)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bomb.xlsx"));
    {
        QuaZip zip(path);
        ASSERT_TRUE(zip.open(QuaZip::mdCreate));
        const auto add = [&zip](const char* name, const QByteArray& bytes, int repeat) {
            QuaZipFile part(&zip);
            // Deflate at level 1. Runs of spaces still shrink to far less than their size.
            ASSERT_TRUE(part.open(QIODevice::WriteOnly, QuaZipNewInfo(QString::fromLatin1(name)), nullptr, 0,
                                  Z_DEFLATED, 1));
            for (int i = 0; i < repeat; ++i)
                part.write(bytes);
            part.close();
        };
        add("xl/workbook.xml",
            "<workbook xmlns:r=\"r\"><sheets><sheet name=\"S\" r:id=\"rId1\"/></sheets></workbook>", 1);
        add("xl/_rels/workbook.xml.rels",
            "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>", 1);
        // 300 writes of 1 MiB of spaces make 300 MiB once unpacked.
        add("xl/worksheets/sheet1.xml", QByteArray(1024 * 1024, ' '), 300);
        zip.close();
    }
    // The archive itself stays under 2 MiB, so the refusal must come from the unpacked size.
    ASSERT_LT(QFile(path).size(), 2 * 1024 * 1024);
    QString error;
    EXPECT_FALSE(ImportSource::readFile(path, QString(), &error));
    EXPECT_EQ(error, QStringLiteral("文件解压后太大，无法导入"));
}

// Files of a few kilobytes that stand for far more text than any import
// writes: one large cell repeated over the sheet, one large shared string in
// many cells, a database view that makes its rows. They are refused while
// they are read.
TEST(SpreadsheetNamesTest, RepeatedTextPastTheBoundIsRefused)
{
    QTemporaryDir dir;
    const QString ods = dir.filePath(QStringLiteral("repeated.ods"));
    // A 1 MiB cell across 512 columns makes a single row stand for 512 MiB, already past 256 MB.
    // The row then repeats 19000 times.
    test::writeRepeatedCellOds(ods, 1024 * 1024, 512, 19000);
    const QString xlsx = dir.filePath(QStringLiteral("shared.xlsx"));
    QByteArray cells;
    // 300 references to the one 1 MiB shared string make about 300 MiB of cell text.
    for (int i = 0; i < 300; ++i)
        cells += "<c t=\"s\"><v>0</v></c>";
    test::writeZip(xlsx, {{QStringLiteral("xl/workbook.xml"),
                           "<workbook xmlns:r=\"r\"><sheets><sheet name=\"S\" r:id=\"rId1\"/></sheets></workbook>"},
                          {QStringLiteral("xl/_rels/workbook.xml.rels"),
                           "<Relationships><Relationship Id=\"rId1\" Target=\"s.xml\"/></Relationships>"},
                          {QStringLiteral("xl/sharedStrings.xml"),
                           "<sst><si><t>" + QByteArray(1024 * 1024, 'x') + "</t></si></sst>"},
                          {QStringLiteral("xl/s.xml"), "<worksheet><sheetData><row>" + cells + "</row></sheetData></worksheet>"}});
    // 300 rows of a little over 1 MB each as UTF-8 (three bytes a character).
    const QString database = dir.filePath(QStringLiteral("view.db"));
    {
        LabelDatabase db;
        ASSERT_TRUE(db.Open(database));
        // hex(zeroblob(174763)) is 349526 zeros. Each becomes '数', which takes 3 bytes, giving
        // 1048578 bytes per row. Over 300 rows that is about 300 MB.
        ASSERT_TRUE(db.Execute(QStringLiteral(
            "create view big as with recursive n(i) as (select 1 union all select i + 1 from n where i < 300) "
            "select replace(hex(zeroblob(174763)), '0', '数') as a from n")));
    }
    struct Case {
        int line;
        QString path;
        QString sheet;
    };
    const Case cases[] = {
        {__LINE__, ods, QString()},
        {__LINE__, xlsx, QString()},
        {__LINE__, database, QStringLiteral("big")},
    };
    for (const Case& c : cases) {
        // Every source file is under 64 KiB, so the refusal comes from the data read, not from the
        // file's size.
        EXPECT_LT(QFileInfo(c.path).size(), 64 * 1024) << "line " << c.line;
        QString error;
        // For the database the sheet argument names the view to read.
        EXPECT_FALSE(ImportSource::readFile(c.path, c.sheet, &error)) << "line " << c.line;
        EXPECT_EQ(error, QStringLiteral("数据总量超过上限 256 MB")) << "line " << c.line;
    }

    // Repeats within the bound are read in full.
    const QString small = dir.filePath(QStringLiteral("small.ods"));
    // 1000 characters, 4 columns and 3 rows make 12000 characters, well within the bound. Each
    // repeat is expanded into its own cell.
    test::writeRepeatedCellOds(small, 1000, 4, 3);
    QString error;
    const std::optional<ImportedTable> table = ImportSource::readFile(small, QString(), &error);
    ASSERT_TRUE(table) << error.toStdString();
    EXPECT_EQ(table->rows, std::vector<QStringList>(3, QStringList(4, QString(1000, u'x'))));
}

} // namespace
