#pragma once

#include "document/import/ImportedTable.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace tessaryn {

// Tables of SQLite databases, opened read-only: any table or view of a
// database file, and the records of another label file.
class SqliteTableReader {
public:
    // The database's tables and views, without SQLite's own; nullopt when
    // the file is not a database.
    static std::optional<QStringList> tableNames(const QString& path);
    // All rows of `table` (empty: the first table). The table must be one
    // the database has.
    static std::optional<ImportedTable> read(const QString& path, const QString& table, QString* error);
    // The data columns of a label file's records, in the order they were
    // added (values of older GBK label files are read as such).
    static std::optional<ImportedTable> readLabelData(const QString& path, QString* error);
    // Whether the file is a label file with a record table.
    static bool isLabelFile(const QString& path);
};

} // namespace tessaryn
