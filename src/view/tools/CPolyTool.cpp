/*
 * Builds a polygon from successive presses while keeping one extra trailing vertex that follows
 * the mouse. The first press creates and selects the polygon and places its first vertex. Every
 * press then adds a rubber vertex, and moves with the button held append points, which gives
 * freehand outlines. finish() either removes a polygon with fewer than two vertices or records it
 * as one history step, and then returns to the select tool.
 */
#include "view/tools/CPolyTool.h"

#include "document/CTessarynDoc.h"
#include "objects/CDrawPoly.h"
#include "objects/KindCode.h"
#include "view/tools/CSelectTool.h"
#include "view/tools/ToolBox.h"
#include "view/tools/ToolView.h"

#include <algorithm>

namespace tessaryn {

CPolyTool::CPolyTool(ToolBox& box)
    : CDrawTool(box, kKindPolygon)
{
}

CDrawPoly* CPolyTool::livePolygon(ToolView& view)
{
    const auto& objects = view.document().objectList();
    // The pointer is only compared by address against the label's objects, never dereferenced. A
    // polygon taken out of the label elsewhere therefore just ends the construction.
    if (m_poly && std::find(objects.begin(), objects.end(), m_poly) == objects.end())
        m_poly = nullptr;
    return m_poly;
}

void CPolyTool::mouseDown(ToolView& view, const ToolInput& input)
{
    DragState& s = state();
    const QPoint p = view.toLogical(input.point);
    if (!livePolygon(view)) {
        view.setMouseCapture(true);
        s.downPoint = s.lastPoint = input.point;
        s.downModifiers = input.modifiers;
        // The box starts at zero size at the press point; the vertices extend it.
        m_poly = new CDrawPoly({p.x(), p.y(), p.x(), p.y()});
        view.document().AddObject(m_poly);
        select(view, m_poly, false);
        m_poly->addPoint(p, &view);
    } else if (m_poly->points().front() == p) {
        // Back on the first vertex: the rubber vertex goes, the shape closes.
        view.setMouseCapture(false);
        m_poly->removeLastPoint(&view);
        finish(view);
        return;
    }
    // The vertex that follows the mouse until the next click.
    m_poly->addPoint(p + QPoint(1, 0), &view);
    s.selectMode = DragState::SelectMode::Size;
    // The handle number equals the handle count, so the shared drag state points at the last
    // (rubber) vertex.
    s.dragHandle = m_poly->handleCount();
    s.lastObjectPoint = p;
}

void CPolyTool::mouseMove(ToolView& view, const ToolInput& input)
{
    if ((input.buttons & Qt::LeftButton) && livePolygon(view)) {
        // While the button is held, each move adds a new point rather than moving the rubber
        // vertex.
        m_poly->addPoint(view.toLogical(input.point), &view);
        state().dragHandle = m_poly->handleCount();
        view.setToolCursor(Qt::ArrowCursor);
        return;
    }
    m_box.selectTool().mouseMove(view, input);
    view.setToolCursor(Qt::ArrowCursor);
}

void CPolyTool::doubleClick(ToolView& view, const ToolInput&)
{
    view.setMouseCapture(false);
    if (livePolygon(view)) {
        const std::vector<QPoint>& points = m_poly->points();
        if (points.size() > 2) {
            const QPoint last = points[points.size() - 1];
            const QPoint before = points[points.size() - 2];
            // A trailing vertex that repeats the previous one, or sits at the one-pixel rubber
            // offset from it, adds nothing to the shape. For example, (11,5) after (10,5) is
            // removed.
            if (last == before || last == before + QPoint(1, 0))
                m_poly->removeLastPoint(&view);
        }
    }
    finish(view);
}

void CPolyTool::finish(ToolView& view)
{
    if (CDrawPoly* poly = livePolygon(view)) {
        CTessarynDoc& document = view.document();
        if (poly->points().size() < 2) {
            // A polygon needs two vertices at least.
            deselect(view, poly);
            document.RemoveObject(poly);
            // The polygon is deselected and taken out of the document before remove() is called on
            // it.
            poly->remove();
        } else {
            view.invalidateObject(poly);
            // The whole polygon becomes one history step, recorded only here.
            document.recordChange(QStringLiteral("新建") + kindName(kKindPolygon));
        }
    }
    m_poly = nullptr;
    state().drawShape = 1;
    view.drawShapeChanged();
}

void CPolyTool::mouseUp(ToolView&, const ToolInput&)
{
}

void CPolyTool::cancel(ToolView& view)
{
    CDrawTool::cancel(view);
    // Forgets the polygon without removing it, so whatever has been drawn so far stays in the
    // label.
    m_poly = nullptr;
}

} // namespace tessaryn
