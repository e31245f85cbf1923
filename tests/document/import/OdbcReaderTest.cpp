/*
 * Tests OdbcReader against a real ODBC data source. SetUp builds an SQLite database with two
 * tables and writes a driver entry and a data-source entry into the fixture's private root. It
 * then points the unixODBC lookup variables at those files, so the test sees that definition. One
 * test lists sources and tables, reads a table named in another case, and imports it into the
 * label through DataSourceImport. The other test feeds source and table names that carry extra
 * settings or SQL, and checks that each is refused and that the table still holds its two rows.
 */
#include "document/import/DataImporter.h"
#include "document/import/DataSourceImport.h"
#include "document/import/OdbcReader.h"
#include "ImportFixture.h"

#include <QDir>
#include <QDirIterator>

using namespace tessaryn;
using namespace tessaryn::test;

namespace {

// The SQLite ODBC driver as Debian installs it (libsqliteodbc).
QString sqliteOdbcDriver()
{
    // Each base folder is searched with its subfolders, so a driver kept below the base is found
    // too. The first match wins. An empty result makes SetUp stop with the install hint.
    for (const QString& base : {QStringLiteral("/usr/lib"), QStringLiteral("/usr/lib64"), QStringLiteral("/usr/local/lib")}) {
        QDirIterator it(base, {QStringLiteral("libsqlite3odbc.so")}, QDir::Files, QDirIterator::Subdirectories);
        if (it.hasNext())
            return it.next();
    }
    return {};
}

// Only the data-source name and the table are set. An empty table suits calls such as tableNames,
// which read no table.
OdbcReader::Source source(const QString& dsn, const QString& table = QString())
{
    OdbcReader::Source s;
    s.dsn = dsn;
    s.table = table;
    return s;
}

// A data source "TessarynParts" over an SQLite database, defined in a
// private odbc.ini (ODBCSYSINI and ODBCINI point at the test's folder).
class OdbcReaderTest : public ImportFixture {
protected:
    void SetUp() override
    {
        // The base SetUp saves the empty label first. An ASSERT failing there or below ends the
        // test before it runs.
        ImportFixture::SetUp();
        const QString driver = sqliteOdbcDriver();
        ASSERT_FALSE(driver.isEmpty()) << "the SQLite ODBC driver (libsqliteodbc) is not installed";
        database = root.path(QStringLiteral("parts.db"));
        {
            // LabelDatabase serves here as a plain SQLite handle on parts.db. The inner block ends
            // its lifetime before the ODBC driver opens the same file.
            LabelDatabase db;
            ASSERT_TRUE(db.Open(database));
            ASSERT_TRUE(db.Execute(QStringLiteral("create table parts (no integer, name text, note text)")));
            // Row 1 holds non-ASCII text, to check it survives the driver. Row 2 has a NULL note,
            // which the reading test expects as a null QString.
            ASSERT_TRUE(db.Execute(QStringLiteral("insert into parts values (1, '端子', 'a'), (2, 'bolt', NULL)")));
            // A second table, so tableNames has more than the one name to choose from.
            ASSERT_TRUE(db.Execute(QStringLiteral("create table other (x text)")));
        }
        // odbcinst.ini names the driver TessarynSQLite by its found path. odbc.ini defines
        // TessarynParts over that driver and the database file.
        writeFile(QStringLiteral("odbcinst.ini"),
                  "[TessarynSQLite]\nDescription=SQLite3\nDriver=" + driver.toUtf8() + "\n");
        writeFile(QStringLiteral("odbc.ini"),
                  "[TessarynParts]\nDriver=TessarynSQLite\nDatabase=" + database.toUtf8() + "\n");
        // ODBCSYSINI names the folder that holds odbcinst.ini (the root, from an empty name).
        // ODBCINI names the odbc.ini file itself.
        qputenv("ODBCSYSINI", root.path(QString()).toUtf8());
        qputenv("ODBCINI", root.path(QStringLiteral("odbc.ini")).toUtf8());
    }
    void TearDown() override
    {
        // Cleared so that later tests in the same process do not read definitions whose files the
        // TempRoot removes.
        qunsetenv("ODBCSYSINI");
        qunsetenv("ODBCINI");
    }

    QString database;
};

TEST_F(OdbcReaderTest, ReadsATableOfADataSource)
{
    EXPECT_TRUE(OdbcReader::sourceNames().contains(QStringLiteral("TessarynParts")));
    QString error;
    const std::optional<QStringList> tables = OdbcReader::tableNames(source(QStringLiteral("TessarynParts")), &error);
    ASSERT_TRUE(tables) << error.toStdString();
    EXPECT_TRUE(tables->contains(QStringLiteral("parts")));

    // The table is created as "parts" and asked for as "PARTS". The returned column names still
    // keep the database's own spelling.
    const std::optional<ImportedTable> table =
        OdbcReader::read(source(QStringLiteral("TessarynParts"), QStringLiteral("PARTS")), &error);
    ASSERT_TRUE(table) << error.toStdString();
    EXPECT_EQ(table->names, (QStringList{QStringLiteral("no"), QStringLiteral("name"), QStringLiteral("note")}));
    ASSERT_EQ(table->rows.size(), 2u);
    EXPECT_EQ(table->rows[0], (QStringList{QStringLiteral("1"), QStringLiteral("端子"), QStringLiteral("a")}));
    EXPECT_EQ(table->rows[1], (QStringList{QStringLiteral("2"), QStringLiteral("bolt"), QString()}));

    // Through the source description the pages send; the password is used
    // for the connection and never kept with the label.
    Json::Value define(Json::objectValue);
    define["type"] = "odbc";
    define["dsn"] = "TessarynParts";
    define["table"] = "parts";
    define["user"] = "me";
    define["password"] = "secret";
    ImportSummary summary;
    ASSERT_TRUE(DataSourceImport::run(doc, define, &summary, &error)) << error.toStdString();
    EXPECT_EQ(summary.rows, 2);
    EXPECT_FALSE(doc.dataSourceDefine().isMember("password"));
    EXPECT_EQ(doc.dataSourceDefine()["user"].asString(), "me");
    // "no" is quoted because NO is an SQLite keyword. The import writes the rows into mirovel_data
    // inside the label file.
    EXPECT_EQ(query(QStringLiteral("select \"no\", name from mirovel_data order by rowid")),
              (QStringList{QStringLiteral("1|端子"), QStringLiteral("2|bolt")}));
}

TEST_F(OdbcReaderTest, UnknownSourcesAndTablesAreRefused)
{
    struct Case {
        int line;
        OdbcReader::Source source;
        const char* message; // start of the message
    };
    // Each case records __LINE__ so that a failure names its own entry.
    const Case cases[] = {
        {__LINE__, source(QStringLiteral("Nowhere")), "没有名为“Nowhere”的 ODBC 数据源"},
        // Connection settings cannot ride on a source name.
        {__LINE__, source(QStringLiteral("TessarynParts;Database=/etc/passwd")), "没有名为"},
        {__LINE__, source(QStringLiteral("TessarynParts"), QStringLiteral("parts; drop table parts")), "数据库中没有名为"},
    };
    for (const Case& c : cases) {
        QString error;
        EXPECT_FALSE(OdbcReader::read(c.source, &error)) << "line " << c.line;
        EXPECT_TRUE(error.startsWith(QString::fromUtf8(c.message))) << "line " << c.line << ": " << error.toStdString();
    }
    // After the refused cases parts still counts 2 rows, so neither the added Database setting nor
    // the appended drop statement took effect.
    LabelDatabase db;
    ASSERT_TRUE(db.Open(database));
    ASSERT_TRUE(db.Execute(QStringLiteral("select count(*) from parts")));
    EXPECT_EQ(db.Value(0, db.columnNames().first()), QStringLiteral("2"));
}

} // namespace
