/*
 * Reads tables of SQLite files for import. Each public entry checks the file's header, opens it
 * read-only, lists its tables and views, and hands one select to collect(). collect() maps the
 * statement's rows into an ImportedTable under the column, row, cell, cell-length and text bounds.
 * read() takes the table the caller names, matched against the listed names regardless of case,
 * while readLabelData() reads the record table of a label file without two of its columns.
 * Failures come back as nullopt with a translated message in `error`.
 */
#include "document/import/SqliteTableReader.h"

#include "document/LabelDatabase.h"
#include "document/import/ImportTextBudget.h"
#include "platform/SqliteConnection.h"
#include "platform/SqliteGuard.h"
#include "platform/SqliteRows.h"
#include "platform/SqliteStatement.h"
#include "platform/Translator.h"

#include <QFile>

namespace tessaryn {

namespace {

// SQLite opens anything and only fails at the first query: the file's magic
// is checked first so other files get a clear message.
SqliteConnection openDatabase(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened, or is shorter than 16 bytes, fails this comparison too and
    // gets the default connection.
    if (!file.open(QIODevice::ReadOnly) || file.read(16) != QByteArray("SQLite format 3\0", 16))
        return {};
    return SqliteConnection(path, SqliteConnection::Mode::ReadOnly);
}

QString notDatabase()
{
    return Translate(QStringLiteral("文件不是有效的 SQLite 数据库"));
}

std::optional<QStringList> listTables(const SqliteConnection& db)
{
    if (!db.isOpen())
        return std::nullopt;
    // The escaped underscore makes the pattern match only names that begin with the literal
    // "sqlite_", so those tables are left out. Tables and views come in the order of their rowids
    // in sqlite_master.
    SqliteStatement query(db.handle(), "select name from sqlite_master where type in ('table','view') "
                                       "and name not like 'sqlite\\_%' escape '\\' order by rowid");
    return SqliteRows::firstColumn(query);
}

// Runs a select and collects its rows within the import bounds. Columns
// named in `skip` are left out.
std::optional<ImportedTable> collect(const SqliteConnection& db, const QString& sql, const QStringList& skip,
                                     QString* error)
{
    // The row callback can only return false, so the reason is kept here and reported after
    // forEach() returns.
    std::optional<QString> failure;
    const auto fail = [error](const QString& message) -> std::optional<ImportedTable> {
        if (error)
            *error = message;
        return std::nullopt;
    };
    SqliteStatement query(db.handle(), sql);
    if (!query.isValid())
        return fail(Translate(QStringLiteral("无法读取数据表：")) + query.errorText());
    // `kept` holds the statement's column indexes to read and table.names the matching names, in
    // the same order.
    QList<int> kept;
    ImportedTable table;
    const QStringList names = SqliteRows::columnNames(query);
    for (int c = 0; c < names.size(); ++c) {
        // Matched regardless of case, so "MIROVEL_ID" is left out as well.
        if (skip.contains(names[c], Qt::CaseInsensitive))
            continue;
        kept << c;
        table.names << names[c];
    }
    // Checked once, from the names alone, before any row is read.
    if (kept.size() > ImportLimits::kMaxColumns)
        return fail(Translate(QStringLiteral("数据列数超过上限 %1")).arg(ImportLimits::kMaxColumns));
    // A view can make any amount of text from a small file.
    ImportTextBudget budget;
    const bool read = SqliteRows::forEach(query, [&](const SqliteRow& row) {
        if (table.rows.size() >= size_t(ImportLimits::kMaxRows))
            failure = Translate(QStringLiteral("数据行数超过上限 %1")).arg(ImportLimits::kMaxRows);
        else if (qint64(table.rows.size() + 1) * kept.size() > ImportLimits::kMaxCells)
            failure = tooManyCellsMessage();
        if (failure)
            return false;
        // Only the kept columns are read, in the order of `kept`.
        QStringList values = row.texts(kept);
        for (const QString& value : values) {
            if (value.size() > ImportLimits::kMaxCellChars) {
                failure =
                    Translate(QStringLiteral("单元格内容超过上限 %1 个字符")).arg(ImportLimits::kMaxCellChars);
                return false;
            }
        }
        // One budget covers the whole table, so text from all earlier rows counts toward this
        // row's check.
        if (!budget.add(values)) {
            failure = ImportTextBudget::message();
            return false;
        }
        table.rows.push_back(std::move(values));
        return true;
    });
    // A bound that was hit is reported first, since the callback's false also leaves `read` false.
    if (failure)
        return fail(*failure);
    // A view can also take any amount of time; the statement's time limit
    // stops it, and that is said as what it is, not as a fault of the file.
    if (!read && SqliteGuard::timedOut(query.lastResult()))
        return fail(Translate(QStringLiteral("读取数据源用时过长，已停止，没有导入任何数据")));
    // Any other stop is reported with the statement's own error text.
    if (!read)
        return fail(Translate(QStringLiteral("无法读取数据表：")) + query.errorText());
    return table;
}

} // namespace

std::optional<QStringList> SqliteTableReader::tableNames(const QString& path)
{
    return listTables(openDatabase(path));
}

std::optional<ImportedTable> SqliteTableReader::read(const QString& path, const QString& table, QString* error)
{
    const SqliteConnection db = openDatabase(path);
    const std::optional<QStringList> tables = listTables(db);
    if (!tables) {
        if (error)
            *error = notDatabase();
        return std::nullopt;
    }
    if (tables->isEmpty()) {
        if (error)
            *error = Translate(QStringLiteral("数据库中没有数据表"));
        return std::nullopt;
    }
    // The name reaches SQL only as one of the database's own tables, quoted.
    QString chosen = table.isEmpty() ? tables->first() : QString();
    // The first name equal regardless of case wins, and `chosen` keeps the database's own spelling
    // of it.
    for (const QString& name : *tables) {
        if (chosen.isEmpty() && name.compare(table, Qt::CaseInsensitive) == 0)
            chosen = name;
    }
    // The message lists every table, so the user sees which names are available.
    if (chosen.isEmpty()) {
        if (error)
            *error = Translate(QStringLiteral("数据库中没有名为“%1”的数据表，可选：%2"))
                         .arg(table, tables->join(QStringLiteral("、")));
        return std::nullopt;
    }
    // The empty skip list keeps every column.
    return collect(db, QStringLiteral("select * from ") + LabelDatabase::quoteIdentifier(chosen), {}, error);
}

bool SqliteTableReader::isLabelFile(const QString& path)
{
    const std::optional<QStringList> tables = tableNames(path);
    // Both tables must be listed. A file that is not a database gives nullopt, and so false.
    return tables && tables->contains(QStringLiteral("mirovel_data"), Qt::CaseInsensitive)
           && tables->contains(QStringLiteral("mirovel_config"), Qt::CaseInsensitive);
}

std::optional<ImportedTable> SqliteTableReader::readLabelData(const QString& path, QString* error)
{
    const SqliteConnection db = openDatabase(path);
    const std::optional<QStringList> tables = listTables(db);
    // A file that is not a database and one without the record table get the same message.
    if (!tables || !tables->contains(QStringLiteral("mirovel_data"), Qt::CaseInsensitive)) {
        if (error)
            *error = Translate(QStringLiteral("文件不是带数据的标签文件"));
        return std::nullopt;
    }
    // The two named columns are left out of the result, and the records come in rowid order.
    return collect(db, QStringLiteral("select * from mirovel_data order by rowid"),
                   {QStringLiteral("mirovel_id"), QStringLiteral("mirovel_selected")}, error);
}

} // namespace tessaryn
