/*
 * Creates rectangle-shaped objects. A press adds a zero-size object and puts the shared drag state
 * into Size mode on handle 5, so the select tool's move handling drags that handle. The release is
 * replayed to the select tool as a press and release at the same point, which counts as a click.
 * The new object, still singly selected, is therefore opened for editing.
 */
#include "view/tools/CRectTool.h"

#include "document/CTessarynDoc.h"
#include "objects/CDrawRect.h"
#include "objects/KindCode.h"
#include "view/Selection.h"
#include "view/tools/CSelectTool.h"
#include "view/tools/ToolBox.h"
#include "view/tools/ToolView.h"

#include <utility>

namespace tessaryn {

CRectTool::CRectTool(ToolBox& box, short shape)
    : CDrawTool(box, shape)
{
}

void CRectTool::mouseDown(ToolView& view, const ToolInput& input)
{
    CDrawTool::mouseDown(view, input);
    DragState& s = state();
    const QPoint p = view.toLogical(input.point);
    auto* object = new CDrawRect({p.x(), p.y(), p.x(), p.y()}, shape());
    if (shape() != kKindSymbol)
        object->fields().textType = s.textType;
    view.document().AddObject(object);
    m_created = object;
    select(view, object, false);
    s.selectMode = DragState::SelectMode::Size;
    // Handle 5 is the one the select tool's Size mode drags while the button is held.
    s.dragHandle = 5;
    s.lastObjectPoint = p;
}

void CRectTool::mouseMove(ToolView& view, const ToolInput& input)
{
    view.setToolCursor(shape() == kKindText ? Qt::IBeamCursor : Qt::CrossCursor);
    m_box.selectTool().mouseMove(view, input);
    view.setToolCursor(shape() == kKindText ? Qt::IBeamCursor : Qt::CrossCursor);
}

void CRectTool::mouseUp(ToolView& view, const ToolInput& input)
{
    CDrawObj* created = std::exchange(m_created, nullptr);
    // The new object is announced only if it is still selected when the button comes up.
    if (created && view.selectionModel().contains(created))
        view.announceLater(created);
    CSelectTool& selectTool = m_box.selectTool();
    // The select tool's press resets downPoint to the release point. Its mouseUp therefore sees a
    // click, resets the draw shape to 1 and records no position change.
    selectTool.mouseDown(view, input);
    view.invalidateAll();
    selectTool.mouseUp(view, input);
}

bool CRectTool::canUse(ToolView& view, QPoint point)
{
    // A press outside the label is accepted only when the label's width is automatic.
    return view.document().labelSettings().autoWidth || view.insideLabel(point);
}

} // namespace tessaryn
