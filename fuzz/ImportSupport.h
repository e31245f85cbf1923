#pragma once

#include "FuzzSupport.h"

#include "document/import/DataImporter.h"
#include "document/import/ImportedTable.h"

namespace tessaryn::fuzz {

// Whether this input's rows also go into a label. Writing a label costs
// several times what reading the source does (a database opened, its schema
// checked, tables made), and its code is soon covered, so one input in four
// takes that path: chosen by the input's bytes, so an input that was written
// into a label is written again every time it runs.
inline bool importsIntoLabel(const uint8_t* data, size_t size)
{
    std::uint32_t hash = 2166136261u; // FNV-1a
    for (size_t i = 0; i < size; ++i)
        hash = (hash ^ data[i]) * 16777619u;
    return hash % 4 == 0;
}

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
