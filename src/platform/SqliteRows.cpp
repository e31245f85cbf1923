/*
 * Hands the rows of a SqliteStatement to callers. forEach steps the statement and wraps each
 * current row in a SqliteRow that reads its columns through the statement. all() and firstColumn()
 * are forEach with a handler that copies texts. A SqliteRow holds only a reference, so it shows
 * the row the statement stands on now and must not outlive the handler call.
 */
#include "platform/SqliteRows.h"

#include "platform/SqliteStatement.h"

#include <sqlite3.h>

namespace tessaryn {

SqliteRow::SqliteRow(const SqliteStatement& statement, qsizetype number)
    : m_statement(statement)
    , m_number(number)
{
}

QString SqliteRow::text(int column) const
{
    return m_statement.columnText(column);
}

QByteArray SqliteRow::blob(int column) const
{
    return m_statement.columnBlob(column);
}

QStringList SqliteRow::texts() const
{
    const int columns = m_statement.columnCount();
    QStringList values;
    values.reserve(columns);
    for (int c = 0; c < columns; ++c)
        values << m_statement.columnText(c);
    return values;
}

QStringList SqliteRow::texts(const QList<int>& columns) const
{
    QStringList values;
    values.reserve(columns.size());
    for (const int c : columns)
        values << m_statement.columnText(c);
    return values;
}

QStringList SqliteRows::columnNames(const SqliteStatement& statement)
{
    QStringList names;
    for (int c = 0; c < statement.columnCount(); ++c)
        names << statement.columnName(c);
    return names;
}

bool SqliteRows::forEach(SqliteStatement& statement, const Handler& onRow)
{
    // An unprepared statement fails before any row, so the handler never runs.
    if (!statement.isValid())
        return false;
    qsizetype number = 0;
    while (statement.step()) {
        // The row number counts from 1. When the handler returns false, forEach returns true at
        // once and the statement is left mid-result, not reset.
        if (!onRow(SqliteRow(statement, ++number)))
            return true;
    }
    // step() returned false, either because the rows ran out (SQLITE_DONE) or because the
    // statement failed. If it fails after three rows, for example, those three were still handed
    // out and the result is false.
    return statement.lastResult() == SQLITE_DONE;
}

std::optional<std::vector<QStringList>> SqliteRows::all(SqliteStatement& statement)
{
    std::vector<QStringList> rows;
    // A failure anywhere drops the rows gathered so far.
    if (!forEach(statement, [&rows](const SqliteRow& row) {
            rows.push_back(row.texts());
            return true;
        }))
        return std::nullopt;
    return rows;
}

std::optional<QStringList> SqliteRows::firstColumn(SqliteStatement& statement)
{
    QStringList values;
    if (!forEach(statement, [&values](const SqliteRow& row) {
            values << row.text(0);
            return true;
        }))
        return std::nullopt;
    return values;
}

} // namespace tessaryn
