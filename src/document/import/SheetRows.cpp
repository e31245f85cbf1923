/*
 * Builds an imported table cell by cell. put() stores non-empty text in the current row and pads
 * the columns before it with empty strings. endRow() then appends that row one or more times. Both
 * calls share the text budget, the running cell count and the byte total of the row being built,
 * which endRow() resets. A reader must therefore put() all of a row's cells and call endRow()
 * before starting the next row.
 */
#include "document/import/SheetRows.h"

#include "platform/Translator.h"

namespace tessaryn {

bool SheetRows::put(int column, const QString& text, QString* error)
{
    // Empty text is never stored, so a row whose cells are all empty stays empty and endRow()
    // drops it.
    if (text.isEmpty())
        return true;
    if (column < 0 || column >= ImportLimits::kMaxColumns) {
        if (error)
            *error = Translate(QStringLiteral("数据列数超过上限 %1")).arg(ImportLimits::kMaxColumns);
        return false;
    }
    if (text.size() > ImportLimits::kMaxCellChars) {
        if (error)
            *error = Translate(QStringLiteral("单元格内容超过上限 %1 个字符")).arg(ImportLimits::kMaxCellChars);
        return false;
    }
    // The row's UTF-8 size is kept in m_rowBytes so that endRow() can charge repeated copies
    // without measuring the text again.
    const qint64 bytes = ImportTextBudget::utf8Size(text);
    if (!m_text.addBytes(bytes)) {
        if (error)
            *error = ImportTextBudget::message();
        return false;
    }
    m_rowBytes += bytes;
    // Columns before `column` that got nothing are filled with empty strings. For example, put(3,
    // ...) on an empty row gives four entries, the first three empty.
    while (m_row.size() <= column)
        m_row.append(QString());
    m_row[column] = text;
    return true;
}

bool SheetRows::endRow(int repeat, QString* error)
{
    // An empty row is dropped whatever `repeat` is, and nothing was charged for it, since put()
    // only charges text it stores.
    if (m_row.isEmpty())
        return true;
    // The cells put were counted once; the further copies of the row count too.
    if (repeat > 1 && !m_text.addBytes(m_rowBytes, repeat - 1)) {
        if (error)
            *error = ImportTextBudget::message();
        return false;
    }
    // With `repeat` 0 or less no copy is appended, but the row is still cleared below.
    for (int i = 0; i < repeat; ++i) {
        if (m_table.rows.size() >= size_t(ImportLimits::kMaxRows)) {
            if (error)
                *error = Translate(QStringLiteral("数据行数超过上限 %1")).arg(ImportLimits::kMaxRows);
            return false;
        }
        // Each copy counts its full width, padding included, so a cell at column 9 alone makes 10
        // cells per copy.
        m_cells += m_row.size();
        if (m_cells > ImportLimits::kMaxCells) {
            if (error)
                *error = tooManyCellsMessage();
            return false;
        }
        m_table.rows.push_back(m_row);
    }
    m_row.clear();
    m_rowBytes = 0;
    return true;
}

} // namespace tessaryn
