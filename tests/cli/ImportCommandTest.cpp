/*
 * Tests the import command two ways: in-process through runImportCommand, and by starting the
 * built program. They run against the label, temp root and query helper that ImportFixture
 * supplies, and query reads rows back from the label's mirovel_data table. The tests check four
 * things: repeated imports append unless --replace is given; the stored data-source description
 * matches what the data page's DataSourceImport::run stores for the same choices; the program
 * prints a JSON summary on stdout; and failing or malformed calls leave the existing rows
 * untouched.
 */
#include "cli/CliOutput.h"
#include "cli/ImportCommand.h"
#include "document/import/DataSourceImport.h"
#include "document/import/ImportFixture.h"

#include <QProcess>
#include <json/reader.h>

using namespace tessaryn;
using namespace tessaryn::test;

namespace {

using ImportCommandTest = ImportFixture;

TEST_F(ImportCommandTest, ImportsAndReplaces)
{
    const QString csv = writeFile(QStringLiteral("wires.csv"), "Wire;From\nW001;X1\nW002;X2\n");
    EXPECT_EQ(runImportCommand({label, csv}), kExitOk);
    // Without --replace the second import appends, so two imports of the two-row file give 2 + 2 =
    // 4 rows.
    EXPECT_EQ(runImportCommand({label, csv}), kExitOk);
    EXPECT_EQ(query(QStringLiteral("select count(*) from mirovel_data")), QStringList{QStringLiteral("4")});
    // --sheet Second picks that sheet, and --replace drops the four CSV rows, leaving only the
    // sheet's single row bolt|3.
    EXPECT_EQ(runImportCommand({label, QStringLiteral(TESSARYN_TEST_DATA "/import/sheets.xlsx"),
                                QStringLiteral("--sheet"), QStringLiteral("Second"), QStringLiteral("--replace")}),
              kExitOk);
    EXPECT_EQ(query(QStringLiteral("select name, qty from mirovel_data")), QStringList{QStringLiteral("bolt|3")});
    // With --no-header the first line becomes data, so the columns are named A and B; ordering by
    // rowid keeps the file's line order.
    EXPECT_EQ(runImportCommand({label, csv, QStringLiteral("--replace"), QStringLiteral("--no-header")}), kExitOk);
    EXPECT_EQ(query(QStringLiteral("select A, B from mirovel_data order by rowid")),
              (QStringList{QStringLiteral("Wire|From"), QStringLiteral("W001|X1"), QStringLiteral("W002|X2")}));
}

// The label remembers where its records came from, whether the data page
// or the command line imported them.
TEST_F(ImportCommandTest, KeepsTheSourceAsTheDataPageDoes)
{
    const QString csv = writeFile(QStringLiteral("wires.csv"), "Wire,From\nW001,X1\n");
    struct Case {
        int line;
        QStringList switches;
        Json::Value header;
        bool replace;
    };
    // Each case pairs command-line switches with the header and replace values the data page would
    // store; giving no header switch corresponds to "auto".
    const Case cases[] = {
        {__LINE__, {QStringLiteral("--replace")}, Json::Value("auto"), true},
        {__LINE__, {QStringLiteral("--header")}, Json::Value(true), false},
        {__LINE__, {QStringLiteral("--no-header"), QStringLiteral("--replace")}, Json::Value(false), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The data page's description, imported into a label being edited.
        CTessarynDoc window;
        window.setDialogsEnabled(false);
        // The data page writes a separate label, so both routes import the same CSV without
        // touching each other's file.
        const QString windowLabel = root.path(QStringLiteral("window.kql"));
        ASSERT_TRUE(window.SaveLabelAs(windowLabel));
        Json::Value define(Json::objectValue);
        define["type"] = "file";
        define["file"] = csv.toStdString();
        define["header"] = c.header;
        define["replace"] = c.replace;
        ImportSummary summary;
        QString error;
        ASSERT_TRUE(DataSourceImport::run(window, define, &summary, &error)) << error.toStdString();
        // Saving puts the stored description on disk, so the comparison below reads both labels
        // back the same way.
        ASSERT_TRUE(window.SaveLabel(windowLabel, true, -1));

        // Reopening both labels and comparing their descriptions shows the two routes store
        // identical JSON, and that it equals the define built above.
        ASSERT_EQ(runImportCommand(QStringList{label, csv} + c.switches), kExitOk);
        CTessarynDoc fromCli;
        CTessarynDoc fromWindow;
        ASSERT_TRUE(fromCli.OpenLabel(label));
        ASSERT_TRUE(fromWindow.OpenLabel(windowLabel));
        EXPECT_EQ(fromCli.dataSourceDefine(), fromWindow.dataSourceDefine());
        EXPECT_EQ(fromCli.dataSourceDefine(), define);
        EXPECT_EQ(fromCli.settings().datafile, QStringLiteral("label.json"));
    }
}

// The program prints what went where, as JSON on stdout.
TEST_F(ImportCommandTest, ProgramPrintsRowsAndColumns)
{
    // The non-ASCII first header checks that column names reach the JSON output unchanged.
    const QString csv = writeFile(QStringLiteral("wires.csv"), "线号,From\nW001,X1\nW002,X2\n");
    QProcess process;
    process.start(QStringLiteral(TESSARYN_CLI), {QStringLiteral("import"), label, csv, QStringLiteral("--replace")});
    // The 60-second wait turns a hung process into a failed assertion instead of a stuck test.
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), kExitOk) << process.readAllStandardError().toStdString();
    Json::Value out;
    ASSERT_TRUE(Json::Reader().parse(process.readAllStandardOutput().toStdString(), out));
    EXPECT_EQ(out["rows"].asInt(), 2);
    ASSERT_EQ(out["columns"].size(), 2u);
    EXPECT_EQ(out["columns"][0].asString(), "线号");
    EXPECT_EQ(out["columns"][1].asString(), "From");
    EXPECT_TRUE(out["header"].asBool());

    // A label with no source file is rejected as a usage error.
    process.start(QStringLiteral(TESSARYN_CLI), {QStringLiteral("import"), label});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), kExitUsage);
}

TEST_F(ImportCommandTest, FailuresLeaveTheLabelAlone)
{
    const QString csv = writeFile(QStringLiteral("wires.csv"), "Wire,From\nW001,X1\n");
    ASSERT_EQ(runImportCommand({label, csv}), kExitOk);
    // Snapshot of the table after one good import; every case below must leave it exactly as it
    // is.
    const QStringList before = query(QStringLiteral("select * from mirovel_data"));
    struct Case {
        int line;
        QStringList args;
        int exit;
    };
    // The unclosed quote makes the CSV unparseable, so the import fails even though --replace was
    // asked for.
    const QString unbalanced = writeFile(QStringLiteral("bad.csv"), "a,b\n\"1,2\n");
    const QString notLabel = writeFile(QStringLiteral("not.kql"), "plain text");
    // kExitFailed covers sources or labels that cannot be read; kExitUsage covers argument
    // mistakes found before any import.
    const Case cases[] = {
        {__LINE__, {label, unbalanced, QStringLiteral("--replace")}, kExitFailed},
        {__LINE__, {label, QStringLiteral(TESSARYN_TEST_DATA "/import/sheets.ods"), QStringLiteral("--sheet"),
                    QStringLiteral("Empty"), QStringLiteral("--replace")},
         kExitFailed},
        {__LINE__, {label, root.path(QStringLiteral("missing.csv"))}, kExitFailed},
        {__LINE__, {notLabel, csv}, kExitFailed},
        {__LINE__, {label}, kExitUsage},
        {__LINE__, {label, csv, QStringLiteral("--header"), QStringLiteral("--no-header")}, kExitUsage},
        {__LINE__, {label, csv, QStringLiteral("--bogus")}, kExitUsage},
        // --sheet on a source without sheets is refused, not ignored.
        {__LINE__, {label, csv, QStringLiteral("--sheet"), QStringLiteral("Wires")}, kExitUsage},
        {__LINE__, {label, label, QStringLiteral("--sheet"), QStringLiteral("Wires")}, kExitUsage},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(runImportCommand(c.args), c.exit) << "line " << c.line;
        // Even cases with --replace must not clear the old rows, so a failing import never empties
        // the table.
        EXPECT_EQ(query(QStringLiteral("select * from mirovel_data")), before) << "line " << c.line;
    }
}

} // namespace
