#pragma once

#include "document/import/ImportTextBudget.h"
#include "document/import/ImportedTable.h"

#include <QString>

namespace tessaryn {

// Collects a sheet's cells into rows while a reader walks it: cells land in
// their column, blank rows and trailing blank cells are left out, and the
// import bounds are checked as cells arrive (a repeated cell or row counts
// once for each copy).
class SheetRows {
public:
    // Places `text` at the 0-based column of the current row. False (with
    // `error`) when a bound is passed.
    bool put(int column, const QString& text, QString* error);
    // Ends the current row; `repeat` copies of it when it has cells.
    bool endRow(int repeat, QString* error);
    ImportedTable take() { return std::move(m_table); }

private:
    ImportedTable m_table;
    QStringList m_row;
    qint64 m_rowBytes = 0; // the text put into the current row
    qint64 m_cells = 0;
    ImportTextBudget m_text;
};

} // namespace tessaryn
