/*
 * Tests Translate and LookupString against the language database at LanguageDatabasePath, under a
 * fresh test::TempRoot built with "Chinese" or "English". The helpers rowsFor and addRow open that
 * database directly, so a test can seed rows before translating and count afterwards what
 * translating added.
 */
#include "platform/SqliteStatement.h"
#include "platform/Translator.h"
#include "support/TempRoot.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace tessaryn;

namespace {

// Counts the rows whose str column equals str, reading count(*) as text and converting it; 0 is
// returned when step yields no row.
int rowsFor(const QString& str)
{
    sqlite3* db = nullptr;
    sqlite3_open(LanguageDatabasePath().toUtf8().constData(), &db);
    int count = 0;
    {
        SqliteStatement q(db, "select count(*) from language where str=?");
        q.bind(1, str);
        if (q.step())
            count = q.columnText(0).toInt();
    }
    // Runs only after q's scope has finalised the statement, for the same reason given in addRow.
    sqlite3_close(db);
    return count;
}

// Creates the five-column language table, ignoring the error when it already exists, then inserts
// one row as session, resourceid, str, Chinese, English.
void addRow(const char* session, const char* id, const char* str, const char* chinese, const char* english)
{
    sqlite3* db = nullptr;
    sqlite3_open(LanguageDatabasePath().toUtf8().constData(), &db);
    sqlite3_exec(db,
                 "CREATE TABLE language ( session text not null, resourceid text null, str  text not null, "
                 "Chinese text  null, English text null )",
                 nullptr, nullptr, nullptr);
    {
        // Finalised before the close: a connection with a statement open
        // cannot close and stays allocated.
        SqliteStatement insert(db, "insert into language values (?,?,?,?,?)");
        // The counter in the init-statement gives the five values parameters 1 to 5, in column
        // order.
        for (int i = 0; const char* v : {session, id, str, chinese, english})
            insert.bind(++i, QString::fromUtf8(v));
        insert.step();
    }
    EXPECT_EQ(sqlite3_close(db), SQLITE_OK);
}

} // namespace

// With an empty map, Chinese text comes back unchanged and no database file appears.
TEST(Translator, ChineseWithEmptyMapNeverTouchesTheDatabase)
{
    test::TempRoot root(QStringLiteral("Chinese"));
    EXPECT_EQ(Translate(QStringLiteral("不是标签文件")), QStringLiteral("不是标签文件"));
    EXPECT_FALSE(QFile::exists(LanguageDatabasePath()));
}

// The same unknown text is translated twice; it comes back both times and is stored only once.
TEST(Translator, MissingEnglishTextIsAddedOnceAndReturnedUnchanged)
{
    test::TempRoot root(QStringLiteral("English"));
    const QString text = QStringLiteral("标签's 文字");
    EXPECT_EQ(Translate(text), text);
    EXPECT_EQ(Translate(text), text);
    EXPECT_EQ(rowsFor(text), 1); // the apostrophe survives, stored once
}

// Translate matches a static row by its text. LookupString matches by session and resource id even
// when the text differs. An empty English column yields the original text.
TEST(Translator, LooksUpByTextOrByResourceId)
{
    test::TempRoot root(QStringLiteral("English"));
    addRow("static", "", "提示", "提示", "Hint");
    addRow("菜单", "57600", "打开", "打开", "Open");
    addRow("static", "-1", "空白", "空白", "");
    EXPECT_EQ(Translate(QStringLiteral("提示")), QStringLiteral("Hint"));
    EXPECT_EQ(LookupString(QStringLiteral("菜单"), QStringLiteral("57600"), QStringLiteral("whatever"),
                           QStringLiteral("English")),
              QStringLiteral("Open"));
    // An empty translation falls back to the text itself.
    EXPECT_EQ(Translate(QStringLiteral("空白")), QStringLiteral("空白"));
}

TEST(Translator, FrameworkMenuCommandsAreNotAdded)
{
    test::TempRoot root(QStringLiteral("English"));
    addRow("static", "", "提示", "提示", "Hint");
    // Neither text has a row yet, and only the one with id 32771 is stored. The addRow above
    // creates the table so that rowsFor can query it.
    LookupString(QStringLiteral("菜单"), QStringLiteral("57617"), QStringLiteral("退出"), QStringLiteral("English"));
    LookupString(QStringLiteral("菜单"), QStringLiteral("32771"), QStringLiteral("保存"), QStringLiteral("English"));
    EXPECT_EQ(rowsFor(QStringLiteral("退出")), 0);
    EXPECT_EQ(rowsFor(QStringLiteral("保存")), 1);
}

TEST(Translator, ShippedEnglishRowsAreUsedAndATranslatorsOwnRowWins)
{
    test::TempRoot root(QStringLiteral("English"));
    // Rows are session, resource id, text and English, separated by tabs, with \n and \t written
    // as escapes. The comment line and the line without tabs must not break reading.
    QFile shipped(root.path(QStringLiteral("html/language/english.tsv")));
    ASSERT_TRUE(shipped.open(QIODevice::WriteOnly));
    shipped.write("# comment\n"
                  "static\t\t打印\tPrint\n"
                  "static\t\t两行\\n文字\tTwo\\nlines\n"
                  "static\t\t保存\tSave\n"
                  "菜单\t-1\t撤销\\tCtrl+Z\tUndo\\tCtrl+Z\n"
                  "broken line without tabs\n");
    // Closing writes the buffered contents before Translate reads the file.
    shipped.close();
    addRow("static", "", "保存", "保存", "Store");  // a translator's own English
    addRow("static", "", "打印", "打印", "");       // met before, never translated
    // The user row for 打印 has an empty English, so the shipped Print is used. The user row for 保存
    // has its own English, which beats the shipped Save.
    EXPECT_EQ(Translate(QStringLiteral("打印")), QStringLiteral("Print"));
    EXPECT_EQ(Translate(QStringLiteral("保存")), QStringLiteral("Store"));
    EXPECT_EQ(Translate(QStringLiteral("两行\n文字")), QStringLiteral("Two\nlines"));
    EXPECT_EQ(LookupString(QStringLiteral("菜单"), QStringLiteral("-1"), QStringLiteral("撤销\tCtrl+Z"),
                           QStringLiteral("English")),
              QStringLiteral("Undo\tCtrl+Z"));
    // A shipped text is not added to the user's rows again.
    EXPECT_EQ(rowsFor(QStringLiteral("两行\n文字")), 0);
}

TEST(Translator, ABuildTreeKeepsItsAdditionsOutOfTheLinkedPages)
{
    test::TempRoot root(QStringLiteral("English"));
    QTemporaryDir sources;
    // Removes the root's empty html/language and html directories so that a symlink to the sources
    // can take html's place.
    QDir().rmdir(root.path(QStringLiteral("html/language")));
    QDir().rmdir(root.path(QStringLiteral("html")));
    QDir(sources.path()).mkpath(QStringLiteral("language"));
    ASSERT_TRUE(QFile::link(sources.path(), root.path(QStringLiteral("html"))));
    Translate(QStringLiteral("只在构建目录中"));
    // The new text lands in the database at LanguageDatabasePath, but the linked source tree gets
    // no language.db.
    EXPECT_FALSE(QFile::exists(sources.path() + QStringLiteral("/language/language.db")));
    EXPECT_EQ(rowsFor(QStringLiteral("只在构建目录中")), 1);
}
