/*
 * Wraps one prepared statement that finalises itself. Construction compiles the SQL, bind() fills
 * parameters and step() advances while recording the result and any error. The column readers read
 * the current row, and reset() rewinds. Text going in or out, including SQL given as a QString,
 * passes through the StoredEncoding chosen at construction, so literals and bound values match how
 * the file stores text. After a failed prepare, every call does nothing and returns empty or zero.
 */
#include "platform/SqliteStatement.h"

#include "platform/LegacyText.h"
#include "platform/SqliteGuard.h"

#include <sqlite3.h>

namespace tessaryn {

SqliteStatement::SqliteStatement(sqlite3* db, const char* sql, StoredEncoding encoding)
    : m_encoding(encoding)
{
    // The C string is handed to SQLite as its bytes, without re-encoding.
    prepare(db, QByteArray(sql));
}

SqliteStatement::SqliteStatement(sqlite3* db, const QString& sql, StoredEncoding encoding)
    : m_encoding(encoding)
{
    prepare(db, EncodeStoredText(sql, encoding));
}

void SqliteStatement::prepare(sqlite3* db, const QByteArray& sql)
{
    // The connection is kept even when preparing fails, so step() can ask it for its message.
    m_db = db;
    if (!db) {
        m_error = QStringLiteral("no database");
        return;
    }
    // Only the first statement in `sql` is compiled, and any text after it is ignored.
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &m_stmt, nullptr) != SQLITE_OK) {
        m_error = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(m_stmt);
}

void SqliteStatement::bind(int index, const QString& text)
{
    if (!m_stmt)
        return;
    const QByteArray bytes = EncodeStoredText(text, m_encoding);
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because `bytes` goes away at
    // return. Indexes count from 1, as in SQLite.
    sqlite3_bind_text(m_stmt, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
}

void SqliteStatement::bind(int index, const QByteArray& blob)
{
    if (!m_stmt)
        return;
    sqlite3_bind_blob(m_stmt, index, blob.constData(), int(blob.size()), SQLITE_TRANSIENT);
}

void SqliteStatement::bind(int index, qint64 number)
{
    if (m_stmt)
        sqlite3_bind_int64(m_stmt, index, number);
}

void SqliteStatement::reset()
{
    if (m_stmt)
        sqlite3_reset(m_stmt);
    // Bound values stay in place. The result goes back to 0, which counts as neither a row nor
    // done.
    m_lastResult = 0;
}

qint64 SqliteStatement::columnInt64(int column) const
{
    return m_stmt ? sqlite3_column_int64(m_stmt, column) : 0;
}

bool SqliteStatement::step()
{
    if (!m_stmt)
        return false;
    m_lastResult = sqlite3_step(m_stmt);
    // Only real failures set m_error. Running out of rows (SQLITE_DONE) returns false with no
    // message.
    if (m_lastResult != SQLITE_ROW && m_lastResult != SQLITE_DONE)
        m_error = SqliteGuard::timedOut(m_lastResult) ? SqliteGuard::timeoutMessage()
                                                      : QString::fromUtf8(sqlite3_errmsg(m_db));
    return m_lastResult == SQLITE_ROW;
}

int SqliteStatement::columnCount() const
{
    return m_stmt ? sqlite3_column_count(m_stmt) : 0;
}

QString SqliteStatement::columnName(int column) const
{
    if (!m_stmt)
        return {};
    const char* name = sqlite3_column_name(m_stmt, column);
    if (!name)
        return {};
    // Column names come from the SQL text. Under Guess they are read as UTF-8; otherwise they are
    // decoded like column values.
    return m_encoding == StoredEncoding::Guess ? QString::fromUtf8(name)
                                               : DecodeStoredText(QByteArrayView(name), m_encoding);
}

QString SqliteStatement::columnText(int column) const
{
    if (!m_stmt)
        return {};
    // The text is fetched before its byte count, as SQLite requires when a conversion may happen,
    // so the count matches the converted text. NULL gives empty text.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    if (!text)
        return {};
    return DecodeStoredText(QByteArrayView(text, sqlite3_column_bytes(m_stmt, column)), m_encoding);
}

QString SqliteStatement::columnText(const char* name) const
{
    for (int i = 0; i < columnCount(); ++i) {
        // The name must match exactly, byte for byte and case-sensitive, and the first equal
        // column wins. An unknown name gives empty text, the same as NULL.
        if (qstrcmp(sqlite3_column_name(m_stmt, i), name) == 0)
            return columnText(i);
    }
    return {};
}

QByteArray SqliteStatement::columnBlob(int column) const
{
    if (!m_stmt)
        return {};
    const void* data = sqlite3_column_blob(m_stmt, column);
    // NULL and a zero-length blob both give empty bytes.
    return data ? QByteArray(static_cast<const char*>(data), sqlite3_column_bytes(m_stmt, column))
                : QByteArray();
}

} // namespace tessaryn
