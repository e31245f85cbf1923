#pragma once

#include "document/import/ImportedTable.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace tessaryn {

class ZipEntryReader;

// Excel workbooks (.xlsx): the rows of one worksheet, each cell as the sheet
// shows it (shared and inline strings, numbers and dates through the
// cell's number format, TRUE/FALSE, error texts, cached formula results).
class XlsxReader {
public:
    // `sheet` empty: the first sheet.
    static std::optional<ImportedTable> read(const QString& path, const QString& sheet, QString* error);
    // The same from parts already opened (an archive or parts in memory).
    static std::optional<ImportedTable> read(ZipEntryReader& parts, const QString& sheet, QString* error);
    // The sheet names in workbook order; empty when the file is no workbook.
    static QStringList sheetNames(const QString& path);
};

} // namespace tessaryn
