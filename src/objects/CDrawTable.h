#pragma once

#include "objects/CDrawRect.h"
#include "objects/TableCell.h"

#include <optional>
#include <vector>

namespace tessaryn {

// A ruled grid drawn inside the object's rectangle. Column widths and row
// heights are in logical units; cells are row-major.
class CDrawTable : public CDrawRect {
public:
    struct CellRange {
        int firstRow = 0;
        int firstColumn = 0;
        int lastRow = 0;
        int lastColumn = 0;
        bool operator==(const CellRange&) const = default;
    };

    explicit CDrawTable(const LogicalRect& position = {}, int rows = 0, int columns = 0);

    int rowCount() const { return int(m_rowHeights.size()); }
    int columnCount() const { return int(m_columnWidths.size()); }
    std::optional<int> columnWidth(int column) const;
    std::optional<int> rowHeight(int row) const;
    void setColumnWidth(int column, int width);
    void setRowHeight(int row, int height);
    int columnX(int n) const;
    int rowY(int n) const;
    const TableCell* cellAt(int row, int column) const;
    TableCell* cellAt(int row, int column);
    const CellRange& cellRange() const { return m_range; }
    void setCellRange(const CellRange& range) { m_range = range; }

    void equalizeColumns();
    void equalizeRows();
    // Inserts a row after row k (k = -1: first); returns its index.
    int insertRow(int k, int height, bool equalize);
    // Inserts a column after column k (k = -1: first); returns its index.
    int insertColumn(int k, int width);
    // False (and nothing changes) for an index outside the grid or for the
    // last remaining row or column; the caller says why.
    bool deleteRow(int r);
    bool deleteColumn(int c);
    void merge(int r1, int c1, int r2, int c2);
    void unmergeRange(int r1, int c1, int r2, int c2);
    // True when some cell of the cell range is merged or covered by a merge.
    bool rangeHasMerge() const;

    // Points are in label coordinates. (row, column), or (-1, -1) outside.
    QPoint cellFromPoint(QPoint point) const; // x = column, y = row
    // The column line (x) and row line (y) within 200 of the point; -1 for
    // none and for the table's own right and bottom edges.
    QPoint gridLineAt(QPoint point) const;

    // Restores the grid of a stored record: widths, then rows one by one.
    void clearColumns() { m_columnWidths.clear(); for (auto& row : m_cells) row.clear(); }
    void appendColumnWidth(int width) { m_columnWidths.push_back(width); }
    // Appends `count` rows one unit high with empty cells, for reading a
    // stored table: no merge exists yet, so nothing needs to move.
    void appendEmptyRows(int count)
    {
        m_cells.resize(m_cells.size() + size_t(count), std::vector<TableCell>(size_t(columnCount())));
        m_rowHeights.resize(m_rowHeights.size() + size_t(count), 1);
    }

    void announceCreated(ObjectView* view) override;
    // Remembers whether the design screen shows the table selected, for
    // the highlight of its selected cells.
    void draw(QPainter& painter, QPoint origin, int zoom, bool designMode, bool printing, int recordIndex,
              bool selected) override;
    void drawContent(QPainter& painter, const LogicalRect& rect, int zoom, bool designMode, bool printing,
                     int recordIndex) override;
    void afterResize(bool ctrlWidth, Qt::KeyboardModifiers modifiers = {}) override;
    CDrawObj* clone(ObjectHost* document) const override;
    Json::Value toJson(int recordIndex) const override;

private:
    struct Block {
        int row;
        int column;
        int rowSpan;
        int columnSpan;
    };
    std::vector<Block> takeBlocks();

    std::vector<int> m_columnWidths;
    std::vector<int> m_rowHeights;
    std::vector<std::vector<TableCell>> m_cells;
    CellRange m_range;
};

} // namespace tessaryn
