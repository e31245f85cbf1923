/*
 * Keeps a table as per-column widths, per-row heights and a grid of cells whose merge state lives
 * on the cells themselves. In a merged block the top-left cell has MergedOther set, every other
 * cell has BeMerged set, and all of them carry the block's spans. Inserting or deleting a row or
 * column first lifts every merge out as a block with takeBlocks, then reshapes the vectors, shifts
 * or resizes each block and merges it again. m_range is a cell range that these edits move or
 * clamp, and drawing passes the selected state through a thread-local flag into drawContent.
 */
#include "objects/CDrawTable.h"

#include "objects/DrawColours.h"
#include "objects/KindCode.h"
#include "objects/ObjectHost.h"
#include "objects/ObjectRecord.h"
#include "objects/TablePainter.h"

namespace tessaryn {

// Each column gets width / columns by integer division, so 1000 over 3 gives 333 each and leaves
// one unit uncovered until equalizeColumns runs. Each row is a vector of `columns` default cells.
CDrawTable::CDrawTable(const LogicalRect& position, int rows, int columns)
    : CDrawRect(position, kKindTable)
{
    const int width = position.width();
    const int height = position.height();
    for (int c = 0; c < columns; ++c)
        m_columnWidths.push_back(width / columns);
    for (int r = 0; r < rows; ++r) {
        m_rowHeights.push_back(height / rows);
        m_cells.emplace_back(size_t(columns));
    }
}

// Gives no value for an index outside the table rather than reading past the vector.
std::optional<int> CDrawTable::columnWidth(int column) const
{
    if (column < 0 || column >= columnCount())
        return std::nullopt;
    return m_columnWidths[size_t(column)];
}

std::optional<int> CDrawTable::rowHeight(int row) const
{
    if (row < 0 || row >= rowCount())
        return std::nullopt;
    return m_rowHeights[size_t(row)];
}

// An index outside the table is ignored without a report, and the same holds for setRowHeight.
void CDrawTable::setColumnWidth(int column, int width)
{
    if (column >= 0 && column < columnCount())
        m_columnWidths[size_t(column)] = width;
}

void CDrawTable::setRowHeight(int row, int height)
{
    if (row >= 0 && row < rowCount())
        m_rowHeights[size_t(row)] = height;
}

// The offset of column n's left edge from the table's left, summing the widths before it. n of 0
// or less gives 0, and n past the end gives the full width.
int CDrawTable::columnX(int n) const
{
    int x = 0;
    for (int c = 0; c < n && c < columnCount(); ++c)
        x += m_columnWidths[size_t(c)];
    return x;
}

int CDrawTable::rowY(int n) const
{
    int y = 0;
    for (int r = 0; r < n && r < rowCount(); ++r)
        y += m_rowHeights[size_t(r)];
    return y;
}

// Checks the column against that row's own vector size, not columnCount().
const TableCell* CDrawTable::cellAt(int row, int column) const
{
    if (row < 0 || row >= int(m_cells.size()) || column < 0 || column >= int(m_cells[size_t(row)].size()))
        return nullptr;
    return &m_cells[size_t(row)][size_t(column)];
}

TableCell* CDrawTable::cellAt(int row, int column)
{
    return const_cast<TableCell*>(std::as_const(*this).cellAt(row, column));
}

// The last column takes the remainder so the widths add up to the table width exactly: 1000 over 3
// gives 333, 333, 334.
void CDrawTable::equalizeColumns()
{
    const int count = columnCount();
    if (count == 0)
        return;
    const int total = m_fields.position.width();
    const int w = total / count;
    for (int c = 0; c < count - 1; ++c)
        m_columnWidths[size_t(c)] = w;
    m_columnWidths.back() = total - (count - 1) * w;
}

void CDrawTable::equalizeRows()
{
    const int count = rowCount();
    if (count == 0)
        return;
    const int total = m_fields.position.height();
    const int h = total / count;
    for (int r = 0; r < count - 1; ++r)
        m_rowHeights[size_t(r)] = h;
    m_rowHeights.back() = total - (count - 1) * h;
}

// Records each top-left cell as {row, column, rowSpan, columnSpan} and clears the merge fields of
// every cell, so the grid can be reshaped without stale spans.
std::vector<CDrawTable::Block> CDrawTable::takeBlocks()
{
    std::vector<Block> blocks;
    for (int r = 0; r < rowCount(); ++r) {
        for (int c = 0; c < int(m_cells[size_t(r)].size()); ++c) {
            TableCell& cell = m_cells[size_t(r)][size_t(c)];
            if (cell.MergedOther)
                blocks.push_back({r, c, cell.RowSpan, cell.ColSpan});
            cell.ColSpan = cell.RowSpan = 0;
            cell.MergedOther = cell.BeMerged = false;
        }
    }
    return blocks;
}

// The new row goes after row k. A negative k puts it first, and a k at or past the last row
// appends it. A height of 0 means the table height / (rows + 1), so 900 with 3 rows gives 225.
int CDrawTable::insertRow(int k, int height, bool equalize)
{
    std::vector<Block> blocks = takeBlocks();
    const int rows = rowCount();
    if (height == 0)
        height = m_fields.position.height() / (rows + 1);
    const int n = k < 0 ? 0 : std::min(k + 1, rows);
    m_cells.insert(m_cells.begin() + n, std::vector<TableCell>(size_t(columnCount())));
    m_rowHeights.insert(m_rowHeights.begin() + n, height);
    if (equalize)
        equalizeRows();
    // The range moves down with its rows only when it starts at or below the new row and still
    // fits inside the table.
    if (m_range.firstRow >= n && m_range.firstRow + 1 < rowCount()) {
        ++m_range.firstRow;
        ++m_range.lastRow;
    }
    // Blocks at or below the new row shift down by one, and a block that straddles it grows. For
    // example, a block at row 1 with span 2, inserted at n = 2, has 1 + 2 - 1 = 2 >= 2, so its
    // span becomes 3.
    for (Block& b : blocks) {
        if (b.row >= n)
            ++b.row;
        else if (b.row + b.rowSpan - 1 >= n)
            ++b.rowSpan;
        merge(b.row, b.column, b.row + b.rowSpan - 1, b.column + b.columnSpan - 1);
    }
    return n;
}

// Unlike insertRow, this always spreads the columns evenly afterwards, so the given or default
// width only matters until equalizeColumns overwrites it.
int CDrawTable::insertColumn(int k, int width)
{
    std::vector<Block> blocks = takeBlocks();
    const int columns = columnCount();
    if (width == 0)
        width = m_fields.position.width() / (columns + 1);
    const int n = k < 0 ? 0 : std::min(k + 1, columns);
    for (auto& row : m_cells)
        row.insert(row.begin() + n, TableCell{});
    m_columnWidths.insert(m_columnWidths.begin() + n, width);
    equalizeColumns();
    if (n <= m_range.firstColumn) {
        ++m_range.firstColumn;
        ++m_range.lastColumn;
    }
    for (Block& b : blocks) {
        if (b.column >= n)
            ++b.column;
        else if (b.column + b.columnSpan - 1 >= n)
            ++b.columnSpan;
        merge(b.row, b.column, b.row + b.rowSpan - 1, b.column + b.columnSpan - 1);
    }
    return n;
}

// Refuses an index outside the table and the table's only row, returning false.
bool CDrawTable::deleteRow(int r)
{
    if (r < 0 || r >= rowCount() || rowCount() == 1)
        return false;
    std::vector<Block> blocks = takeBlocks();
    m_rowHeights.erase(m_rowHeights.begin() + r);
    m_cells.erase(m_cells.begin() + r);
    equalizeRows();
    // Blocks below the deleted row shift up, and a block covering it loses a row. A block that lay
    // only on that row ends with span 0 and is not merged again.
    for (Block& b : blocks) {
        if (b.row > r)
            --b.row;
        else if (b.row + b.rowSpan - 1 >= r)
            --b.rowSpan;
        if (b.rowSpan > 0)
            merge(b.row, b.column, b.row + b.rowSpan - 1, b.column + b.columnSpan - 1);
    }
    // Clamps the range so it never points past the new last row.
    m_range.firstRow = std::min(m_range.firstRow, rowCount() - 1);
    m_range.lastRow = std::min(m_range.lastRow, rowCount() - 1);
    return true;
}

bool CDrawTable::deleteColumn(int c)
{
    if (c < 0 || c >= columnCount() || columnCount() == 1)
        return false;
    std::vector<Block> blocks = takeBlocks();
    m_columnWidths.erase(m_columnWidths.begin() + c);
    for (auto& row : m_cells)
        row.erase(row.begin() + c);
    equalizeColumns();
    for (Block& b : blocks) {
        if (b.column > c)
            --b.column;
        else if (b.column + b.columnSpan - 1 >= c)
            --b.columnSpan;
        if (b.columnSpan > 0)
            merge(b.row, b.column, b.row + b.rowSpan - 1, b.column + b.columnSpan - 1);
    }
    m_range.firstColumn = std::min(m_range.firstColumn, columnCount() - 1);
    m_range.lastColumn = std::min(m_range.lastColumn, columnCount() - 1);
    return true;
}

// True when any cell of m_range is part of a merged block, whether top-left or covered.
bool CDrawTable::rangeHasMerge() const
{
    for (int r = m_range.firstRow; r <= m_range.lastRow; ++r) {
        for (int c = m_range.firstColumn; c <= m_range.lastColumn; ++c) {
            const TableCell* cell = cellAt(r, c);
            if (cell && (cell->MergedOther || cell->BeMerged))
                return true;
        }
    }
    return false;
}

// Returns the cell as (column, row) in a QPoint. A point on a boundary belongs to the next cell
// because the test is edge > x. A point left, above, right or below the table gives (-1, -1).
QPoint CDrawTable::cellFromPoint(QPoint point) const
{
    const int x = point.x() - m_fields.position.left;
    const int y = point.y() - m_fields.position.top;
    if (x < 0 || y < 0)
        return {-1, -1};
    int column = -1;
    for (int c = 0, edge = 0; c < columnCount(); ++c) {
        edge += m_columnWidths[size_t(c)];
        if (edge > x) {
            column = c;
            break;
        }
    }
    int row = -1;
    for (int r = 0, edge = 0; r < rowCount(); ++r) {
        edge += m_rowHeights[size_t(r)];
        if (edge > y) {
            row = r;
            break;
        }
    }
    if (row < 0 || column < 0)
        return {-1, -1};
    return {column, row};
}

// Looks for the first inner line within 200 units of the point and returns the index of the column
// left of it and the row above it. Each coordinate is found on its own and is -1 when no line is
// near.
QPoint CDrawTable::gridLineAt(QPoint point) const
{
    constexpr int kGrab = 200;
    int column = -1;
    for (int c = 0; c < columnCount(); ++c) {
        if (std::abs(m_fields.position.left + columnX(c + 1) - point.x()) < kGrab) {
            column = c;
            break;
        }
    }
    int row = -1;
    for (int r = 0; r < rowCount(); ++r) {
        if (std::abs(m_fields.position.top + rowY(r + 1) - point.y()) < kGrab) {
            row = r;
            break;
        }
    }
    // The table's own outer edges are resized with its handles.
    if (column == columnCount() - 1)
        column = -1;
    if (row == rowCount() - 1)
        row = -1;
    return {column, row};
}

// A single-cell range does nothing. The range's old merge fields are cleared first, cells outside
// the table are skipped, and every cell of the block stores the full spans.
void CDrawTable::merge(int r1, int c1, int r2, int c2)
{
    if (r1 == r2 && c1 == c2)
        return;
    unmergeRange(r1, c1, r2, c2);
    for (int r = r1; r <= r2; ++r) {
        for (int c = c1; c <= c2; ++c) {
            TableCell* cell = cellAt(r, c);
            if (!cell)
                continue;
            const bool topLeft = r == r1 && c == c1;
            cell->MergedOther = topLeft;
            cell->BeMerged = !topLeft;
            cell->RowSpan = r2 - r1 + 1;
            cell->ColSpan = c2 - c1 + 1;
        }
    }
}

void CDrawTable::unmergeRange(int r1, int c1, int r2, int c2)
{
    for (int r = r1; r <= r2; ++r) {
        for (int c = c1; c <= c2; ++c) {
            if (TableCell* cell = cellAt(r, c)) {
                cell->ColSpan = cell->RowSpan = 0;
                cell->MergedOther = cell->BeMerged = false;
            }
        }
    }
}

// Once the object exists, rows and columns are evened out to fill its final rectangle.
void CDrawTable::announceCreated(ObjectView* view)
{
    CDrawRect::announceCreated(view);
    equalizeColumns();
    equalizeRows();
}

namespace {
// The screen and the print worker draw at the same time; each thread
// carries its own notion of "drawn selected".
thread_local bool tDrawingSelected = false;
} // namespace

// The flag is set only for the length of the base draw, which calls drawContent, and is cleared
// afterwards. Printing never counts as selected.
void CDrawTable::draw(QPainter& painter, QPoint origin, int zoom, bool designMode, bool printing, int recordIndex,
                      bool selected)
{
    tDrawingSelected = selected && !printing;
    CDrawRect::draw(painter, origin, zoom, designMode, printing, recordIndex, selected);
    tDrawingSelected = false;
}

void CDrawTable::drawContent(QPainter& painter, const LogicalRect& rect, int, bool, bool printing, int)
{
    TablePainter::draw(painter, rect, *this, colours(printing), tDrawingSelected && !printing);
}

// Any resize discards custom widths and heights and spreads the new size evenly.
void CDrawTable::afterResize(bool, Qt::KeyboardModifiers)
{
    equalizeColumns();
    equalizeRows();
}

// The copy is placed 1000 units right and down. The grid the constructor built is then replaced by
// this table's widths, heights, cells and range. It is added to the document only when one is
// given.
CDrawObj* CDrawTable::clone(ObjectHost* document) const
{
    auto* copy = new CDrawTable(m_fields.position.translated(1000, 1000));
    copyTo(*copy);
    copy->m_columnWidths = m_columnWidths;
    copy->m_rowHeights = m_rowHeights;
    copy->m_cells = m_cells;
    copy->m_range = m_range;
    if (document)
        document->AddObject(copy);
    return copy;
}

// The common object record, extended with the table's widths, heights and cells.
Json::Value CDrawTable::toJson(int recordIndex) const
{
    Json::Value record = CDrawObj::toJson(recordIndex);
    ObjectRecord::writeTable(record, m_columnWidths, m_rowHeights, m_cells);
    return record;
}

} // namespace tessaryn
