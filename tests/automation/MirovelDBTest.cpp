/*
 * Tests MirovelDB, a wrapper over a SQLite label file. makeFile builds small numbered data files
 * through the wrapper itself, and each test then opens its own MirovelDB on such a file under a
 * temporary root. The tests check paging by skip and limit, lookups by column index or name and
 * the error texts a bad row or column leaves, refusal of a closed, empty or missing path, and that
 * Update and setConfig bind their values. The last test checks that statements on a file in the
 * older encoding read and write in that encoding.
 */
#include "automation/MirovelDB.h"
#include "platform/SqliteStatement.h"
#include "support/OlderLabelFile.h"
#include "support/TempRoot.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace tessaryn;

namespace {

class MirovelDBTest : public ::testing::Test {
protected:
    // A file with `rows` records numbered from 1 in column A.
    QString makeFile(int rows)
    {
        // The name carries the row count, so two calls with the same count reuse one file; the
        // drop before the create makes the second call start from an empty table instead of
        // failing on the old one.
        const QString path = root.path(QStringLiteral("db%1.kql").arg(rows));
        MirovelDB db;
        // A raw open and close creates the file first, because Open refuses a path that does not
        // exist (see OpenNamesAMissingFile).
        sqlite3* raw = nullptr;
        sqlite3_open(path.toUtf8().constData(), &raw);
        sqlite3_close(raw);
        EXPECT_TRUE(db.Open(path));
        EXPECT_TRUE(db.Execute(QStringLiteral("drop table if exists mirovel_data")));
        EXPECT_TRUE(db.Execute(QStringLiteral("create table mirovel_data (mirovel_id text, mirovel_selected text, "
                                              "A text, B text)")));
        // Row i is ('id'+i, '1', i, 'b'+i), so row 3 is ('id3', '1', '3', 'b3'); the paging cases
        // rely on A holding the row's number.
        for (int i = 1; i <= rows; ++i) {
            EXPECT_TRUE(db.Execute(QStringLiteral("insert into mirovel_data values ('id%1', '1', '%1', 'b%1')").arg(i)));
        }
        return path;
    }

    // Collects column A of every row the last Execute kept, in the order RowCount and Value index
    // them.
    QStringList columnA(MirovelDB& db)
    {
        QStringList values;
        for (int r = 0; r < db.RowCount(); ++r)
            values << db.Value(r, QStringLiteral("A"));
        return values;
    }

    // Temporary folder owned by the fixture; every file makeFile returns lives under it.
    test::TempRoot root;
};

// Inclusive range as strings; from greater than to gives an empty list, which is how the last
// paging case expects no rows.
QStringList numbers(int from, int to)
{
    QStringList list;
    for (int i = from; i <= to; ++i)
        list << QString::number(i);
    return list;
}

TEST_F(MirovelDBTest, PagingSkipsAndLimitsRows)
{
    // One paging case: rows in the file, rows skipped, the cap on rows kept, and the inclusive
    // range of A values expected; line names the case in failure messages.
    struct Case {
        int line;
        int rows;
        int ignore;
        int once;
        int first;
        int last;
    };
    // Traced: 25 rows, skip 10, keep 10 gives 11..20; 15 rows with the same paging leave only
    // 11..15; skip 0 and cap 0 keep all 15, so zero is no cap; skipping 20 of 15 leaves nothing
    // (1..0).
    const Case cases[] = {
        {__LINE__, 25, 10, 10, 11, 20},
        {__LINE__, 15, 10, 10, 11, 15},
        {__LINE__, 15, 0, 0, 1, 15},
        {__LINE__, 15, 20, 0, 1, 0},
    };
    for (const Case& c : cases) {
        MirovelDB db;
        ASSERT_TRUE(db.Open(makeFile(c.rows)));
        db.setIgonreRow(c.ignore);
        db.setOnceRetrieveCount(c.once);
        // The leading spaces still let the statement fill rows; ColCount stays 4 whatever the
        // paging, since paging limits rows only.
        ASSERT_TRUE(db.Execute(QStringLiteral("  select * from mirovel_data order by rowid"))) << "line " << c.line;
        EXPECT_EQ(columnA(db), numbers(c.first, c.last)) << "line " << c.line;
        EXPECT_EQ(db.ColCount(), 4);
    }
}

TEST_F(MirovelDBTest, ValuesByIndexOrNameAndTheirErrors)
{
    MirovelDB db;
    ASSERT_TRUE(db.Open(makeFile(3)));
    ASSERT_TRUE(db.Execute(QStringLiteral("SELECT * FROM mirovel_data")));
    // Index 2 is A, after mirovel_id and mirovel_selected; a name made only of digits is taken as
    // that index, so "2" reads the same as "A", and ColName(3) is B.
    EXPECT_EQ(db.Value(0, 2), QStringLiteral("1"));
    EXPECT_EQ(db.Value(0, QStringLiteral("2")), db.Value(0, QStringLiteral("A")));
    EXPECT_EQ(db.Value(0, db.ColName(3)), QStringLiteral("b1"));
    // Row -1 and row 3, one past the last of three, both give an empty string and the row error
    // text, trailing space included.
    EXPECT_EQ(db.Value(-1, QStringLiteral("A")), QString());
    EXPECT_EQ(db.ErrorText(), QStringLiteral("行号超界 "));
    EXPECT_EQ(db.Value(3, QStringLiteral("A")), QString());
    EXPECT_EQ(db.ErrorText(), QStringLiteral("行号超界 "));
    EXPECT_EQ(db.Value(0, QStringLiteral("Z")), QString());
    EXPECT_EQ(db.ErrorText(), QStringLiteral("指定的列不存在 "));
    EXPECT_EQ(db.ColName(4), QString());
    EXPECT_EQ(db.ErrorText(), QStringLiteral("指定的列不存在 "));
    // setValue does not change what Value reads back from the kept rows.
    db.setValue(0, QStringLiteral("A"), QStringLiteral("ignored"));
    EXPECT_EQ(db.Value(0, QStringLiteral("A")), QStringLiteral("1"));

    // A failed statement keeps SQLite's message, which names the missing table; after Close every
    // statement fails with the not-connected text and RowCount is 0.
    EXPECT_FALSE(db.Execute(QStringLiteral("select * from nowhere")));
    EXPECT_TRUE(db.ErrorText().contains(QStringLiteral("nowhere")));
    EXPECT_FALSE(db.Execute(QStringLiteral("delete from nowhere")));
    db.Close();
    EXPECT_FALSE(db.Execute(QStringLiteral("select 1")));
    EXPECT_EQ(db.ErrorText(), QStringLiteral("尚未连接到数据库文件"));
    EXPECT_EQ(db.RowCount(), 0);
}

TEST_F(MirovelDBTest, OpenNamesAMissingFile)
{
    MirovelDB db;
    // An empty path is refused with its own message; a missing path gives two lines, the message
    // and then the path, and Open leaves no file behind.
    EXPECT_FALSE(db.Open(QString()));
    EXPECT_EQ(db.ErrorText(), QStringLiteral("请先指定文件"));
    const QString missing = root.path(QStringLiteral("missing.kql"));
    EXPECT_FALSE(db.Open(missing));
    EXPECT_FALSE(db.isConnected());
    EXPECT_EQ(db.ErrorText().split(QLatin1Char('\n')), (QStringList{QStringLiteral("指定的文件不存在"), missing}));
    EXPECT_FALSE(QFile::exists(missing));
}

TEST_F(MirovelDBTest, UpdateAndConfigBindTheirValues)
{
    MirovelDB db;
    ASSERT_TRUE(db.Open(makeFile(2)));
    // The value is bound, not pasted into the statement, so the quote and the SQL text land in B
    // as written and read back equal.
    const QString hostile = QStringLiteral("x'; drop table mirovel_data; --");
    ASSERT_TRUE(db.Update(QStringLiteral("mirovel_data"), QStringLiteral("id1"), QStringLiteral("B"), hostile));
    // A column argument that is not a plain column name makes Update fail and set an error text.
    EXPECT_FALSE(db.Update(QStringLiteral("mirovel_data"), QStringLiteral("id1"), QStringLiteral("B = 'y', A"),
                           QStringLiteral("z")));
    EXPECT_FALSE(db.ErrorText().isEmpty());
    ASSERT_TRUE(db.Execute(QStringLiteral("select B from mirovel_data where mirovel_id = 'id1'")));
    EXPECT_EQ(db.Value(0, 0), hostile);

    // Setting an existing key replaces its value: the key with a quote in it keeps one row,
    // holding the second value, and an absent key reads as an empty string.
    db.setConfig(QStringLiteral("dataOrderBy"), QStringLiteral(" A asc"));
    db.setConfig(QStringLiteral("it's"), QStringLiteral("O'Brien"));
    db.setConfig(QStringLiteral("it's"), QStringLiteral("O'Neil"));
    EXPECT_EQ(db.Config(QStringLiteral("dataOrderBy")), QStringLiteral(" A asc"));
    EXPECT_EQ(db.Config(QStringLiteral("it's")), QStringLiteral("O'Neil"));
    EXPECT_EQ(db.Config(QStringLiteral("absent")), QString());
    ASSERT_TRUE(db.Execute(QStringLiteral("select count(*) from mirovel_config where key = 'it''s'")));
    EXPECT_EQ(db.Value(0, 0), QStringLiteral("1"));
}

TEST_F(MirovelDBTest, OlderGbkFileListsAndUpdatesChineseColumns)
{
    const QString file = root.path(QStringLiteral("older.kql"));
    ASSERT_TRUE(test::writeOlderDataLabel(file));
    MirovelDB db;
    ASSERT_TRUE(db.Open(file));
    // Statements reach the file in its own encoding: the Chinese column is
    // named, listed and updated like any other.
    ASSERT_TRUE(db.Execute(QStringLiteral("select mirovel_id, 线号 from mirovel_data order by 线号 asc")));
    ASSERT_EQ(db.RowCount(), 2);
    EXPECT_EQ(db.ColName(1), QStringLiteral("线号"));
    EXPECT_EQ(db.Value(0, QStringLiteral("线号")), QStringLiteral("陆路"));
    EXPECT_EQ(db.Value(1, QStringLiteral("线号")), QStringLiteral("钱"));

    ASSERT_TRUE(db.Update(QStringLiteral("mirovel_data"), QStringLiteral("r1"), QStringLiteral("线号"),
                          QStringLiteral("铜芯")))
        << db.ErrorText().toStdString();
    ASSERT_TRUE(db.Execute(QStringLiteral("insert into mirovel_data values ('r3', '0', '铝')")));
    // The older file's stored order is read back as written, leading space included.
    EXPECT_EQ(db.Config(QStringLiteral("dataOrderBy")), QStringLiteral(" 线号 desc"));
    db.Close();

    // What was written is GBK, like the rest of the file.
    sqlite3* raw = nullptr;
    // A raw connection does no conversion: the query names the column and the expected values as
    // raw bytes, and a count of 2 means both the update and the insert were stored in those bytes.
    sqlite3_open(file.toUtf8().constData(), &raw);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(raw, "select count(*) from mirovel_data where hex(\"\xCF\xDF\xBA\xC5\") in ('CDADD0BE', 'C2C1')",
                       -1, &stmt, nullptr);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(stmt, 0), 2);
    sqlite3_finalize(stmt);
    sqlite3_close(raw);
}

} // namespace
