#pragma once

#include "platform/LegacyText.h"

#include <QByteArray>
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

namespace tessaryn {

// One prepared statement, finalised on destruction. Statement text, bound
// texts, column names and text columns travel in the file's encoding; with
// Guess a text column that is not valid UTF-8 is read as GB18030.
class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, const char* sql, StoredEncoding encoding = StoredEncoding::Guess);
    SqliteStatement(sqlite3* db, const QString& sql, StoredEncoding encoding = StoredEncoding::Guess);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool isValid() const { return m_stmt != nullptr; }
    QString errorText() const { return m_error; }

    void bind(int index, const QString& text);
    void bind(int index, const QByteArray& blob);
    void bind(int index, qint64 number);
    // Ready to step again from the first row, the bound values kept.
    void reset();
    // Steps once; true while a row is available.
    bool step();
    // Result of the last step: SQLITE_DONE / SQLITE_ROW / an error code.
    int lastResult() const { return m_lastResult; }

    int columnCount() const;
    QString columnName(int column) const;
    QString columnText(int column) const;
    QString columnText(const char* name) const;
    QByteArray columnBlob(int column) const;
    qint64 columnInt64(int column) const;

private:
    void prepare(sqlite3* db, const QByteArray& sql);

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
    QString m_error;
    int m_lastResult = 0;
    StoredEncoding m_encoding = StoredEncoding::Guess;
};

} // namespace tessaryn
