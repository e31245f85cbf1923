#pragma once

#include <QString>

namespace tessaryn {

class CTessarynDoc;

// The data records a label is bound to, loaded from its file's
// "mirovel_data" table into the document's record table for previews,
// printing and label groups. The rows stay with the document until the next
// load; the file is never kept open.

// Loads the records of the document's own file: all of them, or only the
// selected ones ("1" or "True"), in the file's "dataOrderBy" ordering
// (selected records first when none is stored). A label never saved has no
// data: no records, and the result is false. A query that
// fails (for example an ordering that is not valid SQL) leaves no records,
// returns false and puts SQLite's message in `error`.
bool LoadDataRecords(CTessarynDoc& document, bool onlySelected, QString* error = nullptr);

// The same for another file than the document's own (the command line loads
// the label it was given): all records, the file's ordering.
bool loadDataRecords(CTessarynDoc& document, const QString& path, QString* error = nullptr);

// How many data records the label file at `path` holds, read without
// loading them; 0 when it has no data table or cannot be read.
int storedRecordCount(const QString& path);

// True when a failed load's `error` means the file's data may not be used at
// all (a query that ran too long, a value too long to draw, a data table
// that is not a plain table), as opposed to a label without data: such a
// load must stop what was asked instead of going on without records.
bool dataLoadRefused(const QString& error);

// Rows in the document's record table.
int DataCount(CTessarynDoc& document);

// The value of a column in a loaded record; empty (with the wrapper's error
// "行号超界 " or "指定的列不存在 ") when there is no such row or column.
QString RecordValue(CTessarynDoc& document, int row, const QString& column);

// Replaces the records by `count` rows without values: serial numbers count
// on once per row when a label with serial numbers and no data is printed or
// turned into a group.
void MakeEmptyRows(CTessarynDoc& document, int count);

// How many labels the serial-number objects produce: the largest
// "sequenceCount" among text and barcode objects of the serial value type,
// 1 when there are none.
int largestSerialCount(const CTessarynDoc& document);

// Whether some object takes its value from a serial number, or from a data
// column.
bool hasSerialObject(const CTessarynDoc& document);
bool hasDataBoundObject(const CTessarynDoc& document);

} // namespace tessaryn
