#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

struct sqlite3;

namespace tessaryn {

// The record table of a label file as the data page edits it: pages of
// rows in the stored order, cell edits, new and deleted rows, selection
// marks, the grid's columns ("metadata"), the sort order ("dataOrderBy"),
// search, and serial numbers generated into a column.
//
// Every change is one transaction on the file. Column names coming from the
// page must be columns of the table and only reach SQL quoted; values and
// search text travel as bound parameters.
class DataGrid {
public:
    struct Column {
        QString name;
        QString label;
        QString datatype = QStringLiteral("string");
        bool editable = true;
    };

    struct Page {
        QStringList columns;            // the table's columns, mirovel_id and mirovel_selected first
        std::vector<QStringList> rows;  // values in `columns` order
        int total = 0;                  // rows matching the search
    };

    struct Sequence {
        int kind = 0; // as serial-number objects: 0 decimal, 1 hex, 2 letters, 3/4 long counters
        QString prefix;
        QString first = QStringLiteral("1");
        QString suffix;
        int step = 1;
        int count = 0;
        int startRow = 0; // first row (in the stored order) to receive a value
    };

    explicit DataGrid(const QString& labelFile);

    // Rows [offset, offset + limit) in the stored ordering, only rows with
    // `search` in some data column when it is not empty.
    std::optional<Page> page(int offset, int limit, const QString& search = QString());

    bool setValue(const QString& id, const QString& column, const QString& value);
    // Adds `count` empty, selected rows; their ids in order.
    std::optional<QStringList> addRows(int count);
    bool deleteRows(const QStringList& ids);
    bool setSelected(const QStringList& ids, bool selected);
    bool selectAll(bool selected);

    // The grid's columns as "metadata" describes them.
    std::optional<std::vector<Column>> columns();
    // Changes the label shown for a column.
    bool setColumnLabel(const QString& name, const QString& label);
    // Moves a column of the grid description to `position`.
    bool moveColumn(const QString& name, int position);
    // Adds a data column to the table and the grid.
    bool addColumn(const QString& name);
    // Stores the ordering as the column, ascending or descending; an empty
    // column restores the default (selected records first).
    bool setOrder(const QString& column, bool descending);

    // Writes a serial-number sequence into `column`, one value per row from
    // `startRow` on in the stored order, adding rows when the table ends
    // first. Returns the values written.
    std::optional<QStringList> fillSequence(const QString& column, const Sequence& sequence);

    const QString& lastError() const { return m_error; }

private:
    class Connection;
    bool fail(const QString& message);
    std::optional<QStringList> tableColumns(sqlite3* db);
    bool requireDataColumn(sqlite3* db, const QString& column);
    QString ordering(sqlite3* db);

    QString m_file;
    QString m_error;
};

} // namespace tessaryn
