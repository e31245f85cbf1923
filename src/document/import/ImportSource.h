#pragma once

#include "document/import/ImportedTable.h"

#include <QString>
#include <optional>

namespace tessaryn {

// Reads a data file of any kind the program imports, chosen by its name
// and checked against its content:
//   .csv .tsv .txt .tab  delimited text
//   .xlsx .xlsm          Excel workbook (sheet: a sheet name)
//   .ods                 OpenDocument spreadsheet (sheet: a sheet name)
//   .kql                 another label's records
//   .db .sqlite .sqlite3 .db3  a table of an SQLite database (sheet: the table)
// A file with another name is recognised by its content. A file whose
// content is not what its name says is refused with a message.
class ImportSource {
public:
    static std::optional<ImportedTable> readFile(const QString& path, const QString& sheet, QString* error);
    // The kind of source a file's name says it is, as the data source page
    // names its choices: "text", "excel", "ods", "label", "sqlite"; "" for
    // any other name (older .xls workbooks too, which are not read).
    static QString kindName(const QString& path);
    // True when the file holds sheets or tables to pick from (workbooks, SQLite).
    static bool hasSheets(const QString& path);
};

} // namespace tessaryn
