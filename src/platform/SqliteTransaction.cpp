/*
 * Wraps one write transaction: the constructor begins it, commit() ends it, and rollback(), also
 * run by the destructor, undoes it; m_open keeps each end from running twice.
 */
#include "platform/SqliteTransaction.h"

#include <sqlite3.h>

namespace tessaryn {

SqliteTransaction::SqliteTransaction(sqlite3* db)
    : m_db(db)
{
    m_open = db && sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!m_open && db)
        m_error = QString::fromUtf8(sqlite3_errmsg(db));
}

SqliteTransaction::~SqliteTransaction()
{
    rollback();
}

bool SqliteTransaction::commit()
{
    if (!m_open)
        return false;
    if (sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
        // ROLLBACK runs while m_open is still true, so a failed COMMIT leaves no transaction open.
        rollback();
        return false;
    }
    m_open = false;
    return true;
}

void SqliteTransaction::rollback()
{
    if (m_open)
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    m_open = false;
}

} // namespace tessaryn
