/*
 * Wraps one sqlite3 handle. open() works on a file and openImage() on an in-memory copy of
 * database bytes. Both close the previous handle and clear the kept error, then install
 * SqliteGuard before storing the new handle. While no handle is held, errorText() and
 * extendedErrorCode() answer from what the failed open kept; while one is held, they answer from
 * SQLite's last result. Moves hand the handle over, so only one object ever closes it.
 */
#include "platform/SqliteConnection.h"

#include "platform/Folders.h"
#include "platform/SqliteGuard.h"

#include <sqlite3.h>
#include <cstring>
#include <utility>

namespace tessaryn {

namespace {

// Create, and any value not listed, both mean read-write plus create.
int openFlags(SqliteConnection::Mode mode)
{
    switch (mode) {
    case SqliteConnection::Mode::ReadOnly:
        return SQLITE_OPEN_READONLY;
    case SqliteConnection::Mode::ReadWrite:
        return SQLITE_OPEN_READWRITE;
    case SqliteConnection::Mode::Create:
        break;
    }
    return SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
}

} // namespace

SqliteConnection::SqliteConnection(const QString& path, Mode mode)
{
    open(path, mode);
}

SqliteConnection::~SqliteConnection()
{
    close();
}

// The moved-from object is left closed with code 0, so its destructor closes nothing.
SqliteConnection::SqliteConnection(SqliteConnection&& other) noexcept
    : m_db(std::exchange(other.m_db, nullptr))
    , m_openError(std::move(other.m_openError))
    , m_openCode(std::exchange(other.m_openCode, 0))
{
}

SqliteConnection& SqliteConnection::operator=(SqliteConnection&& other) noexcept
{
    // Without this check a self-move would close the handle and then take the now-null one back.
    if (this != &other) {
        close();
        m_db = std::exchange(other.m_db, nullptr);
        m_openError = std::move(other.m_openError);
        m_openCode = std::exchange(other.m_openCode, 0);
    }
    return *this;
}

bool SqliteConnection::open(const QString& path, Mode mode)
{
    close();
    m_openError.clear();
    m_openCode = 0;
    // SQLite takes an empty name for a private temporary database, which
    // would take whatever is written and then vanish.
    if (path.isEmpty()) {
        m_openError = QStringLiteral("请先指定文件");
        m_openCode = SQLITE_CANTOPEN;
        return false;
    }
    sqlite3* db = nullptr;
    // A failed open can still return a handle that carries the message. That message and the
    // extended code are read first, then the handle is freed. When SQLite could not allocate a
    // handle, the generic text for the result code is used.
    const int result = sqlite3_open_v2(NormalizeSeparators(path).toUtf8().constData(), &db, openFlags(mode), nullptr);
    if (result != SQLITE_OK) {
        m_openError = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(result));
        m_openCode = db ? sqlite3_extended_errcode(db) : result;
        sqlite3_close_v2(db);
        return false;
    }
    // A statement waits up to kBusyTimeoutMs (5000 ms) for another connection's lock before it
    // fails as busy.
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // The guard goes on before m_db is set, so no statement can run on this handle without the
    // time limit and schema settings.
    SqliteGuard::install(db);
    m_db = db;
    return true;
}

bool SqliteConnection::openImage(const QByteArray& image)
{
    close();
    m_openError.clear();
    m_openCode = 0;
    sqlite3* db = nullptr;
    // An empty image leaves this new in-memory database empty, and no file is involved.
    int result = sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (result == SQLITE_OK && !image.isEmpty()) {
        // SQLite owns the copy from here and frees it with the connection.
        auto* bytes = static_cast<unsigned char*>(sqlite3_malloc64(sqlite3_uint64(image.size())));
        if (!bytes) {
            result = SQLITE_NOMEM;
        } else {
            std::memcpy(bytes, image.constData(), size_t(image.size()));
            // The database size and the buffer size are both the image size. For example, a
            // 4096-byte image starts as a 4096-byte database with no spare room.
            result = sqlite3_deserialize(db, "main", bytes, image.size(), image.size(),
                                         SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE);
        }
    }
    if (result != SQLITE_OK) {
        m_openError = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(result));
        // Here the plain result code is kept, not the handle's extended code.
        m_openCode = result;
        sqlite3_close_v2(db);
        return false;
    }
    SqliteGuard::install(db);
    m_db = db;
    return true;
}

QByteArray SqliteConnection::image() const
{
    if (!m_db)
        return {};
    sqlite3_int64 size = 0;
    // Flags 0 ask SQLite for a fresh copy from its own allocator, which is why it is freed below
    // after being copied. A null result means SQLite could not make one.
    unsigned char* bytes = sqlite3_serialize(m_db, "main", &size, 0);
    if (!bytes)
        return {};
    QByteArray copy(reinterpret_cast<const char*>(bytes), qsizetype(size));
    sqlite3_free(bytes);
    return copy;
}

void SqliteConnection::close()
{
    // A statement still open keeps the connection until it is finalised
    // instead of leaving it open for good.
    if (m_db)
        sqlite3_close_v2(m_db);
    // After this, isOpen() is false and another close() does nothing. The kept open error and code
    // stay as they were.
    m_db = nullptr;
}

bool SqliteConnection::exec(const QByteArray& sql)
{
    // sqlite3_exec runs every statement in `sql` in order and stops at the first failure. With no
    // callback, any rows are dropped. Nothing open also gives false.
    return m_db && sqlite3_exec(m_db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

QString SqliteConnection::errorText() const
{
    if (!m_db)
        return m_openError.isEmpty() ? QStringLiteral("尚未连接到数据库文件") : m_openError;
    const int code = sqlite3_errcode(m_db);
    if (code == SQLITE_OK)
        return {};
    // Extended codes keep the primary code in their low byte, so timedOut recognises the progress
    // handler's interrupt whatever extension it carries.
    if (SqliteGuard::timedOut(code))
        return SqliteGuard::timeoutMessage();
    return QString::fromUtf8(sqlite3_errmsg(m_db));
}

int SqliteConnection::extendedErrorCode() const
{
    if (!m_db)
        return m_openCode;
    const int code = sqlite3_extended_errcode(m_db);
    return code == SQLITE_OK ? 0 : code;
}

} // namespace tessaryn
