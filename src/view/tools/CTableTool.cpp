/*
 * Creates tables and carries out the row-height, column-width and cell-range drags the select tool
 * hands over. startTableDrag chooses the kind of drag from the press point and stores it, with an
 * index and an offset, in the shared DragState. continueTableDrag then applies each move while the
 * mouse capture lasts. A row or column resize moves one grid line between its two neighbours,
 * keeps their combined size, and records a history step on every move.
 */
#include "view/tools/CTableTool.h"

#include "document/CTessarynDoc.h"
#include "objects/CDrawTable.h"
#include "objects/KindCode.h"
#include "view/tools/ToolBox.h"
#include "view/tools/ToolView.h"

namespace tessaryn {

CTableTool::CTableTool(ToolBox& box)
    : CRectTool(box, kKindTable)
{
}

void CTableTool::mouseDown(ToolView& view, const ToolInput& input)
{
    // Skips CRectTool::mouseDown, because the table is created at the full printable size rather
    // than grown from the press point.
    CDrawTool::mouseDown(view, input);
    const LabelSettings& label = view.document().labelSettings();
    auto* table = new CDrawTable({0, 0, label.printableWidth(), label.printableHeight()}, 4, 4);
    table->fields().textType = state().textType;
    view.document().AddObject(table);
    m_created = table;
    select(view, table, false);
    state().dragHandle = 5;
}

void CTableTool::startTableDrag(ToolView& view, CDrawTable& table, QPoint point)
{
    DragState& s = state();
    const QPoint cell = table.cellFromPoint(point);
    if (cell.x() >= 0)
        table.setCellRange({cell.y(), cell.x(), cell.y(), cell.x()});
    view.invalidateObject(&table);
    // Row lines take precedence over column lines; a point on neither starts a cell-range drag.
    const QPoint line = table.gridLineAt(point);
    const LogicalRect& r = table.position();
    if (line.y() >= 0) {
        s.tableDrag = DragState::TableDrag::RowHeight;
        s.tableDragIndex = line.y();
        // The offset is the distance from the press to the line's real position, so the line does
        // not jump to the cursor. For example, a line at 130 pressed at y 128 gives an offset of
        // 2.
        s.tableDragOffset = r.top + table.rowY(line.y() + 1) - point.y();
    } else if (line.x() < 0) {
        s.tableDrag = DragState::TableDrag::CellRange;
    } else {
        s.tableDrag = DragState::TableDrag::ColumnWidth;
        s.tableDragIndex = line.x();
        s.tableDragOffset = r.left + table.columnX(line.x() + 1) - point.x();
    }
}

void CTableTool::continueTableDrag(ToolView& view, CDrawTable& table, const ToolInput& input)
{
    DragState& s = state();
    if (!view.hasMouseCapture())
        return;
    const QPoint p = view.toLogical(input.point);
    const LogicalRect& r = table.position();
    const int i = s.tableDragIndex;
    switch (s.tableDrag) {
    case DragState::TableDrag::RowHeight:
    case DragState::TableDrag::ColumnWidth: {
        const bool rows = s.tableDrag == DragState::TableDrag::RowHeight;
        if (table.fields().locked)
            return;
        view.setToolCursor(rows ? Qt::SizeVerCursor : Qt::SizeHorCursor);
        const int count = rows ? table.rowCount() : table.columnCount();
        // The line needs a following row or column to trade space with, so the last index cannot
        // move this way.
        if (i < 0 || i + 1 >= count)
            return;
        // The line moves between its two neighbours; their total stays.
        const int a = rows ? r.top + table.rowY(i) : r.left + table.columnX(i);
        const int b = rows ? r.top + table.rowY(i + 2) : r.left + table.columnX(i + 2);
        // This is the size wanted for row or column i, measured from its start a.
        const int wanted = (rows ? p.y() : p.x()) + s.tableDragOffset - a;
        int h = std::max(wanted, kSmallestLine);
        // Each neighbour keeps at least kSmallestLine. For example, with a at 100, b at 160 and
        // the pointer asking for 70, h is cut to 60 minus kSmallestLine, and the next row or
        // column gets exactly kSmallestLine.
        if (b - a - kSmallestLine < h)
            h = b - a - kSmallestLine;
        if (rows) {
            table.setRowHeight(i, h);
            table.setRowHeight(i + 1, (b - a) - h);
        } else {
            table.setColumnWidth(i, h);
            table.setColumnWidth(i + 1, (b - a) - h);
        }
        view.invalidateObject(&table);
        // A change is recorded on every move, so one drag can add several history steps.
        view.document().recordChange(rows ? QStringLiteral("改变行高") : QStringLiteral("改变列宽"));
        break;
    }
    case DragState::TableDrag::CellRange: {
        // The anchor cell comes from the original press point, so the range always spans from it
        // to the current cell.
        const QPoint anchor = table.cellFromPoint(view.toLogical(s.downPoint));
        const QPoint focus = table.cellFromPoint(p);
        if (anchor.x() >= 0 && focus.x() >= 0) {
            // The range is given rows first, then columns, as in startTableDrag.
            table.setCellRange({std::min(anchor.y(), focus.y()), std::min(anchor.x(), focus.x()),
                                std::max(anchor.y(), focus.y()), std::max(anchor.x(), focus.x())});
            view.invalidateObject(&table);
        }
        view.setToolCursor(Qt::ArrowCursor);
        break;
    }
    }
}

void CTableTool::hoverTable(ToolView& view, const CDrawTable& table, QPoint point)
{
    const QPoint line = table.gridLineAt(point);
    // Uses the same precedence as startTableDrag: row lines, then column lines, then the plain
    // arrow.
    if (line.y() >= 0)
        view.setToolCursor(Qt::SizeVerCursor);
    else if (line.x() >= 0)
        view.setToolCursor(Qt::SizeHorCursor);
    else
        view.setToolCursor(Qt::ArrowCursor);
}

} // namespace tessaryn
