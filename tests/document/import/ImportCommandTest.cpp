/*
 * Tests runImportCommand, the command-line form of an import: a label path, a source file, and
 * options --sheet, --replace and --header or --no-header. It returns kExitOk on success,
 * kExitFailed when the import itself fails and kExitUsage for bad arguments. Records are checked
 * with raw queries, and after every failure they must match the snapshot taken beforehand.
 */
#include "cli/CliOutput.h"
#include "cli/ImportCommand.h"
#include "ImportFixture.h"

using namespace tessaryn;
using namespace tessaryn::test;

namespace {

using ImportCommandTest = ImportFixture;

TEST_F(ImportCommandTest, ImportsAndReplaces)
{
    const QString csv = writeFile(QStringLiteral("wires.csv"), "Wire;From\nW001;X1\nW002;X2\n");
    // A semicolon-separated file; two runs without --replace add to the records, giving 2 + 2 = 4.
    EXPECT_EQ(runImportCommand({label, csv}), kExitOk);
    EXPECT_EQ(runImportCommand({label, csv}), kExitOk);
    EXPECT_EQ(query(QStringLiteral("select count(*) from mirovel_data")), QStringList{QStringLiteral("4")});
    // Replacing from the workbook's sheet "Second" leaves its single record.
    EXPECT_EQ(runImportCommand({label, QStringLiteral(TESSARYN_TEST_DATA "/import/sheets.xlsx"),
                                QStringLiteral("--sheet"), QStringLiteral("Second"), QStringLiteral("--replace")}),
              kExitOk);
    EXPECT_EQ(query(QStringLiteral("select name, qty from mirovel_data")), QStringList{QStringLiteral("bolt|3")});
    // With --no-header the first line becomes data and the columns are named A and B.
    EXPECT_EQ(runImportCommand({label, csv, QStringLiteral("--replace"), QStringLiteral("--no-header")}), kExitOk);
    EXPECT_EQ(query(QStringLiteral("select A, B from mirovel_data order by rowid")),
              (QStringList{QStringLiteral("Wire|From"), QStringLiteral("W001|X1"), QStringLiteral("W002|X2")}));
}

TEST_F(ImportCommandTest, FailuresLeaveTheLabelAlone)
{
    const QString csv = writeFile(QStringLiteral("wires.csv"), "Wire,From\nW001,X1\n");
    ASSERT_EQ(runImportCommand({label, csv}), kExitOk);
    const QStringList before = query(QStringLiteral("select * from mirovel_data"));
    struct Case {
        int line;
        QStringList args;
        int exit;
    };
    const QString unbalanced = writeFile(QStringLiteral("bad.csv"), "a,b\n\"1,2\n");
    const QString notLabel = writeFile(QStringLiteral("not.kql"), "plain text");
    // An empty sheet and a file that is not a label fail at import. A missing source argument and
    // conflicting header flags are usage errors.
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
    };
    for (const Case& c : cases) {
        EXPECT_EQ(runImportCommand(c.args), c.exit) << "line " << c.line;
        EXPECT_EQ(query(QStringLiteral("select * from mirovel_data")), before) << "line " << c.line;
    }
}

} // namespace
