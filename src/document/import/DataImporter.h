#pragma once

#include "document/import/HeaderDetector.h"
#include "document/import/ImportedTable.h"

#include <QString>
#include <QStringList>

namespace tessaryn {

struct ImportOptions {
    HeaderMode header = HeaderMode::Detect;
    // Replace the label's records (and columns) instead of adding to them.
    bool replace = false;
};

struct ImportSummary {
    int rows = 0;
    QStringList columns;      // the label's data columns the values went into, in source order
    QStringList addedColumns; // columns the import created
    bool header = false;      // the first row named the columns
};

// Writes imported rows into a label file's record table ("mirovel_data")
// and its grid description ("metadata"), all in one transaction: when
// anything fails, the file keeps its records, columns and settings.
//
// Columns: an empty table, or one being replaced, takes the source's columns
// under their header names (so objects bind to them by those names), or
// under the letters A, B, C... when there is no header. Rows added to a
// table that has records go into the columns of the same name, or without
// a header into the data columns in their order; columns the table lacks
// are added. Imported records start selected.
class DataImporter {
public:
    static bool importInto(const QString& labelFile, const ImportedTable& table, const ImportOptions& options,
                           ImportSummary* summary, QString* error);

    // Column name for the n-th column (0-based) when the source has none:
    // A..Z, AA, AB...
    static QString letterName(int index);
    // The names a table of `width` columns takes from its header cells
    // (`sourceNames`, missing or blank ones lettered): one line each,
    // trimmed and bounded, and unique without regard to case (a repeated
    // name gains "_2", "_3"...). The preview shows the same names.
    static QStringList columnNames(const QStringList& sourceNames, int width);
};

} // namespace tessaryn
