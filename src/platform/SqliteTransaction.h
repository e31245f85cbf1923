#pragma once

#include <QString>

struct sqlite3;

namespace tessaryn {

// One write transaction on an open database: begun when made ("BEGIN
// IMMEDIATE", so a second writer is refused at once rather than at the
// commit), rolled back when it goes out of scope without a commit.
class SqliteTransaction {
public:
    explicit SqliteTransaction(sqlite3* db);
    ~SqliteTransaction();
    SqliteTransaction(const SqliteTransaction&) = delete;
    SqliteTransaction& operator=(const SqliteTransaction&) = delete;

    // False when it could not begin; errorText() says why.
    bool isOpen() const { return m_open; }
    // Commits; false (rolled back, errorText() set) when the commit failed.
    bool commit();
    void rollback();
    const QString& errorText() const { return m_error; }

private:
    sqlite3* m_db;
    bool m_open = false;
    QString m_error;
};

} // namespace tessaryn
