// Importing 100,000 records of 5 columns into a label:
//   csv    the text file read, parsed and written into the label file
//   floor  the same rows inserted with SQLite alone, one prepared statement
//          in one transaction (the least any import has to do)
//   xlsx   the same rows from an Excel workbook
//   grid   the data page's first page of the imported table
// Targets: csv/floor at most 3, xlsx at most 3 s, grid at most 200 ms.
// Not a test: nothing here passes or fails.
#include "document/CTessarynDoc.h"
#include "document/LabelDatabase.h"
#include "document/import/DataGrid.h"
#include "document/import/DataImporter.h"
#include "document/import/ImportSource.h"
#include "platform/Folders.h"
#include "platform/UiHost.h"
#include "support/SilentUiHost.h"
#include "support/TimeReporter.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <quazip.h>
#include <quazipfile.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <map>

using namespace tessaryn;

namespace {

// Every check in this file counts against this number: the import summary must report exactly this
// many rows, and the grid's total must equal it. Changing it changes the CSV, the workbook and the
// floor's rows together.
constexpr int kRows = 100000;

// Five values for record i, the same on every call. For i = 7 this gives "W000007", "X7:0", "Panel
// C", "8.50" and "2024-03-08". Only the first is unique; the others repeat with periods 280, 5,
// 300 and 28, so the workbook's shared strings table stays small. No value contains a comma or a
// quote, which lets the CSV join them without quoting.
QStringList record(int i)
{
    return {QStringLiteral("W%1").arg(i, 6, 10, QLatin1Char('0')), QStringLiteral("X%1:%2").arg(i % 40).arg(i % 7),
            QStringLiteral("Panel %1").arg(QChar(u'A' + i % 5)), QString::number(1.5 + i % 300, 'f', 2),
            QStringLiteral("2024-03-%1").arg(1 + i % 28, 2, 10, QLatin1Char('0'))};
}

// Used as the first CSV line and as row 1 of the workbook, so HeaderMode::Detect has the same
// header to find in both sources.
const QStringList kHeader{QStringLiteral("Wire"), QStringLiteral("From"), QStringLiteral("Panel"),
                          QStringLiteral("Length"), QStringLiteral("Made")};

// QString::toHtmlEscaped replaces <, >, & and the double quote, which is enough for text inside
// <t>. Cell references and numbers are written unescaped because they hold only letters, digits, a
// colon, dots and dashes.
QString xmlEscaped(const QString& text)
{
    return text.toHtmlEscaped();
}

// A workbook as spreadsheet programs write one: shared strings for text,
// numbers as numbers with a two-decimal format.
void writeWorkbook(const QString& path)
{
    QuaZip zip(path);
    zip.open(QuaZip::mdCreate);
    // Each part is written deflated at level 6 and closed before the next one is opened.
    const auto add = [&zip](const char* name, const QByteArray& bytes) {
        QuaZipFile part(&zip);
        part.open(QIODevice::WriteOnly, QuaZipNewInfo(QString::fromLatin1(name)), nullptr, 0, Z_DEFLATED, 6);
        part.write(bytes);
        part.close();
    };
    // The sheet's r:id "rId1" resolves through the relationship with that Id in workbook.xml.rels,
    // which names worksheets/sheet1.xml.
    add("xl/workbook.xml", "<workbook xmlns:r=\"r\"><sheets><sheet name=\"Wires\" r:id=\"rId1\"/></sheets></workbook>");
    add("xl/_rels/workbook.xml.rels",
        "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>");
    // Cell style index 0 is general; index 1 uses custom format 165 ("0.00"), so cells marked
    // s="1" show two decimals.
    add("xl/styles.xml", "<styleSheet><numFmts><numFmt numFmtId=\"165\" formatCode=\"0.00\"/></numFmts>"
                         "<cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"165\"/></cellXfs></styleSheet>");
    QStringList strings;
    QHash<QString, int> index;
    // Returns the index of text in strings, appending it the first time it is seen. Repeated
    // values such as "Panel C" are therefore stored once and referenced by number, and indices
    // follow first appearance (the header's "Wire" gets 0).
    const auto shared = [&](const QString& text) {
        auto found = index.find(text);
        if (found == index.end()) {
            found = index.insert(text, int(strings.size()));
            strings << text;
        }
        return *found;
    };
    QString sheet = QStringLiteral("<worksheet><sheetData>");
    // r runs from 0 to kRows inclusive: r = 0 is the header, and r ≥ 1 writes record r - 1.
    // Spreadsheet rows are 1-based, hence r + 1 in every reference.
    for (int r = 0; r <= kRows; ++r) {
        const QStringList cells = r == 0 ? kHeader : record(r - 1);
        sheet += QStringLiteral("<row r=\"%1\">").arg(r + 1);
        for (int c = 0; c < cells.size(); ++c) {
            // Single letters A to E are enough because each row has five cells.
            const QString ref = QChar(u'A' + c) + QString::number(r + 1);
            // Only the Length column of data rows is written as a styled number, not as a shared
            // string; the header's "Length" stays text. Record 7 (r = 8) gives <c r="D9"
            // s="1"><v>8.50</v></c>.
            if (r > 0 && c == 3)
                sheet += QStringLiteral("<c r=\"%1\" s=\"1\"><v>%2</v></c>").arg(ref, cells[c]);
            else
                sheet += QStringLiteral("<c r=\"%1\" t=\"s\"><v>%2</v></c>").arg(ref).arg(shared(cells[c]));
        }
        sheet += QStringLiteral("</row>");
    }
    sheet += QStringLiteral("</sheetData></worksheet>");
    // The shared strings table is built after the sheet, because only then has every cell been
    // indexed; its order matches the indices the cells refer to.
    QString sst = QStringLiteral("<sst>");
    for (const QString& s : strings)
        sst += QStringLiteral("<si><t>") + xmlEscaped(s) + QStringLiteral("</t></si>");
    sst += QStringLiteral("</sst>");
    add("xl/sharedStrings.xml", sst.toUtf8());
    add("xl/worksheets/sheet1.xml", sheet.toUtf8());
    zip.close();
}

struct Fixture {
    QTemporaryDir dir;
    QString label;
    QString floorFile;
    QString csv;
    QString xlsx;

    Fixture()
    {
        // The installation root is pointed at the temporary folder, with an empty bin folder,
        // before any document is made.
        OverrideInstallationRoot(dir.path());
        QDir(dir.path()).mkpath(QStringLiteral("bin"));
        label = dir.filePath(QStringLiteral("cable.kql"));
        floorFile = dir.filePath(QStringLiteral("floor.kql"));
        CTessarynDoc doc;
        doc.setDialogsEnabled(false);
        // The label and the floor's file start as the same empty label. The importer writes only
        // into the label and the floor writes only into its own file, so neither run sees the
        // other's table.
        doc.SaveLabelAs(label);
        doc.SaveLabelAs(floorFile);
        csv = dir.filePath(QStringLiteral("wires.csv"));
        QFile file(csv);
        file.open(QIODevice::WriteOnly);
        // A header line, then one line per record, all UTF-8 and newline-terminated.
        QByteArray text = kHeader.join(QLatin1Char(',')).toUtf8() + '\n';
        for (int i = 0; i < kRows; ++i)
            text += record(i).join(QLatin1Char(',')).toUtf8() + '\n';
        file.write(text);
        file.close();
        xlsx = dir.filePath(QStringLiteral("wires.xlsx"));
        writeWorkbook(xlsx);
    }
};

Fixture& fixture()
{
    // Built on first use, before any timed loop (each benchmark calls fixture() ahead of its
    // loop), and shared by all four benchmarks. The csv and xlsx imports and the grid therefore
    // all work on the same label file.
    static Fixture f;
    return f;
}

// The timed span covers reading and parsing the file into a table as well as writing it into the
// label.
void importFile(benchmark::State& state, const QString& path)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        QString error;
        const std::optional<ImportedTable> table = ImportSource::readFile(path, QString(), &error);
        ImportSummary summary;
        // A failed read skips importInto. A successful import that reports a row count other than
        // kRows also ends the benchmark with an error.
        if (!table || !DataImporter::importInto(f.label, *table, {HeaderMode::Detect, true}, &summary, &error)
            || summary.rows != kRows) {
            state.SkipWithError(error.toUtf8().constData());
            break;
        }
    }
}

void benchCsv(benchmark::State& state)
{
    importFile(state, fixture().csv);
}

void benchXlsx(benchmark::State& state)
{
    importFile(state, fixture().xlsx);
}

// The same rows in the same table shape, from values already in memory.
void benchFloor(benchmark::State& state)
{
    Fixture& f = fixture();
    // The rows are built before timing starts: the record number as mirovel_id, then the five
    // values in UTF-8.
    std::vector<std::vector<QByteArray>> rows;
    for (int i = 0; i < kRows; ++i) {
        std::vector<QByteArray> values{QByteArray::number(i)};
        for (const QString& value : record(i))
            values.push_back(value.toUtf8());
        rows.push_back(std::move(values));
    }
    sqlite3* db = nullptr;
    sqlite3_open(f.floorFile.toUtf8().constData(), &db);
    for (auto _ : state) {
        // Each iteration drops, recreates and refills the table inside one immediate transaction,
        // so every repetition starts from an empty table.
        sqlite3_exec(db, "begin immediate", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "drop table mirovel_data", nullptr, nullptr, nullptr);
        // "From" is quoted because FROM is an SQL keyword.
        sqlite3_exec(db,
                     "create table mirovel_data (mirovel_id varchar(40) not null, mirovel_selected varchar(10) null,"
                     "Wire text null, \"From\" text null, Panel text null, Length text null, Made text null)",
                     nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        // mirovel_selected is fixed at '1', leaving six parameters: the id and the five values.
        // The statement is prepared inside the timed loop.
        sqlite3_prepare_v2(db, "insert into mirovel_data values (?, '1', ?, ?, ?, ?, ?)", -1, &insert, nullptr);
        for (const std::vector<QByteArray>& row : rows) {
            for (size_t c = 0; c < row.size(); ++c)
                sqlite3_bind_text(insert, int(c) + 1, row[c].constData(), int(row[c].size()), SQLITE_TRANSIENT);
            sqlite3_step(insert);
            // The reset lets the same statement run for the next row, whose values replace these
            // bindings.
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
}

void benchGridFirstPage(benchmark::State& state)
{
    Fixture& f = fixture();
    QString error;
    const std::optional<ImportedTable> table = ImportSource::readFile(f.csv, QString(), &error);
    // The CSV is imported once, outside the timing, so the label holds kRows rows; only opening
    // the grid and fetching rows 0 to 49 is timed.
    DataImporter::importInto(f.label, *table, {HeaderMode::Detect, true}, nullptr, &error);
    for (auto _ : state) {
        DataGrid grid(f.label);
        const std::optional<DataGrid::Page> page = grid.page(0, 50);
        if (!page || page->total != kRows || page->rows.size() != 50u) {
            state.SkipWithError("paging failed");
            break;
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    bench::SilentUiHost host;
    UiHost::install(&host);

    // Each benchmark runs one iteration per repetition, five repetitions, in real time and
    // milliseconds, reporting only the aggregates. They run in registration order.
    for (const auto& [name, function] :
         std::vector<std::pair<const char*, void (*)(benchmark::State&)>>{
             {"csv", benchCsv}, {"floor", benchFloor}, {"xlsx", benchXlsx}, {"grid", benchGridFirstPage}}) {
        benchmark::RegisterBenchmark(name, function)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(1)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true);
    }
    // Called after registration so that --benchmark_* flags, such as a filter, apply to these
    // four.
    benchmark::Initialize(&argc, argv);
    bench::TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const auto get = [&reporter](const char* name) { return reporter.realMs(name); };
    const double csv = get("csv");
    const double floor = get("floor");
    const double xlsx = get("xlsx");
    const double grid = get("grid");
    std::printf("\nmedians for %d rows x 5 columns\n", kRows);
    // Each line prints only when its medians are above zero. For example, csv 900 ms over floor
    // 400 ms gives 2.25, which meets the target.
    if (csv > 0 && floor > 0)
        std::printf("csv %.0f ms / floor %.0f ms = %.2f; target <= 3: %s\n", csv, floor, csv / floor,
                    csv / floor <= 3.0 ? "met" : "NOT met");
    if (xlsx > 0)
        std::printf("xlsx %.2f s; target <= 3 s: %s\n", xlsx / 1000.0, xlsx <= 3000.0 ? "met" : "NOT met");
    if (grid > 0)
        std::printf("grid first page %.1f ms; target <= 200 ms: %s\n", grid, grid <= 200.0 ? "met" : "NOT met");
    // On a busy machine real time mostly measures waiting for a core; the
    // work itself shows in CPU time.
    std::printf("in CPU time: csv/floor %.2f, xlsx %.2f s, grid %.1f ms\n",
                reporter.cpuMs("csv") / std::max(reporter.cpuMs("floor"), 1e-9), reporter.cpuMs("xlsx") / 1000.0,
                reporter.cpuMs("grid"));
    benchmark::Shutdown();
    // The UI host is removed and the root reset only after benchmark::Shutdown, so no benchmark
    // runs without them.
    UiHost::install(nullptr);
    OverrideInstallationRoot(QString());
    return 0;
}
