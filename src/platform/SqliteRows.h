#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace tessaryn {

class SqliteStatement;

// The row a statement stands on while SqliteRows hands it out. Texts are
// decoded in the statement's encoding; NULL reads as empty text and a blob
// as its bytes taken for text.
class SqliteRow {
public:
    SqliteRow(const SqliteStatement& statement, qsizetype number);

    // 1 for the first row of the result.
    qsizetype number() const { return m_number; }
    QString text(int column) const;
    QByteArray blob(int column) const;
    // Every column, or only the columns listed, in their order.
    QStringList texts() const;
    QStringList texts(const QList<int>& columns) const;

private:
    const SqliteStatement& m_statement;
    qsizetype m_number;
};

// Reads the result of a prepared statement.
class SqliteRows {
public:
    // Returns false to stop before the next row.
    using Handler = std::function<bool(const SqliteRow& row)>;

    static QStringList columnNames(const SqliteStatement& statement);
    // Steps through the rows, handing each to onRow. True when the rows ran
    // out or onRow stopped them; false when the statement failed (its
    // errorText() says why), even after some rows.
    static bool forEach(SqliteStatement& statement, const Handler& onRow);
    // Every row as texts; nothing when the statement failed.
    static std::optional<std::vector<QStringList>> all(SqliteStatement& statement);
    // The first column of every row; nothing when the statement failed.
    static std::optional<QStringList> firstColumn(SqliteStatement& statement);
};

} // namespace tessaryn
