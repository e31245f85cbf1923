/*
 * Holds the base behaviour of every mouse tool and the static selection helpers the tools share.
 * All tools read and write one DragState owned by the ToolBox, so one tool's press can be finished
 * by another tool's move and release handlers. The base mouseUp ends a drag by turning inverted
 * rectangles the right way round and returning the draw shape to 1. On a plain click it also opens
 * the single selected object for editing.
 */
#include "view/tools/CDrawTool.h"

#include "document/CTessarynDoc.h"
#include "objects/CDrawObj.h"
#include "objects/KindCode.h"
#include "view/Selection.h"
#include "view/tools/ToolBox.h"
#include "view/tools/ToolView.h"

namespace tessaryn {

CDrawTool::CDrawTool(ToolBox& box, short shape)
    : m_box(box)
    , m_shape(shape)
{
}

DragState& CDrawTool::state()
{
    // The drag state lives in the box rather than in each tool, so every tool sees the same
    // values.
    return m_box.state();
}

void CDrawTool::mouseDown(ToolView& view, const ToolInput& input)
{
    DragState& s = state();
    view.setMouseCapture(true);
    s.downModifiers = input.modifiers;
    // These points are device coordinates; handlers convert with toLogical when they need label
    // points.
    s.downPoint = s.lastPoint = input.point;
    const QPoint p = view.toLogical(input.point);
    CDrawObj* object = objectUnder(view, p);
    // Records whether the press hit an object's edit frame. The select tool reads this to decide
    // whether a table drag may start.
    s.downOnBody = object && object->hitEditFrame(p, &view);
}

void CDrawTool::doubleClick(ToolView&, const ToolInput&)
{
}

void CDrawTool::mouseUp(ToolView& view, const ToolInput& input)
{
    view.setMouseCapture(false);
    // A handle dragged past the opposite edge leaves the rectangle inside
    // out; lines keep their direction.
    for (CDrawObj* object : view.selectionModel().objects()) {
        const LogicalRect& r = object->position();
        // For example, a box dragged to left 50 and right 20 becomes 20 to 50.
        if (object->shape() != kKindLine && (r.right < r.left || r.bottom < r.top)) {
            object->fields().position = r.normalized();
            object->invalidate();
        }
    }
    state().drawShape = 1;
    view.drawShapeChanged();
    // A release at exactly the press point counts as a click: with one object selected, in-place
    // editing starts at that point.
    if (input.point == state().downPoint)
        if (CDrawObj* only = view.selectionModel().single())
            only->beginEdit(view.toLogical(input.point));
}

void CDrawTool::mouseMove(ToolView& view, const ToolInput& input)
{
    state().lastPoint = input.point;
    view.setToolCursor(Qt::ArrowCursor);
}

void CDrawTool::editProperties(ToolView&)
{
}

void CDrawTool::cancel(ToolView& view)
{
    state().drawShape = 1;
    view.drawShapeChanged();
}

bool CDrawTool::canUse(ToolView&, QPoint)
{
    return true;
}

void CDrawTool::select(ToolView& view, CDrawObj* object, bool add)
{
    Selection& selection = view.selectionModel();
    // The object is already the only selection, so there is nothing to repaint or announce.
    if (!add && object && selection.single() == object)
        return;
    // This snapshot is compared after the change, so changed() fires only when the membership
    // really differs.
    const std::vector<CDrawObj*> before = selection.objects();
    {
        // One notice for the whole change, not one per step.
        const QSignalBlocker quiet(&selection);
        if (!add) {
            // The old objects are repainted before clearing, so their handles disappear.
            for (CDrawObj* old : before)
                view.invalidateObject(old);
            selection.clear();
        }
        if (object && !selection.contains(object)) {
            selection.add(object);
            view.invalidateObject(object);
        }
    }
    if (selection.objects() != before)
        emit selection.changed();
}

void CDrawTool::deselect(ToolView& view, CDrawObj* object)
{
    if (!view.selectionModel().contains(object))
        return;
    view.invalidateObject(object);
    // Unlike select(), this emits no changed() notice itself.
    view.selectionModel().remove(object);
}

void CDrawTool::selectWithin(ToolView& view, const QRect& device, bool add)
{
    if (!add)
        select(view, nullptr, false);
    const QPoint a = view.toLogical(device.topLeft());
    // The extra pixel makes the band include the bottom-right device pixel, because
    // QRect::bottomRight lies one pixel inside the edge.
    const QPoint b = view.toLogical(device.bottomRight() + QPoint(1, 1));
    const LogicalRect band = LogicalRect{a.x(), a.y(), b.x(), b.y()}.normalized();
    // Each hit is added with add set, so earlier picks stay. Each select() call sends its own
    // change notice.
    for (CDrawObj* object : view.document().objectList()) {
        if (object->fields().visible && object->intersects(band))
            select(view, object, true);
    }
}

CDrawObj* CDrawTool::objectUnder(ToolView& view, QPoint point)
{
    // The document's hit test wins. The edit-frame test applies only to objects that are already
    // selected.
    if (CDrawObj* hit = view.document().ObjectAt(point))
        return hit;
    for (CDrawObj* selected : view.selectionModel().objects()) {
        if (selected->hitEditFrame(point, &view))
            return selected;
    }
    return nullptr;
}

} // namespace tessaryn
