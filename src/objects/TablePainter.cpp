/*
 * Draws the table-wide background, then visits every cell that is not covered by a merged block.
 * For each one it works out the cell's rectangle from the column and row offsets, paints the cell
 * background if it differs, and draws the edges. After the painter is restored, the selection
 * highlight goes on top. Without a pen the function returns before anything is drawn, the
 * background included.
 */
#include "objects/TablePainter.h"

#include "objects/BackgroundPatterns.h"
#include "objects/CDrawTable.h"
#include "objects/DrawColours.h"
#include "objects/ObjectPen.h"

#include <QPainter>

namespace tessaryn {

namespace {

// The highlight over selected cells, half transparent.
const QColor kSelectionColour(159, 159, 208, 127);

} // namespace

void TablePainter::draw(QPainter& painter, const LogicalRect& rect, const CDrawTable& table,
                        const DrawColours& colours, bool highlightSelection)
{
    const auto& f = table.fields();
    const std::optional<QPen> pen = ObjectPen::make(f, colours.foreground);
    if (!pen)
        return; // a table without lines is invisible
    const LogicalRect r = rect.normalized();
    // The table's background goes down first so that cell backgrounds can cover it.
    BackgroundPatterns::drawBackground(painter, r, f.background, colours.foreground);

    painter.save();
    painter.setPen(*pen);
    painter.setBrush(Qt::NoBrush);
    for (int row = 0; row < table.rowCount(); ++row) {
        for (int column = 0; column < table.columnCount(); ++column) {
            const TableCell* cell = table.cellAt(row, column);
            // Covered cells are skipped, so no lines are drawn inside a merged block.
            if (!cell || cell->BeMerged)
                continue;
            int width = table.columnWidth(column).value_or(0);
            int height = table.rowHeight(row).value_or(0);
            if (cell->MergedOther) {
                // Spans are measured between column offsets: ColSpan 2 at column 1 gives
                // columnX(3) - columnX(1). max(1, …) keeps a span of 0 covering its own cell.
                width = table.columnX(column + std::max(1, cell->ColSpan)) - table.columnX(column);
                height = table.rowY(row + std::max(1, cell->RowSpan)) - table.rowY(row);
            }
            const int left = r.left + table.columnX(column);
            const int top = r.top + table.rowY(row);
            const LogicalRect cellRect{left, top, left + width, top + height};
            // When the table has its own background, the cell is first filled with the fill colour
            // to hide that pattern under the cell's pattern.
            if (!cell->background.isEmpty() && cell->background != f.background) {
                if (!f.background.isEmpty())
                    painter.fillRect(cellRect.toRectF(), colours.fill);
                BackgroundPatterns::drawBackground(painter, cellRect, cell->background, colours.foreground);
            }
            const QPoint topLeft(cellRect.left, cellRect.top);
            const QPoint topRight(cellRect.right, cellRect.top);
            const QPoint bottomLeft(cellRect.left, cellRect.bottom);
            const QPoint bottomRight(cellRect.right, cellRect.bottom);
            // The two polylines together give all four edges; an edge shared by neighbouring cells
            // is drawn by both.
            const QPoint topAndRight[] = {topLeft, topRight, bottomRight};
            const QPoint leftAndBottom[] = {topLeft, bottomLeft, bottomRight};
            painter.drawPolyline(topAndRight, 3);
            painter.drawPolyline(leftAndBottom, 3);
        }
    }
    painter.restore();

    // The highlight runs from the first cell's corner, moved 100 units inwards on each axis, to
    // the bottom-right of the last cell, using that cell's single width and height.
    if (highlightSelection) {
        const CDrawTable::CellRange& s = table.cellRange();
        const int lastWidth = table.columnWidth(s.lastColumn).value_or(0);
        const int lastHeight = table.rowHeight(s.lastRow).value_or(0);
        const QRectF selection(QPointF(r.left + table.columnX(s.firstColumn) + 100, r.top + table.rowY(s.firstRow) + 100),
                               QPointF(r.left + table.columnX(s.lastColumn) + lastWidth,
                                       r.top + table.rowY(s.lastRow) + lastHeight));
        painter.fillRect(selection, kSelectionColour);
    }
}

} // namespace tessaryn
