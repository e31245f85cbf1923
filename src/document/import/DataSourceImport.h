#pragma once

#include "document/import/DataImporter.h"

#include <QString>
#include <QStringList>
#include <json/value.h>
#include <optional>

namespace tessaryn {

class CTessarynDoc;

// Imports the source the data pages chose into the label being edited. The
// source is described in JSON, the way the label keeps it as its
// `dataSourceDefine`:
//   {"type":"file", "file":PATH, "sheet":NAME, "header":"auto"|true|false, "replace":BOOL}
//   {"type":"odbc", "dsn":NAME, "user":NAME, "password":TEXT, "table":NAME, "header":.., "replace":..}
// A file is delimited text, a workbook, another label or an SQLite database
// ("sheet" names its sheet or table). A label never saved is saved to a
// temporary file first, since its records live in its file.
//
// On success the label keeps the description, without any password, as its
// data source and is marked changed; on failure nothing changes.
class DataSourceImport {
public:
    static bool run(CTessarynDoc& document, const Json::Value& define, ImportSummary* summary, QString* error);

    // Reads the source a description names, by its type; nothing, with
    // the reason in `error`, when it cannot be read or the description is
    // not one.
    static std::optional<ImportedTable> read(const Json::Value& define, QString* error);
    // The description's "header": true, false, or anything else to detect.
    static HeaderMode headerMode(const Json::Value& define);

    // What the source page offers: the sheets or tables of a file, and the
    // machine's ODBC data sources.
    static QStringList sheetNames(const QString& path);
    static QStringList OdbcSourceNames();
};

} // namespace tessaryn
