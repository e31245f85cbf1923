#pragma once

#include "document/import/ImportedTable.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace tessaryn {

// ODBC data sources (unixODBC through Qt SQL's ODBC driver).
class OdbcReader {
public:
    struct Source {
        QString dsn;      // one of sourceNames()
        QString user;     // optional; the source's own setting otherwise
        QString password; // used for the connection only, never stored
        QString table;    // empty: the first table
    };

    // The data sources defined for this user and machine (odbc.ini).
    static QStringList sourceNames();
    static std::optional<QStringList> tableNames(const Source& source, QString* error);
    static std::optional<ImportedTable> read(const Source& source, QString* error);
};

} // namespace tessaryn
