#include "app/PrinterList.h"
#include "platform/FileHelpers.h"
#include "support/ScriptedUiHost.h"
#include "support/TempRoot.h"

#include <QDir>
#include <gtest/gtest.h>
#include <json/reader.h>

using namespace tessaryn;

TEST(PrinterList, KeepsTheSerialPrinterAndInstalledOnes)
{
    test::TempRoot root;
    test::ScriptedUiHost ui;
    ASSERT_TRUE(WriteTextFile(QStringLiteral(R"([{"name":"RM6420","dpi":8},{"name":"Office Laser","paper":"A4"},
        {"name":"Gone Printer"},{"name":""}])"),
                              PrinterList::configPath(), false));
    Json::Value kept;
    ASSERT_TRUE(Json::Reader().parse(
        PrinterList::AllPrinterNames({QStringLiteral("Office Laser"), QStringLiteral("Other")}).toStdString(), kept));
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0]["dpi"].asInt(), 8);
    EXPECT_EQ(kept[1]["paper"].asString(), "A4");
    EXPECT_TRUE(ui.messages().isEmpty());
}

TEST(PrinterList, InvalidOrMissingConfigShowsTheMessage)
{
    test::TempRoot root;
    test::ScriptedUiHost ui;
    EXPECT_EQ(PrinterList::AllPrinterNames({}), QString());
    WriteTextFile(QStringLiteral("{oops"), PrinterList::configPath(), false);
    EXPECT_EQ(PrinterList::AllPrinterNames({}), QString());
    EXPECT_EQ(ui.messages(), QStringList(2, QStringLiteral("printer.cfg 不是合法的打印机配置文件文件")));
}

TEST(PrinterList, OdbcSourcesFromTheUsersIni)
{
    WriteTextFile(QStringLiteral("[ODBC Data Sources]\ncables=SQLite3\n[cables]\nDriver=SQLite3\n[stock]\nDriver=x\n"),
                  QDir::homePath() + QStringLiteral("/.odbc.ini"), false);
    EXPECT_TRUE(OdbcSourceNames().startsWith(QStringLiteral(";cables;stock")));
}
