#include "platform/SqliteGuard.h"

#include "platform/SqliteStatement.h"

#include <atomic>
#include <sqlite3.h>

namespace tessaryn {

namespace {

using Clock = std::chrono::steady_clock;

std::atomic<long long> g_limitMs{10000};
// Statements run on the thread that steps them, so the deadline of the one
// running now is per thread; a new statement starts a new deadline.
thread_local Clock::time_point t_deadline = Clock::time_point::max();

int onTrace(unsigned, void*, void*, void*)
{
    t_deadline = Clock::now() + std::chrono::milliseconds(g_limitMs.load());
    return 0;
}

int onProgress(void*)
{
    return Clock::now() > t_deadline ? 1 : 0;
}

const char* const kLabelTables[] = {"label_define", "label_resource", "mirovel_data", "mirovel_config"};

} // namespace

void SqliteGuard::install(sqlite3* db)
{
    if (!db)
        return;
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, onTrace, nullptr);
    sqlite3_progress_handler(db, 1000, onProgress, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
}

void SqliteGuard::setTimeLimit(std::chrono::milliseconds limit)
{
    g_limitMs = limit.count();
}

std::chrono::milliseconds SqliteGuard::timeLimit()
{
    return std::chrono::milliseconds(g_limitMs.load());
}

bool SqliteGuard::timedOut(int resultCode)
{
    return (resultCode & 0xff) == SQLITE_INTERRUPT;
}

QString SqliteGuard::timeoutMessage()
{
    return QStringLiteral("标签文件中的查询用时过长，已停止。请检查数据的排序设置。");
}

bool SqliteGuard::labelTablesArePlain(sqlite3* db)
{
    // A view, trigger or index under a label table's name, or a virtual
    // table (a "table" in the schema, made by CREATE VIRTUAL TABLE), would
    // run code of the file's choosing when the table is read. One statement:
    // every label opened passes through here.
    SqliteStatement query(db, "select count(*) from sqlite_master where lower(name) in (?, ?, ?, ?) "
                              "and (type<>'table' or sql like 'create virtual%')");
    int i = 1;
    for (const char* name : kLabelTables)
        query.bind(i++, QString::fromLatin1(name));
    // A file that is not a database at all fails later with SQLite's own
    // message; only a schema that could be read is judged here.
    return !query.step() || query.columnText(0) == QLatin1String("0");
}

QString SqliteGuard::notPlainMessage()
{
    return QStringLiteral("不是标签文件：标签文件中的表格式不正确");
}

} // namespace tessaryn
