/*
 * Checks the LabelDatabase wrapper against a real file in a temporary folder: connection and path
 * errors, query results read by row and column name, out-of-range reads, and value binding in
 * Update. A second test covers the config table, where a repeated key replaces its value, and
 * binary resources copied in from a file and back out to one. Failures are checked through
 * lastError, which holds the message of the latest failing call.
 */
#include "document/LabelDatabase.h"
#include "support/TempRoot.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace tessaryn;

TEST(LabelDatabase, ErrorsOfTheWrapper)
{
    test::TempRoot root;
    LabelDatabase db;
    // Before any Open, Execute fails at once, and an empty path given to Open is refused with its
    // own message.
    EXPECT_FALSE(db.Execute(QStringLiteral("select 1")));
    EXPECT_EQ(db.lastError(), QStringLiteral("尚未连接到数据库文件"));
    EXPECT_FALSE(db.Open(QString()));
    EXPECT_EQ(db.lastError(), QStringLiteral("请先指定文件"));

    ASSERT_TRUE(db.Open(root.path(QStringLiteral("w.kql"))));
    // Leading and trailing spaces around a statement are accepted. The later SELECT, in upper case
    // with leading spaces, still yields rows, so detecting a query depends on neither.
    ASSERT_TRUE(db.Execute(QStringLiteral("  create table t (mirovel_id text, A text, B text)  ")));
    ASSERT_TRUE(db.Execute(QStringLiteral("insert into t values ('1', 'a', NULL), ('2', 'b''s', 'x')")));
    ASSERT_TRUE(db.Execute(QStringLiteral("  SELECT * from t order by mirovel_id")));
    EXPECT_EQ(db.RowCount(), 2);
    // A NULL cell reads back as a null QString, the same as an absent value.
    EXPECT_EQ(db.Value(0, QStringLiteral("B")), QString());
    EXPECT_EQ(db.Value(1, QStringLiteral("A")), QStringLiteral("b's"));
    // With two rows the valid indices are 0 and 1. Index 2 returns an empty string and sets the
    // out-of-range error, as an unknown column does below.
    EXPECT_EQ(db.Value(2, QStringLiteral("A")), QString());
    EXPECT_EQ(db.lastError(), QStringLiteral("行号超界 "));
    EXPECT_EQ(db.Value(0, QStringLiteral("Z")), QString());
    EXPECT_EQ(db.lastError(), QStringLiteral("指定的列不存在 "));
    EXPECT_FALSE(db.Execute(QStringLiteral("select * from nowhere")));
    EXPECT_FALSE(db.lastError().isEmpty());

    // Values are bound, names quoted: quotes in either cannot change the statement.
    ASSERT_TRUE(db.Update(QStringLiteral("t"), QStringLiteral("1"), QStringLiteral("A"), QStringLiteral("x'); drop table t; --")));
    ASSERT_TRUE(db.Execute(QStringLiteral("select A from t where mirovel_id='1'")));
    EXPECT_EQ(db.Value(0, QStringLiteral("A")), QStringLiteral("x'); drop table t; --"));
    // The column name is quoted as one identifier, so this whole string names a column that t
    // lacks, and the update fails.
    EXPECT_FALSE(db.Update(QStringLiteral("t"), QStringLiteral("1"), QStringLiteral("A=1; drop table t"), QStringLiteral("v")));

    // MakeEmptyRows replaces the two fetched rows: the count becomes exactly 3, not 5.
    db.MakeEmptyRows(3);
    EXPECT_EQ(db.RowCount(), 3);
}

TEST(LabelDatabase, ConfigAndResources)
{
    test::TempRoot root;
    LabelDatabase db;
    ASSERT_TRUE(db.Open(root.path(QStringLiteral("c.kql"))));
    EXPECT_EQ(db.GetConfig(QStringLiteral("missing")), QString());
    db.PutConfig(QStringLiteral("it's"), QStringLiteral("O'Brien"));
    // Writing the same key twice keeps a single row holding the later value. Keys and values
    // containing quotes pass through unchanged.
    db.PutConfig(QStringLiteral("it's"), QStringLiteral("O'Neil"));
    EXPECT_EQ(db.GetConfig(QStringLiteral("it's")), QStringLiteral("O'Neil"));
    ASSERT_TRUE(db.Execute(QStringLiteral("select * from mirovel_config")));
    EXPECT_EQ(db.RowCount(), 1);

    const QString source = root.path(QStringLiteral("pic.bin"));
    QFile f(source);
    f.open(QIODevice::WriteOnly);
    // The explicit length of 6 keeps the leading zero bytes, which a plain C string would cut
    // short. This makes the round trip prove that binary content survives.
    f.write(QByteArray("\x00\x01\x02pic", 6));
    f.close();
    // A source file that does not exist makes PutResource fail.
    EXPECT_FALSE(db.PutResource(QStringLiteral("label_resource"), QStringLiteral("p"), root.path(QStringLiteral("none"))));
    ASSERT_TRUE(db.PutResource(QStringLiteral("label_resource"), QStringLiteral("p"), source));
    const QString out = root.path(QStringLiteral("out/deep/p.bin"));
    // The out/deep folders do not exist yet, so GetResource has to create them before writing the
    // file.
    ASSERT_TRUE(db.GetResource(QStringLiteral("label_resource"), QStringLiteral("p"), out));
    QFile back(out);
    back.open(QIODevice::ReadOnly);
    EXPECT_EQ(back.readAll(), QByteArray("\x00\x01\x02pic", 6));
    // A resource that is not there still leaves an empty file.
    const QString none = root.path(QStringLiteral("none.bin"));
    db.GetResource(QStringLiteral("label_resource"), QStringLiteral("nope"), none);
    EXPECT_TRUE(QFile::exists(none));
    EXPECT_EQ(QFile(none).size(), 0);
}
