/*
 * Implements the default pointer tool as a state machine over DragState::selectMode. mouseDown
 * picks the mode: Size when a handle of the single selection is hit, Move when an object is under
 * the press, and otherwise NetSelect with a rubber band. A table may also start a row, column or
 * cell-range drag in the table tool. mouseMove applies the mode with grid snapping, mouseUp
 * finishes the band or records one position change, and moves without mouse capture only update
 * the cursor.
 */
#include "view/tools/CSelectTool.h"

#include "document/CTessarynDoc.h"
#include "objects/CDrawTable.h"
#include "objects/KindCode.h"
#include "view/Selection.h"
#include "view/tools/CTableTool.h"
#include "view/tools/GridSnap.h"
#include "view/tools/ToolBox.h"
#include "view/tools/ToolView.h"

namespace tessaryn {

namespace {

CDrawTable* asTable(CDrawObj* object)
{
    // An object is treated as a table only when both its kind code and its dynamic type agree.
    return object && object->shape() == kKindTable ? dynamic_cast<CDrawTable*>(object) : nullptr;
}

using Mode = DragState::SelectMode;

} // namespace

CSelectTool::CSelectTool(ToolBox& box)
    : CDrawTool(box, 1)
{
}

void CSelectTool::mouseDown(ToolView& view, const ToolInput& input)
{
    CDrawTool::mouseDown(view, input);
    DragState& s = state();
    s.selectMode = Mode::None;
    const QPoint p = view.toLogical(input.point);
    // Shift and Ctrl both add to the selection.
    const bool add = input.modifiers & (Qt::ShiftModifier | Qt::ControlModifier);

    if (CDrawObj* only = view.selectionModel().single()) {
        // Handles are tried only when exactly one object is selected; a handle of 0 means none was
        // hit.
        if (const int handle = only->hitTest(p, &view, true)) {
            s.selectMode = Mode::Size;
            s.dragHandle = handle;
        } else if (CDrawTable* table = asTable(only); table && !s.downOnBody) {
            // A press inside a selected table but off its edit frame starts a table drag. The mode
            // stays None, so the hit test below may still choose Move.
            m_box.tableTool().startTableDrag(view, *table, p);
        }
    }
    if (s.selectMode == Mode::None) {
        if (CDrawObj* object = objectUnder(view, p)) {
            s.selectMode = Mode::Move;
            // Pressing an object that is already selected keeps the whole selection, so everything
            // moves together.
            if (!view.selectionModel().contains(object)) {
                select(view, object, add);
                if (CDrawTable* table = asTable(view.selectionModel().single()); table && !s.downOnBody)
                    m_box.tableTool().startTableDrag(view, *table, p);
            }
        }
    }
    if (s.selectMode == Mode::None) {
        // A press on empty space without a modifier clears the selection before the band starts.
        if (!add)
            select(view, nullptr, false);
        s.selectMode = Mode::NetSelect;
        view.setRubberBand(QRect(input.point, QSize(0, 0)));
    }
    s.lastObjectPoint = p;
    s.downObjectPoint = p;
    const CDrawObj* head = view.selectionModel().head();
    // This is the anchor for grid moves: the head's normalised top-left at press time, or the
    // press point when nothing is selected.
    s.headStart = head ? head->position().normalized().topLeft() : p;
}

void CSelectTool::mouseMove(ToolView& view, const ToolInput& input)
{
    DragState& s = state();
    if (!view.hasMouseCapture()) {
        // Hover feedback applies only with the select shape current and exactly one object
        // selected.
        if (s.drawShape == 1 && view.selectionModel().single()) {
            hover(view, input);
            return;
        }
        CDrawTool::mouseMove(view, input);
        return;
    }
    if (s.selectMode == Mode::NetSelect) {
        view.setRubberBand(QRect(s.downPoint, input.point).normalized());
        CDrawTool::mouseMove(view, input);
        return;
    }
    if (s.selectMode != Mode::Move && s.selectMode != Mode::Size) {
        CDrawTool::mouseMove(view, input);
        return;
    }

    // Alt held moves and resizes freely of the grid.
    const int grid = input.modifiers & Qt::AltModifier ? 0 : view.gridStep();
    const QPoint mouse = view.toLogical(input.point);
    // Only a resize snaps the mouse point itself; a move snaps the head's corner further below.
    const QPoint p = s.selectMode == Mode::Size ? GridSnap::snap(mouse, view.gridOrigin(), grid) : mouse;
    QPoint delta = p - s.lastObjectPoint;
    if (s.selectMode == Mode::Move && grid > 0) {
        // The first selected object's corner lands on the grid; the others
        // keep their places beside it.
        if (const CDrawObj* head = view.selectionModel().head()) {
            // The target is computed from the press rather than from the last move, so rounding
            // does not build up. The delta takes the head's current corner to the snapped target,
            // and every selected object gets that same delta.
            const QPoint wanted = GridSnap::snap(s.headStart + (mouse - s.downObjectPoint), view.gridOrigin(), grid);
            delta = wanted - head->position().normalized().topLeft();
        }
    }
    const LabelSettings& label = view.document().labelSettings();
    const int width = label.printableWidth();
    const int height = label.printableHeight();
    // The selection may change under us (a table drag repaints); work on a copy.
    const std::vector<CDrawObj*> objects = view.selectionModel().objects();
    for (CDrawObj* object : objects) {
        const LogicalRect r = object->position();
        // Up to 100 units past the printable size are allowed before an object counts as out of
        // bounds.
        const bool outOfBounds = r.left < 0 || r.top < 0 || r.right > width + 100 || r.bottom > height + 100;
        if (s.selectMode == Mode::Move) {
            const bool plain = !(input.modifiers & (Qt::ControlModifier | Qt::ShiftModifier));
            // When a lone table is dragged without modifiers and the press missed its edit frame,
            // the move goes to the table tool instead of moving the table.
            if (CDrawTable* table = asTable(object); table && objects.size() == 1 && plain && !s.downOnBody) {
                m_box.tableTool().continueTableDrag(view, *table, input);
                return;
            }
            object->moveTo(r.translated(delta.x(), delta.y()), &view, input.modifiers);
        } else {
            // An object inside a label of fixed size is not stretched out of it.
            const bool pointOutside = p.x() < 0 || p.y() < 0 || p.x() > width + 100 || p.y() > height + 100;
            // For example, with a printable width of 500, a handle dragged to x 650 is skipped for
            // an in-bounds object on a fixed-size label. It is applied when autoWidth is on, or
            // when the object already lies past the margin.
            if (!outOfBounds && !label.autoWidth && pointOutside)
                continue;
            object->moveHandleTo(s.dragHandle, p, &view, input.modifiers);
        }
    }
    // The raw, unsnapped point is kept; without a grid, the next move's delta is measured from
    // here.
    s.lastObjectPoint = mouse;
    s.lastPoint = input.point;
    if (s.selectMode == Mode::Size && view.selectionModel().head())
        view.setToolCursor(view.selectionModel().head()->handleCursor(s.dragHandle));
    else
        view.setToolCursor(Qt::SizeAllCursor);
}

void CSelectTool::hover(ToolView& view, const ToolInput& input)
{
    CDrawObj* object = view.selectionModel().single();
    const QPoint p = view.toLogical(input.point);
    // The checks run in this order: handles, then the edit frame, then table grid lines, then the
    // body, and finally the default arrow.
    if (const int handle = object->hitTest(p, &view, true)) {
        view.setToolCursor(object->handleCursor(handle));
        return;
    }
    if (object->hitEditFrame(p, &view)) {
        view.setToolCursor(Qt::SizeAllCursor);
        return;
    }
    if (CDrawTable* table = asTable(object); table && table->containsPoint(p)) {
        m_box.tableTool().hoverTable(view, *table, p);
        return;
    }
    if (object->hitTest(p, &view, false)) {
        view.setToolCursor(Qt::SizeAllCursor);
        return;
    }
    CDrawTool::mouseMove(view, input);
}

void CSelectTool::mouseUp(ToolView& view, const ToolInput& input)
{
    DragState& s = state();
    if (view.hasMouseCapture()) {
        if (s.selectMode == Mode::NetSelect) {
            view.setRubberBand(std::nullopt);
            view.invalidateAll();
            // add is set because a plain press already cleared the selection in mouseDown; with
            // Shift or Ctrl held, the band extends the selection instead.
            selectWithin(view, QRect(s.downPoint, input.point).normalized(), true);
        } else if (s.selectMode == Mode::Move || s.selectMode == Mode::Size) {
            if (s.selectMode == Mode::Size)
                if (CDrawObj* head = view.selectionModel().head())
                    head->afterPropertyChange();
            // A press and release at the same device point record nothing.
            if (input.point != s.downPoint)
                view.document().recordChange(QStringLiteral("对象坐标改变"), LabelChange::Position);
        }
    }
    // The base release turns inverted rectangles the right way round and returns to shape 1; on a
    // click it also starts editing the single selection.
    CDrawTool::mouseUp(view, input);
}

void CSelectTool::doubleClick(ToolView& view, const ToolInput& input)
{
    const QPoint p = view.toLogical(input.point);
    // With Shift held, a double click takes the object under the pointer out of the selection
    // instead of opening it.
    if (input.modifiers & Qt::ShiftModifier) {
        if (CDrawObj* object = objectUnder(view, p))
            deselect(view, object);
        return;
    }
    if (CDrawObj* only = view.selectionModel().single())
        only->open(&view);
}

void CSelectTool::editProperties(ToolView& view)
{
    if (CDrawObj* only = view.selectionModel().single())
        only->editProperties();
}

} // namespace tessaryn
