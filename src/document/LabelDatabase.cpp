/*
 * Wraps one SQLite connection to a label file, opened from disk or from bytes in memory, and keeps
 * the rows of the last SELECT as text. Open and OpenImage close any previous connection, then
 * adoptConnection checks the tables, makes sure the config table exists and reads the file's
 * encoding. Every other member that touches the file needs that successful open first; until then
 * it fails with a message in m_lastError. Execute fills m_rows, m_columnNames and m_columnIndex
 * together, and Value, hasValueLongerThan and copyResultFrom read that shared state.
 */
#include "document/LabelDatabase.h"

#include "document/LabelFileEncoding.h"
#include "platform/FileHelpers.h"
#include "platform/Folders.h"
#include "platform/SqliteGuard.h"
#include "platform/SqliteRows.h"
#include "platform/SqliteStatement.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

namespace tessaryn {

LabelDatabase::~LabelDatabase()
{
    Close();
}

// Trims the name, doubles each embedded quote and wraps the result in quotes, so ` a"b ` becomes
// `"a""b"` and cannot end the identifier early.
QString LabelDatabase::quoteIdentifier(const QString& name)
{
    QString quoted = name.trimmed();
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

bool LabelDatabase::Open(const QString& file)
{
    // Closing first means a failed open never leaves the earlier file connected.
    Close();
    if (file.isEmpty()) {
        m_lastError = QStringLiteral("请先指定文件");
        return false;
    }
    m_fileName = file;
    // m_fileName is set before this open is tried, so it names the file even when opening fails.
    if (!m_db.open(file, SqliteConnection::Mode::Create)) {
        m_lastError = m_db.errorText();
        return false;
    }
    return adoptConnection();
}

bool LabelDatabase::OpenImage(const QByteArray& bytes)
{
    Close();
    // An in-memory label has no file, so fileName() reads empty afterwards.
    m_fileName.clear();
    if (!m_db.openImage(bytes)) {
        m_lastError = m_db.errorText();
        return false;
    }
    return adoptConnection();
}

bool LabelDatabase::adoptConnection()
{
    if (!SqliteGuard::labelTablesArePlain(m_db.handle())) {
        m_lastError = SqliteGuard::notPlainMessage();
        // The connection is closed before anything is written, so a refused file gets no config
        // table.
        m_db.close();
        return false;
    }
    // When the table already exists this statement fails, and that failure is ignored on purpose.
    m_db.exec("create table mirovel_config ( key text not null, value text null ) ");
    m_encoding = LabelFileEncoding::detect(m_db.handle());
    m_connected = true;
    return true;
}

void LabelDatabase::Close()
{
    m_db.close();
    m_connected = false;
}

bool LabelDatabase::requireConnection()
{
    if (m_connected)
        return true;
    m_lastError = QStringLiteral("尚未连接到数据库文件");
    return false;
}

bool LabelDatabase::Execute(const QString& sql)
{
    if (!requireConnection())
        return false;
    const QString statement = sql.trimmed();
    // Only text that starts with "SELECT " after trimming, in any letter case, takes the result
    // path; anything else runs as one encoded statement and leaves the previous result rows
    // untouched.
    if (!statement.toUpper().startsWith(QStringLiteral("SELECT "))) {
        if (!m_db.exec(EncodeStoredText(statement, m_encoding))) {
            m_lastError = m_db.errorText();
            return false;
        }
        return true;
    }
    ClearResult();
    SqliteStatement query(m_db.handle(), statement, m_encoding);
    m_columnNames = SqliteRows::columnNames(query);
    // When a column name repeats, its first position wins: for columns a, b, a, Value(row, "a")
    // reads column 0.
    for (int c = 0; c < m_columnNames.size(); ++c) {
        if (!m_columnIndex.contains(m_columnNames[c]))
            m_columnIndex.insert(m_columnNames[c], c);
    }
    const bool read = SqliteRows::forEach(query, [this](const SqliteRow& row) {
        m_rows.push_back(row.texts());
        return true;
    });
    // Rows read before a step failed stay in m_rows.
    if (!read) {
        m_lastError = query.errorText();
        return false;
    }
    return true;
}

QString LabelDatabase::Value(int row, const QString& column)
{
    // The column is checked before the row, so a bad column with a bad row reports the column.
    const auto found = m_columnIndex.constFind(column);
    if (found == m_columnIndex.constEnd()) {
        m_lastError = QStringLiteral("指定的列不存在 ");
        return {};
    }
    if (row < 0 || row >= RowCount()) {
        m_lastError = QStringLiteral("行号超界 ");
        return {};
    }
    const QStringList& values = m_rows[size_t(row)];
    // A row holding fewer values than the column index expects gives empty text.
    return *found < values.size() ? values[*found] : QString();
}

bool LabelDatabase::updateRow(sqlite3* db, const QString& table, const QString& id, const QString& column,
                              const QString& value, QString* error, StoredEncoding encoding)
{
    SqliteStatement update(db,
                           QStringLiteral("update ") + quoteIdentifier(table) + QStringLiteral("  set ")
                               + quoteIdentifier(column) + QStringLiteral("=?  where  mirovel_id=?"),
                           encoding);
    update.bind(1, value);
    update.bind(2, id);
    // The row is chosen by its mirovel_id. An id that matches no row still finishes with
    // SQLITE_DONE and counts as success.
    update.step();
    if (update.isValid() && update.lastResult() == SQLITE_DONE)
        return true;
    if (error)
        *error = update.errorText();
    return false;
}

QString LabelDatabase::readConfig(sqlite3* db, const QString& key, StoredEncoding encoding)
{
    SqliteStatement query(db, "SELECT value FROM  mirovel_config where key=?", encoding);
    query.bind(1, key);
    return query.step() ? query.columnText(0) : QString();
}

bool LabelDatabase::writeConfig(sqlite3* db, const QString& key, const QString& value, StoredEncoding encoding)
{
    // Deleting before inserting keeps at most one row per key. Only the insert decides the result.
    SqliteStatement remove(db, " delete from mirovel_config   where key=?", encoding);
    remove.bind(1, key);
    remove.step();
    SqliteStatement insert(db, "insert into  mirovel_config  ( key , value) values ( ? ,  ?)", encoding);
    insert.bind(1, key);
    insert.bind(2, value);
    insert.step();
    return insert.lastResult() == SQLITE_DONE;
}

bool LabelDatabase::Update(const QString& table, const QString& id, const QString& column, const QString& value)
{
    return requireConnection() && updateRow(m_db.handle(), table, id, column, value, &m_lastError, m_encoding);
}

QString LabelDatabase::GetConfig(const QString& key)
{
    return requireConnection() ? readConfig(m_db.handle(), key, m_encoding) : QString();
}

bool LabelDatabase::PutConfig(const QString& key, const QString& value)
{
    return requireConnection() && writeConfig(m_db.handle(), key, value, m_encoding);
}

bool LabelDatabase::PutResource(const QString& table, const QString& name, const QString& file)
{
    if (!requireConnection())
        return false;
    QFile source(NormalizeSeparators(file));
    if (!source.open(QIODevice::ReadOnly)) {
        m_lastError = QStringLiteral("无法读取文件 ") + file;
        return false;
    }
    return PutResourceBytes(table, name, source.readAll());
}

bool LabelDatabase::PutResourceBytes(const QString& table, const QString& name, const QByteArray& bytes)
{
    if (!requireConnection())
        return false;
    const QString quoted = quoteIdentifier(table);
    // The CREATE fails harmlessly when the table already exists. Its name is quoted like every
    // caller-given name.
    m_db.exec((QStringLiteral("CREATE TABLE ") + quoted + QStringLiteral("(name  text , data  blob) ")).toUtf8());
    // Removing any row with the same name first makes this replace a resource instead of adding a
    // duplicate.
    SqliteStatement remove(m_db.handle(), QStringLiteral("delete from ") + quoted + QStringLiteral(" where name=?"),
                           m_encoding);
    remove.bind(1, name);
    remove.step();
    SqliteStatement insert(m_db.handle(), QStringLiteral("insert into ") + quoted + QStringLiteral(" values (?,?);"),
                           m_encoding);
    insert.bind(1, name);
    insert.bind(2, bytes);
    insert.step();
    if (insert.lastResult() != SQLITE_DONE) {
        m_lastError = insert.errorText();
        return false;
    }
    return true;
}

bool LabelDatabase::GetResource(const QString& table, const QString& name, const QString& file)
{
    if (!requireConnection())
        return false;
    SqliteStatement query(m_db.handle(),
                          QStringLiteral("select name,  data from ") + quoteIdentifier(table)
                              + QStringLiteral("  where name=?;"),
                          m_encoding);
    query.bind(1, name);
    // Column 1 is the blob. A missing row gives empty bytes.
    const QByteArray bytes = query.step() ? query.columnBlob(1) : QByteArray();
    const QString target = NormalizeSeparators(file);
    MakeFolders(QFileInfo(target).absolutePath());
    // A missing resource still leaves an (empty) file behind, as callers
    // test for the picture by loading it.
    if (!WriteFileAtomically(target, bytes)) {
        m_lastError = QStringLiteral("无法写入文件 ") + file;
        return false;
    }
    return true;
}

// Sizes are counted in QString units, so with chars = 3 the value "abcd" makes this true.
bool LabelDatabase::hasValueLongerThan(int chars) const
{
    for (const QStringList& row : m_rows) {
        for (const QString& value : row) {
            if (value.size() > chars)
                return true;
        }
    }
    return false;
}

void LabelDatabase::ClearResult()
{
    m_rows.clear();
    m_columnIndex.clear();
    m_columnNames.clear();
    m_lastError.clear();
}

// The encoding and file name come along with the rows, but lastError does not.
void LabelDatabase::copyResultFrom(const LabelDatabase& other)
{
    m_rows = other.m_rows;
    m_columnIndex = other.m_columnIndex;
    m_columnNames = other.m_columnNames;
    m_encoding = other.m_encoding;
    m_fileName = other.m_fileName;
}

void LabelDatabase::MakeEmptyRows(int count)
{
    ClearResult();
    // A negative count gives no rows. The rows are empty and the column index is cleared, so Value
    // reports a missing column until another SELECT runs.
    m_rows.resize(size_t(std::max(0, count)));
}

} // namespace tessaryn
