#pragma once

#include "document/import/ImportedTable.h"

#include <QChar>
#include <QString>
#include <optional>

namespace tessaryn {

// Delimited text: comma, semicolon, tab or bar separated values, fields
// optionally quoted (a quote inside a quoted field is doubled; quoted fields
// may span lines). The delimiter and the quote character are detected from
// the first records.
class CsvReader {
public:
    struct Dialect {
        QChar delimiter = u',';
        QChar quote = u'"';
    };

    // `preferTab` favours tabs when two delimiters fit equally (.tsv files).
    static std::optional<ImportedTable> readFile(const QString& path, QString* error);
    static std::optional<ImportedTable> parse(const QString& text, bool preferTab, QString* error);
    static Dialect detectDialect(const QString& text, bool preferTab);
};

} // namespace tessaryn
