#include "document/import/SqliteTableReader.h"

#include "document/LabelDatabase.h"
#include "platform/Folders.h"
#include "platform/SqliteStatement.h"
#include "platform/Translator.h"

#include <QFile>

#include <sqlite3.h>

namespace tessaryn {

namespace {

// A read-only connection, closed on destruction.
class ReadOnlyDatabase {
public:
    explicit ReadOnlyDatabase(const QString& path)
    {
        // SQLite opens anything and only fails at the first query: check
        // the file's magic first so other files get a clear message.
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) || file.read(16) != QByteArray("SQLite format 3\0", 16))
            return;
        if (sqlite3_open_v2(NormalizeSeparators(path).toUtf8().constData(), &m_db, SQLITE_OPEN_READONLY, nullptr)
            != SQLITE_OK) {
            sqlite3_close(m_db);
            m_db = nullptr;
        }
    }
    ~ReadOnlyDatabase() { sqlite3_close(m_db); }
    sqlite3* handle() const { return m_db; }

private:
    sqlite3* m_db = nullptr;
};

QString notDatabase()
{
    return Translate(QStringLiteral("文件不是有效的 SQLite 数据库"));
}

std::optional<QStringList> listTables(sqlite3* db)
{
    SqliteStatement query(db, "select name from sqlite_master where type in ('table','view') "
                              "and name not like 'sqlite\\_%' escape '\\' order by rowid");
    QStringList names;
    while (query.step())
        names << query.columnText(0);
    if (!query.isValid() || query.lastResult() != SQLITE_DONE)
        return std::nullopt;
    return names;
}

// Runs a select and collects its rows within the import bounds. Columns
// named in `skip` are left out.
std::optional<ImportedTable> collect(sqlite3* db, const QString& sql, const QStringList& skip, QString* error)
{
    const auto fail = [error](const QString& message) -> std::optional<ImportedTable> {
        if (error)
            *error = message;
        return std::nullopt;
    };
    SqliteStatement query(db, sql);
    if (!query.isValid())
        return fail(Translate(QStringLiteral("无法读取数据表：")) + query.errorText());
    QList<int> kept;
    ImportedTable table;
    for (int c = 0; c < query.columnCount(); ++c) {
        const QString name = query.columnName(c);
        if (skip.contains(name, Qt::CaseInsensitive))
            continue;
        kept << c;
        table.names << name;
    }
    if (kept.size() > ImportLimits::kMaxColumns)
        return fail(Translate(QStringLiteral("数据列数超过上限 %1")).arg(ImportLimits::kMaxColumns));
    while (query.step()) {
        if (table.rows.size() >= size_t(ImportLimits::kMaxRows))
            return fail(Translate(QStringLiteral("数据行数超过上限 %1")).arg(ImportLimits::kMaxRows));
        if (qint64(table.rows.size() + 1) * kept.size() > ImportLimits::kMaxCells)
            return fail(tooManyCellsMessage());
        QStringList row;
        row.reserve(kept.size());
        for (const int c : kept) {
            row << query.columnText(c);
            if (row.last().size() > ImportLimits::kMaxCellChars)
                return fail(Translate(QStringLiteral("单元格内容超过上限 %1 个字符")).arg(ImportLimits::kMaxCellChars));
        }
        table.rows.push_back(std::move(row));
    }
    if (query.lastResult() != SQLITE_DONE)
        return fail(Translate(QStringLiteral("无法读取数据表：")) + query.errorText());
    return table;
}

} // namespace

std::optional<QStringList> SqliteTableReader::tableNames(const QString& path)
{
    ReadOnlyDatabase db(path);
    return db.handle() ? listTables(db.handle()) : std::nullopt;
}

std::optional<ImportedTable> SqliteTableReader::read(const QString& path, const QString& table, QString* error)
{
    ReadOnlyDatabase db(path);
    const std::optional<QStringList> tables = db.handle() ? listTables(db.handle()) : std::nullopt;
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
    for (const QString& name : *tables) {
        if (chosen.isEmpty() && name.compare(table, Qt::CaseInsensitive) == 0)
            chosen = name;
    }
    if (chosen.isEmpty()) {
        if (error)
            *error = Translate(QStringLiteral("数据库中没有名为“%1”的数据表，可选：%2"))
                         .arg(table, tables->join(QStringLiteral("、")));
        return std::nullopt;
    }
    return collect(db.handle(), QStringLiteral("select * from ") + LabelDatabase::quoteIdentifier(chosen), {}, error);
}

bool SqliteTableReader::isLabelFile(const QString& path)
{
    const std::optional<QStringList> tables = tableNames(path);
    return tables && tables->contains(QStringLiteral("mirovel_data"), Qt::CaseInsensitive)
           && tables->contains(QStringLiteral("mirovel_config"), Qt::CaseInsensitive);
}

std::optional<ImportedTable> SqliteTableReader::readLabelData(const QString& path, QString* error)
{
    ReadOnlyDatabase db(path);
    const std::optional<QStringList> tables = db.handle() ? listTables(db.handle()) : std::nullopt;
    if (!tables || !tables->contains(QStringLiteral("mirovel_data"), Qt::CaseInsensitive)) {
        if (error)
            *error = Translate(QStringLiteral("文件不是带数据的标签文件"));
        return std::nullopt;
    }
    return collect(db.handle(), QStringLiteral("select * from mirovel_data order by rowid"),
                   {QStringLiteral("mirovel_id"), QStringLiteral("mirovel_selected")}, error);
}

} // namespace tessaryn
