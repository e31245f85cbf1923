#pragma once

#include <QString>
#include <chrono>

struct sqlite3;

namespace tessaryn {

// Bounds what a label file can make SQLite do. A label file is a database
// from anyone: its views, triggers and stored orderings run inside our
// statements. install() gives a connection a time limit per statement (a
// statement running longer is interrupted and fails with timeoutMessage())
// and turns off the schema features a stored file has no business using.
class SqliteGuard {
public:
    static void install(sqlite3* db);

    // How long one statement may run. Tests shorten it.
    static void setTimeLimit(std::chrono::milliseconds limit);
    static std::chrono::milliseconds timeLimit();

    // True when a result code means the time limit stopped the statement.
    static bool timedOut(int resultCode);
    static QString timeoutMessage();

    // The tables a label file is made of must be plain tables: a view or a
    // virtual table under one of these names is refused.
    static bool labelTablesArePlain(sqlite3* db);
    static QString notPlainMessage();
};

} // namespace tessaryn
