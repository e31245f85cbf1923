#pragma once

#include "FuzzSupport.h"

#include "document/import/DataImporter.h"
#include "document/import/ImportedTable.h"

namespace tessaryn::fuzz {

// What importing does with the rows a reader gave: written into a new label
// (held in memory), header detected, columns named and created from the
// source's own names. When the import reports success, the label's records
// must read back, as many as it said it wrote.
inline void importIntoNewLabel(const ImportedTable& table)
{
    MemoryLabelFile& file = MemoryLabelFile::instance();
    file.assign(nullptr, 0);
    ImportSummary summary;
    QString error;
    if (!DataImporter::importInto(file.path(), table, ImportOptions(), &summary, &error))
        return;
    if (summary.rows != int(table.rows.size()) - (summary.header ? 1 : 0))
        __builtin_trap();
    CTessarynDoc document;
    if (loadDataRecords(document, file.path(), &error) && DataCount(document) != summary.rows)
        __builtin_trap();
}

} // namespace tessaryn::fuzz
