#pragma once

#include <QByteArray>
#include <QString>

struct sqlite3;

namespace tessaryn {

// One open SQLite database, closed when the object goes. Every connection
// the program opens comes from here, so each gets the same settings: a wait
// for another writer's lock, and SqliteGuard's time limit and schema bounds
// (any database may come from anyone). Move-only: exactly one owner closes.
class SqliteConnection {
public:
    enum class Mode {
        // Reads an existing file; never creates or changes one.
        ReadOnly,
        // Reads and writes an existing file; a missing file is an error.
        ReadWrite,
        // Reads and writes, creating the file when it is missing.
        Create,
    };

    SqliteConnection() = default;
    // Opens at once; isOpen() and errorText() tell how it went.
    SqliteConnection(const QString& path, Mode mode);
    ~SqliteConnection();
    SqliteConnection(SqliteConnection&& other) noexcept;
    SqliteConnection& operator=(SqliteConnection&& other) noexcept;
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    // Closes what was open first. Backslashes in the path are read as folder
    // separators. False with errorText() when the file cannot be opened;
    // SQLite reads a file only at the first statement, so a file that is not
    // a database opens and fails there.
    bool open(const QString& path, Mode mode);
    // Opens a private database in memory holding a copy of `image` (the
    // bytes of a database file; empty for a new database). Nothing touches
    // the disk until image() is written somewhere.
    bool openImage(const QByteArray& image);
    void close();

    bool isOpen() const { return m_db != nullptr; }
    sqlite3* handle() const { return m_db; }

    // Runs statements whose rows nobody reads; false with errorText() on
    // failure.
    bool exec(const QByteArray& sql);

    // The bytes of the whole database as a file would hold them; empty
    // when nothing is open or SQLite could not make them.
    QByteArray image() const;

    // Why opening or the last statement failed: SqliteGuard's message when
    // the time limit stopped it, otherwise SQLite's own.
    QString errorText() const;
    // SQLite's extended result code of the last failure (0 when none).
    int extendedErrorCode() const;

    // How long a statement waits for another connection's lock.
    static constexpr int kBusyTimeoutMs = 5000;

private:
    sqlite3* m_db = nullptr;
    // Why the last open failed, kept once its connection is gone.
    QString m_openError;
    int m_openCode = 0;
};

} // namespace tessaryn
