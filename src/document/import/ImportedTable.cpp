/*
 * Measures an imported table and checks it against ImportLimits after it has been read. The checks
 * run in this order: row count, widest row, then, row by row, the cumulative cell count, each
 * cell's length and the row's UTF-8 text. The first bound passed sets the message.
 */
#include "document/import/ImportedTable.h"

#include "document/import/ImportTextBudget.h"
#include "platform/Translator.h"

namespace tessaryn {

int ImportedTable::columnCount() const
{
    // Starting from the name count keeps a table that has names but no rows as wide as its names.
    qsizetype widest = names.size();
    for (const QStringList& row : rows)
        widest = std::max(widest, row.size());
    return int(widest);
}

QString tooManyCellsMessage()
{
    return Translate(QStringLiteral("数据太多，超过 %1 个单元格")).arg(ImportLimits::kMaxCells);
}

bool checkImportLimits(const ImportedTable& table, QString* error)
{
    const auto fail = [error](const QString& message) {
        if (error)
            *error = message;
        return false;
    };
    if (table.rows.size() > size_t(ImportLimits::kMaxRows))
        return fail(Translate(QStringLiteral("数据行数超过上限 %1")).arg(ImportLimits::kMaxRows));
    if (table.columnCount() > ImportLimits::kMaxColumns)
        return fail(Translate(QStringLiteral("数据列数超过上限 %1")).arg(ImportLimits::kMaxColumns));
    qint64 cells = 0;
    ImportTextBudget text;
    for (const QStringList& row : table.rows) {
        cells += row.size();
        if (cells > ImportLimits::kMaxCells)
            return fail(tooManyCellsMessage());
        for (const QString& cell : row) {
            if (cell.size() > ImportLimits::kMaxCellChars)
                return fail(Translate(QStringLiteral("单元格内容超过上限 %1 个字符")).arg(ImportLimits::kMaxCellChars));
        }
        // Only cell text counts toward the budget; column names do not.
        if (!text.add(row))
            return fail(ImportTextBudget::message());
    }
    return true;
}

} // namespace tessaryn
