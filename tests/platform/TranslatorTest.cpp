#include "platform/SqliteStatement.h"
#include "platform/Translator.h"
#include "support/TempRoot.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace tessaryn;

namespace {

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
    sqlite3_close(db);
    return count;
}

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
        for (int i = 0; const char* v : {session, id, str, chinese, english})
            insert.bind(++i, QString::fromUtf8(v));
        insert.step();
    }
    EXPECT_EQ(sqlite3_close(db), SQLITE_OK);
}

} // namespace

TEST(Translator, ChineseWithEmptyMapNeverTouchesTheDatabase)
{
    test::TempRoot root(QStringLiteral("Chinese"));
    EXPECT_EQ(Translate(QStringLiteral("不是标签文件")), QStringLiteral("不是标签文件"));
    EXPECT_FALSE(QFile::exists(LanguageDatabasePath()));
}

TEST(Translator, MissingEnglishTextIsAddedOnceAndReturnedUnchanged)
{
    test::TempRoot root(QStringLiteral("English"));
    const QString text = QStringLiteral("标签's 文字");
    EXPECT_EQ(Translate(text), text);
    EXPECT_EQ(Translate(text), text);
    EXPECT_EQ(rowsFor(text), 1); // the apostrophe survives, stored once
}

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
    LookupString(QStringLiteral("菜单"), QStringLiteral("57617"), QStringLiteral("退出"), QStringLiteral("English"));
    LookupString(QStringLiteral("菜单"), QStringLiteral("32771"), QStringLiteral("保存"), QStringLiteral("English"));
    EXPECT_EQ(rowsFor(QStringLiteral("退出")), 0);
    EXPECT_EQ(rowsFor(QStringLiteral("保存")), 1);
}
