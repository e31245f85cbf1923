#pragma once

#include "document/import/ImportedTable.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace tessaryn {

class ZipEntryReader;

// OpenDocument spreadsheets (.ods): the rows of one sheet, each cell as the
// sheet shows it (the document stores the displayed text beside the value).
class OdsReader {
public:
    // `sheet` empty: the first sheet.
    static std::optional<ImportedTable> read(const QString& path, const QString& sheet, QString* error);
    // The same from parts already opened (an archive or parts in memory).
    static std::optional<ImportedTable> read(ZipEntryReader& parts, const QString& sheet, QString* error);
    static QStringList sheetNames(const QString& path);
};

} // namespace tessaryn
