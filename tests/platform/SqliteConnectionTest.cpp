#include "platform/SqliteConnection.h"
#include "platform/SqliteGuard.h"
#include "platform/SqliteRows.h"
#include "platform/SqliteStatement.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <thread>

using namespace tessaryn;
using Mode = SqliteConnection::Mode;

namespace {

class SqliteConnectionTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return m_dir.path() + QLatin1Char('/') + name; }

    // A database holding one table `t` with the given rows in column x.
    QString makeDatabase(const QString& name, const QByteArray& rows = "('a'), (NULL), ('c')")
    {
        const QString file = path(name);
        SqliteConnection db(file, Mode::Create);
        EXPECT_TRUE(db.exec("create table t (x)"));
        EXPECT_TRUE(db.exec("insert into t values " + rows));
        return file;
    }

    static int count(const SqliteConnection& db, const char* sql)
    {
        SqliteStatement query(db.handle(), sql);
        return query.step() ? query.columnText(0).toInt() : -1;
    }

    // Whether a second connection could take the write lock at once.
    bool canLock(const QString& file) const
    {
        sqlite3* other = nullptr;
        sqlite3_open_v2(file.toUtf8().constData(), &other, SQLITE_OPEN_READWRITE, nullptr);
        const bool locked = sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close(other);
        return locked;
    }

    QTemporaryDir m_dir;
};

TEST_F(SqliteConnectionTest, MissingFilesAreCreatedOnlyWhenAskedTo)
{
    struct Case {
        int line;
        Mode mode;
        bool opens;
    };
    const Case cases[] = {
        {__LINE__, Mode::ReadOnly, false},
        {__LINE__, Mode::ReadWrite, false},
        {__LINE__, Mode::Create, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const QString file = path(QStringLiteral("missing%1.db").arg(c.line));
        SqliteConnection db(file, c.mode);
        EXPECT_EQ(db.isOpen(), c.opens);
        EXPECT_EQ(db.errorText().isEmpty(), c.opens) << db.errorText().toStdString();
        // Nothing is written by an open that fails, not even an empty file.
        db.close();
        EXPECT_EQ(QFile::exists(file), c.opens);
    }
}

TEST_F(SqliteConnectionTest, ReadOnlyReadsButRefusesEveryWrite)
{
    const QString file = makeDatabase(QStringLiteral("data.db"));
    const QByteArray before = [&] {
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    SqliteConnection db(file, Mode::ReadOnly);
    ASSERT_TRUE(db.isOpen());
    EXPECT_EQ(count(db, "select count(*) from t"), 3);
    for (const char* write : {"insert into t values ('d')", "create table u (y)", "delete from t"}) {
        SCOPED_TRACE(write);
        EXPECT_FALSE(db.exec(write));
        EXPECT_TRUE(db.errorText().contains(QLatin1String("readonly"))) << db.errorText().toStdString();
    }
    EXPECT_EQ(count(db, "select count(*) from t"), 3);
    db.close();
    QFile after(file);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), before);
}

TEST_F(SqliteConnectionTest, FilesThatCannotBeReadSayWhy)
{
    // No name at all would be a private temporary database that vanishes
    // with what was written to it.
    SqliteConnection unnamed(QString(), Mode::Create);
    EXPECT_FALSE(unnamed.isOpen());
    EXPECT_EQ(unnamed.errorText(), QStringLiteral("请先指定文件"));

    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("folder")));
    SqliteConnection folder;
    EXPECT_FALSE(folder.open(path(QStringLiteral("folder")), Mode::Create));
    EXPECT_FALSE(folder.errorText().isEmpty());

    // A file that is not a database opens and fails at its first statement.
    const QString text = path(QStringLiteral("notes.txt"));
    QFile notes(text);
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write(QByteArray(4096, 'x'));
    notes.close();
    SqliteConnection db(text, Mode::ReadOnly);
    EXPECT_EQ(count(db, "select count(*) from sqlite_master"), -1);
    EXPECT_EQ(db.errorText(), QStringLiteral("file is not a database"));
    EXPECT_EQ(db.extendedErrorCode(), SQLITE_NOTADB);
}

TEST_F(SqliteConnectionTest, BackslashesAreFolderSeparators)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("sub")));
    SqliteConnection db(m_dir.path() + QStringLiteral("\\sub\\label.db"), Mode::Create);
    ASSERT_TRUE(db.isOpen()) << db.errorText().toStdString();
    EXPECT_TRUE(db.exec("create table t (x)"));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("sub/label.db"))));
}

TEST_F(SqliteConnectionTest, ExactlyOneOwnerClosesAfterAMove)
{
    const QString first = makeDatabase(QStringLiteral("first.db"));
    const QString second = makeDatabase(QStringLiteral("second.db"));
    // A connection holds a read lock while its transaction is open, so
    // whether a file can be locked tells whether its connection still lives.
    SqliteConnection kept(first, Mode::ReadWrite);
    ASSERT_TRUE(kept.exec("BEGIN; select count(*) from t"));
    SqliteConnection other(second, Mode::ReadWrite);
    ASSERT_TRUE(other.exec("BEGIN; select count(*) from t"));
    {
        SqliteConnection moved(std::move(kept));
        EXPECT_FALSE(kept.isOpen());
        kept.close(); // nothing left to close
        EXPECT_FALSE(canLock(first));
        EXPECT_EQ(count(moved, "select count(*) from t"), 3);

        // Assigning over an open connection closes the one it held.
        EXPECT_FALSE(canLock(second));
        other = std::move(moved);
        EXPECT_FALSE(moved.isOpen());
        EXPECT_TRUE(canLock(second));
    }
    // The emptied connections went without closing what `other` now holds.
    EXPECT_FALSE(canLock(first));
    EXPECT_EQ(count(other, "select count(*) from t"), 3);
    other.close();
    EXPECT_TRUE(canLock(first));
}

TEST_F(SqliteConnectionTest, StatementsWaitForAnotherWritersLockAndStopAtTheTimeLimit)
{
    const QString file = makeDatabase(QStringLiteral("shared.db"));
    SqliteConnection writer(file, Mode::ReadWrite);
    ASSERT_TRUE(writer.exec("BEGIN EXCLUSIVE"));
    std::thread release([&writer] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        writer.exec("COMMIT");
    });
    SqliteConnection reader(file, Mode::ReadOnly);
    EXPECT_EQ(count(reader, "select count(*) from t"), 3) << reader.errorText().toStdString();
    release.join();

    const auto previous = SqliteGuard::timeLimit();
    SqliteGuard::setTimeLimit(std::chrono::milliseconds(100));
    EXPECT_EQ(count(reader, "with recursive n(x) as (select 1 union all select x + 1 from n) select max(x) from n"),
              -1);
    EXPECT_EQ(reader.errorText(), SqliteGuard::timeoutMessage());
    SqliteGuard::setTimeLimit(previous);
}

TEST_F(SqliteConnectionTest, RowsReadAsTextWithNullAsEmpty)
{
    SqliteConnection db(makeDatabase(QStringLiteral("rows.db")), Mode::ReadOnly);
    SqliteStatement all(db.handle(), "select x, x || '!' as loud, cast('b' as blob) from t order by rowid");
    EXPECT_EQ(SqliteRows::columnNames(all), (QStringList{"x", "loud", "cast('b' as blob)"}));
    const std::optional<std::vector<QStringList>> rows = SqliteRows::all(all);
    ASSERT_TRUE(rows);
    EXPECT_EQ(*rows, (std::vector<QStringList>{{"a", "a!", "b"}, {"", "", "b"}, {"c", "c!", "b"}}));

    // A handler that stops ends the reading without a failure.
    SqliteStatement some(db.handle(), "select x from t order by rowid");
    QList<qsizetype> numbers;
    EXPECT_TRUE(SqliteRows::forEach(some, [&numbers](const SqliteRow& row) {
        numbers << row.number();
        return row.number() < 2;
    }));
    EXPECT_EQ(numbers, (QList<qsizetype>{1, 2}));

    // A statement that fails part way through is a failure, whatever rows
    // came before; so is one that never prepared.
    SqliteConnection extremes(makeDatabase(QStringLiteral("numbers.db"), "(1), (-9223372036854775807 - 1)"),
                              Mode::ReadOnly);
    SqliteStatement failing(extremes.handle(), "select abs(x) from t order by rowid");
    int seen = 0;
    EXPECT_FALSE(SqliteRows::forEach(failing, [&seen](const SqliteRow&) { return ++seen > 0; }));
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(failing.errorText(), QStringLiteral("integer overflow"));
    SqliteStatement broken(db.handle(), "select nothing from nowhere");
    EXPECT_FALSE(SqliteRows::firstColumn(broken));
}

} // namespace

namespace {

// A database made in memory from a file's bytes changes nothing on the disk,
// and its bytes open as a file again; bytes that are no database fail when
// read, never before.
TEST_F(SqliteConnectionTest, ImagesInMemoryRoundTripAndRefuseGarbage)
{
    const QString file = makeDatabase(QStringLiteral("start.db"));
    const QByteArray onDisk = SqliteConnection(file, Mode::ReadOnly).image();
    ASSERT_FALSE(onDisk.isEmpty());

    SqliteConnection memory;
    ASSERT_TRUE(memory.openImage(onDisk));
    ASSERT_TRUE(memory.exec("insert into t values ('d')"));
    EXPECT_EQ(count(memory, "select count(*) from t"), 4);
    EXPECT_EQ(count(SqliteConnection(file, Mode::ReadOnly), "select count(*) from t"), 3);

    QFile copy(path(QStringLiteral("copy.db")));
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.write(memory.image());
    copy.close();
    EXPECT_EQ(count(SqliteConnection(copy.fileName(), Mode::ReadOnly), "select count(*) from t"), 4);

    SqliteConnection fresh;
    ASSERT_TRUE(fresh.openImage(QByteArray()));
    EXPECT_TRUE(fresh.exec("create table u (y)"));

    SqliteConnection garbage;
    if (garbage.openImage(QByteArray(4096, 'x'))) {
        EXPECT_FALSE(garbage.exec("select * from t"));
    }
    EXPECT_FALSE(garbage.errorText().isEmpty());
}

} // namespace
