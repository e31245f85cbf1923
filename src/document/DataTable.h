#pragma once

#include <QString>

namespace tessaryn {

class LabelDatabase;

// The data-record table of a label file and the grid description the data
// page keeps beside it ("metadata").
class DataTable {
public:
    // A label file without a "metadata" entry gets the default grid and the
    // table with the five data columns A to E. A file that has one is left
    // alone, so a table the pages reshaped keeps its columns.
    static void ensure(LabelDatabase& db);
    // Rows in the file's data table, read without changing the file; 0
    // when the file has no data table.
    static int recordCount(const QString& file);
    // The grid description written for a new table, without white space.
    static QString defaultMetadata();
    // One column of the grid description: {"name":..,"label":..,"datatype":..,"editable":true}.
    static QString metadataEntry(const QString& name, const QString& label, const char* datatype);
    // The label of the selection column in a new grid description.
    static QString selectionLabel();
};

} // namespace tessaryn
