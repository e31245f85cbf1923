/*
 * Lists the machine's ODBC data sources and reads a table from one through Qt's QODBC driver.
 * sourceNames enumerates the sources with the ODBC environment API directly. tableNames and read
 * both go through withConnection, which accepts only a listed source name, opens a uniquely named
 * Qt connection, runs a callback on it and removes it afterwards. read picks one existing table or
 * view, selects its rows forward-only and checks the ImportLimits bounds as each row arrives, so
 * an oversized source fails before it is read to its end.
 */
#include "document/import/OdbcReader.h"

#include "document/import/ImportTextBudget.h"
#include "platform/Translator.h"

#include <QAtomicInt>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <sql.h>
#include <sqlext.h>

#include <functional>

namespace tessaryn {

namespace {

// Numbers each connection so that imports running at the same time get distinct names in Qt's
// process-wide connection registry.
QAtomicInt g_connectionNumber;

bool fail(QString* error, const QString& message)
{
    if (error)
        *error = message;
    return false;
}

// Opens a connection to the source for the length of `use`, then removes it.
bool withConnection(const OdbcReader::Source& source, QString* error,
                    const std::function<bool(QSqlDatabase&)>& use)
{
    // The name goes into the connection string: only a source the machine
    // defines is accepted, so no other connection settings can ride on it.
    if (!OdbcReader::sourceNames().contains(source.dsn))
        return fail(error, Translate(QStringLiteral("没有名为“%1”的 ODBC 数据源")).arg(source.dsn));
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC")))
        return fail(error, Translate(QStringLiteral("没有安装 ODBC 数据库驱动")));
    const QString name = QStringLiteral("tessaryn-import-%1").arg(g_connectionNumber.fetchAndAddRelaxed(1));
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), name);
        db.setDatabaseName(source.dsn);
        if (!source.user.isEmpty())
            db.setUserName(source.user);
        if (!source.password.isEmpty())
            db.setPassword(source.password);
        // When opening fails the callback never runs and ok stays false; error already holds the
        // driver's reason.
        if (!db.open()) {
            fail(error, Translate(QStringLiteral("无法连接 ODBC 数据源：")) + db.lastError().text());
        } else {
            ok = use(db);
            db.close();
        }
    }
    // The QSqlDatabase handle leaves scope in the block above before this call, since Qt expects
    // no copy of a connection to remain when it is removed.
    QSqlDatabase::removeDatabase(name);
    return ok;
}

QStringList tablesOf(QSqlDatabase& db)
{
    QStringList names = db.tables(QSql::Tables);
    names += db.tables(QSql::Views);
    return names;
}

} // namespace

QStringList OdbcReader::sourceNames()
{
    QStringList names;
    SQLHENV env = SQL_NULL_HENV;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env)))
        return names;
    // The environment must declare ODBC 3 behaviour before SQLDataSources may be called on it.
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLCHAR dsn[SQL_MAX_DSN_LENGTH + 1];
    SQLCHAR description[512];
    SQLSMALLINT dsnLength = 0;
    SQLSMALLINT descriptionLength = 0;
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    // SQL_FETCH_FIRST starts the list and SQL_FETCH_NEXT continues it; the loop ends at the first
    // call that does not succeed, normally when no source is left.
    while (SQL_SUCCEEDED(SQLDataSources(env, direction, dsn, sizeof dsn, &dsnLength, description,
                                        sizeof description, &descriptionLength))) {
        names << QString::fromUtf8(reinterpret_cast<const char*>(dsn));
        direction = SQL_FETCH_NEXT;
    }
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    // A name listed more than once is kept once.
    names.removeDuplicates();
    return names;
}

std::optional<QStringList> OdbcReader::tableNames(const Source& source, QString* error)
{
    QStringList names;
    if (!withConnection(source, error, [&names](QSqlDatabase& db) {
            names = tablesOf(db);
            return true;
        }))
        return std::nullopt;
    return names;
}

std::optional<ImportedTable> OdbcReader::read(const Source& source, QString* error)
{
    ImportedTable table;
    const bool ok = withConnection(source, error, [&](QSqlDatabase& db) {
        const QStringList tables = tablesOf(db);
        if (tables.isEmpty())
            return fail(error, Translate(QStringLiteral("数据库中没有数据表")));
        // Only one of the source's own tables, quoted by its driver, goes
        // into the statement.
        QString chosen = source.table.isEmpty() ? tables.first() : QString();
        for (const QString& name : tables) {
            if (chosen.isEmpty() && name.compare(source.table, Qt::CaseInsensitive) == 0)
                chosen = name;
        }
        if (chosen.isEmpty())
            return fail(error, Translate(QStringLiteral("数据库中没有名为“%1”的数据表，可选：%2"))
                                   .arg(source.table, tables.join(QStringLiteral("、"))));
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (!query.exec(QStringLiteral("select * from ")
                        + db.driver()->escapeIdentifier(chosen, QSqlDriver::TableName)))
            return fail(error, Translate(QStringLiteral("无法读取数据表：")) + query.lastError().text());
        const QSqlRecord record = query.record();
        if (record.count() > ImportLimits::kMaxColumns)
            return fail(error, Translate(QStringLiteral("数据列数超过上限 %1")).arg(ImportLimits::kMaxColumns));
        for (int c = 0; c < record.count(); ++c)
            table.names << record.fieldName(c);
        ImportTextBudget budget;
        while (query.next()) {
            if (table.rows.size() >= size_t(ImportLimits::kMaxRows))
                return fail(error, Translate(QStringLiteral("数据行数超过上限 %1")).arg(ImportLimits::kMaxRows));
            // The cell bound is checked before the row is read. With 100 columns, 100,000 rows fit
            // exactly and the next row passes the bound.
            if (qint64(table.rows.size() + 1) * record.count() > ImportLimits::kMaxCells)
                return fail(error, tooManyCellsMessage());
            QStringList row;
            for (int c = 0; c < record.count(); ++c) {
                row << query.value(c).toString();
                if (row.last().size() > ImportLimits::kMaxCellChars)
                    return fail(error,
                                Translate(QStringLiteral("单元格内容超过上限 %1 个字符")).arg(ImportLimits::kMaxCellChars));
            }
            if (!budget.add(row))
                return fail(error, ImportTextBudget::message());
            table.rows.push_back(std::move(row));
        }
        // next() also returns false when fetching fails, so the query is checked for an error
        // before the rows are accepted.
        if (query.lastError().isValid())
            return fail(error, Translate(QStringLiteral("无法读取数据表：")) + query.lastError().text());
        return true;
    });
    // On failure, any rows already read are dropped.
    if (!ok)
        return std::nullopt;
    return table;
}

} // namespace tessaryn
