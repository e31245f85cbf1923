#include "app/OdbcSourceWatch.h"
#include "app/PrinterList.h"
#include "platform/FileHelpers.h"
#include "support/ScriptedUiHost.h"
#include "support/TempRoot.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <json/reader.h>
#include <optional>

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

// Without printer.cfg every system printer is offered after the serial
// printer and nothing is said; a file that is there but no JSON array says
// so and offers nothing.
TEST(PrinterList, WithoutConfigEverySystemPrinterWithConfigOnlyItsOwn)
{
    const QString kInvalid = QStringLiteral("printer.cfg 不是合法的打印机配置文件文件");
    struct Row {
        int line;
        std::optional<QString> config;
        QStringList installed;
        QStringList names;
        QStringList messages;
    };
    const Row rows[] = {
        {__LINE__, std::nullopt, {"Office Laser", "PL8350"}, {"RM6420", "Office Laser", "PL8350"}, {}},
        {__LINE__, std::nullopt, {}, {"RM6420"}, {}},
        {__LINE__, std::nullopt, {"RM6420", "labels", "", "labels"}, {"RM6420", "labels"}, {}},
        {__LINE__, QStringLiteral(R"([{"name":"PL8350"},{"name":"Gone"}])"), {"PL8350", "Office"}, {"PL8350"}, {}},
        {__LINE__, QStringLiteral("{oops"), {"Office"}, {}, {kInvalid}},
        {__LINE__, QStringLiteral(R"({"name":"Office"})"), {"Office"}, {}, {kInvalid}},
        {__LINE__, QString(), {"Office"}, {}, {kInvalid}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        test::TempRoot root;
        test::ScriptedUiHost ui;
        if (row.config) {
            ASSERT_TRUE(WriteTextFile(*row.config, PrinterList::configPath(), false));
        }
        const QString text = PrinterList::AllPrinterNames(row.installed);
        QStringList names;
        Json::Value list;
        if (!text.isEmpty()) {
            ASSERT_TRUE(Json::Reader().parse(text.toStdString(), list));
            for (const Json::Value& printer : list)
                names << QString::fromStdString(printer["name"].asString());
        }
        EXPECT_EQ(names, row.names);
        EXPECT_EQ(text.isEmpty(), row.names.isEmpty());
        EXPECT_EQ(ui.messages(), row.messages);
    }
}

TEST(PrinterList, OdbcSourcesFromTheUsersIni)
{
    WriteTextFile(QStringLiteral("[ODBC Data Sources]\ncables=SQLite3\n[cables]\nDriver=SQLite3\n[stock]\nDriver=x\n"),
                  QDir::homePath() + QStringLiteral("/.odbc.ini"), false);
    EXPECT_TRUE(OdbcSourceNames().startsWith(QStringLiteral(";cables;stock")));
}

// The data-source page hears of ODBC sources added or removed while it is
// open: a source written into the user's odbc.ini (made new, then replaced
// as editors save) is told once; a save that changes no source is not.
TEST(PrinterList, OdbcSourceChangesAreToldOnce)
{
    const QString ini = QDir::homePath() + QStringLiteral("/.odbc.ini");
    QFile::remove(ini);
    OdbcSourceWatch watch;
    QSignalSpy changes(&watch, &OdbcSourceWatch::changed);
    EXPECT_FALSE(watch.names().contains(QStringLiteral(";sales")));

    ASSERT_TRUE(WriteTextFile(QStringLiteral("[sales]\nDriver=SQLite3\n"), ini, false));
    ASSERT_TRUE(changes.wait(5000));
    EXPECT_TRUE(watch.names().startsWith(QStringLiteral(";sales")));

    // Replaced by a new file with the same source and one more.
    const QString saved = ini + QStringLiteral(".new");
    ASSERT_TRUE(WriteTextFile(QStringLiteral("[sales]\nDriver=SQLite3\n[stock]\nDriver=x\n"), saved, false));
    QFile::remove(ini);
    ASSERT_TRUE(QFile::rename(saved, ini));
    ASSERT_TRUE(QTest::qWaitFor([&] { return watch.names().startsWith(QStringLiteral(";sales;stock")); }, 5000));
    const int told = int(changes.count());

    // The same sources written again.
    ASSERT_TRUE(WriteTextFile(QStringLiteral("[sales]\nDriver=SQLite3\n[stock]\nDriver=y\n"), ini, false));
    QTest::qWait(500);
    EXPECT_EQ(changes.count(), told);
    QFile::remove(ini);
}
