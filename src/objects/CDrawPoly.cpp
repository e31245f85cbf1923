/*
 * Keeps a polygon as the vertex list m_points and keeps m_fields.position equal to their bounding
 * box. Adding, removing or dragging a vertex calls recalcBounds, which redraws the old and new
 * rectangles when the box changes. moveTo instead shifts every vertex by the offset of the new
 * top-left corner without scaling. Redraws go through the view when one is given, otherwise
 * through the document by invalidate, and each vertex is a handle numbered from 1 in the order the
 * points were added.
 */
#include "objects/CDrawPoly.h"

#include "objects/DrawColours.h"
#include "objects/KindCode.h"
#include "objects/ObjectHost.h"
#include "objects/ObjectRecord.h"
#include "objects/ObjectView.h"
#include "objects/ShapePainter.h"

#include <QPainterPath>
#include <QPolygonF>

namespace tessaryn {

CDrawPoly::CDrawPoly(const LogicalRect& position)
    : CDrawObj(position)
{
    m_fields.shape = kKindPolygon;
    // A new polygon is outlined and not filled.
    m_fields.penEnabled = true;
    m_fields.fillEnabled = false;
}

bool CDrawPoly::addPoint(QPoint point, ObjectView* view)
{
    // A point equal to the last one is refused, so repeated clicks on one spot add no vertex.
    if (!m_points.empty() && m_points.back() == point)
        return false;
    m_points.push_back(point);
    // When the box did not change, recalcBounds drew nothing, so the object is redrawn here;
    // without a view nothing is redrawn.
    if (view && !recalcBounds(view))
        view->invalidateObject(this);
    markModified();
    return true;
}

bool CDrawPoly::recalcBounds(ObjectView* view)
{
    if (m_points.empty())
        return false;
    // The box starts at the first point; a single vertex gives a box of zero size at that point.
    LogicalRect bounds{m_points[0].x(), m_points[0].y(), m_points[0].x(), m_points[0].y()};
    for (const QPoint& p : m_points) {
        bounds.left = std::min(bounds.left, p.x());
        bounds.top = std::min(bounds.top, p.y());
        bounds.right = std::max(bounds.right, p.x());
        bounds.bottom = std::max(bounds.bottom, p.y());
    }
    // An unchanged box draws nothing and returns false, leaving any redraw to the caller.
    if (bounds == m_fields.position)
        return false;
    // Old place redrawn before the box changes, new place after.
    redraw(view);
    m_fields.position = bounds;
    redraw(view);
    return true;
}

bool CDrawPoly::removeLastPoint(ObjectView* view)
{
    if (m_points.empty())
        return false;
    m_points.pop_back();
    // The object is redrawn even when removing the vertex left the box as it was.
    if (!recalcBounds(view))
        redraw(view);
    markModified();
    return true;
}

int CDrawPoly::handleCount() const
{
    return int(m_points.size());
}

QPoint CDrawPoly::handlePoint(int handle, int) const
{
    // A handle outside 1..number of points falls back to the top-left corner.
    if (handle < 1 || handle > int(m_points.size()))
        return m_fields.position.topLeft();
    return m_points[size_t(handle - 1)];
}

Qt::CursorShape CDrawPoly::handleCursor(int) const
{
    return Qt::ArrowCursor;
}

void CDrawPoly::draw(QPainter& painter, QPoint origin, int, bool, bool printing, int, bool)
{
    if (!m_fields.visible)
        return;
    if (!printing && m_document) {
        // On screen a polygon takes the label's colour and keeps it, so a
        // later print shows what the screen showed.
        const QColor c = DrawColours::labelColour(m_document->labelSettings().color, Qt::black);
        // Packed with red in the low byte and blue in the third: pure red gives 0xFF, pure blue
        // 0xFF0000.
        const std::uint32_t bgr = std::uint32_t(c.red()) | (std::uint32_t(c.green()) << 8) |
                                  (std::uint32_t(c.blue()) << 16);
        // Stored in both pen and background colour, so a later print uses the colour the screen
        // drew.
        m_fields.penColor = bgr;
        m_fields.bkColor = bgr;
    }
    // The stored points stay untouched; only this copy is shifted by the origin.
    std::vector<QPoint> moved;
    moved.reserve(m_points.size());
    for (const QPoint& p : m_points)
        moved.push_back(p + origin);
    ShapePainter::drawPolygon(painter, moved, m_fields);
}

void CDrawPoly::moveTo(const LogicalRect& rect, ObjectView* view, Qt::KeyboardModifiers)
{
    // Only the top-left offset moves the points; position then takes rect as given.
    if (m_fields.locked || rect == m_fields.position)
        return;
    const int dx = rect.left - m_fields.position.left;
    const int dy = rect.top - m_fields.position.top;
    for (QPoint& p : m_points)
        p += QPoint(dx, dy);
    redraw(view);
    m_fields.position = rect;
    redraw(view);
    markModified();
}

bool CDrawPoly::intersects(const LogicalRect& rect) const
{
    // A polygon without points is never caught by the band.
    if (m_points.empty())
        return false;
    QPolygonF polygon;
    for (const QPoint& p : m_points)
        polygon << QPointF(p);
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    path.addPolygon(polygon);
    // The closed, filled outline counts: a band anywhere inside the polygon catches it, not only
    // one crossing an edge.
    path.closeSubpath();
    return path.intersects(rect.normalized().toRectF());
}

void CDrawPoly::moveHandleTo(int handle, QPoint point, ObjectView* view, Qt::KeyboardModifiers)
{
    if (m_fields.locked || handle < 1 || handle > int(m_points.size()))
        return;
    // A reference into the vertex list, changed in place.
    QPoint& vertex = m_points[size_t(handle - 1)];
    if (vertex == point)
        return;
    vertex = point;
    // recalcBounds redraws old and new boxes when the box changed; the redraw after it draws the
    // current place in either case.
    recalcBounds(view);
    redraw(view);
    markModified();
}

CDrawObj* CDrawPoly::clone(ObjectHost* document) const
{
    auto* copy = new CDrawPoly(m_fields.position.translated(1000, 1000));
    copyTo(*copy);
    // The points are copied after copyTo, unchanged.
    copy->m_points = m_points;
    if (document)
        document->AddObject(copy);
    return copy;
}

Json::Value CDrawPoly::toJson(int recordIndex) const
{
    Json::Value record = CDrawObj::toJson(recordIndex);
    // The base record gets the point list added.
    ObjectRecord::writePolygon(record, m_points);
    return record;
}

void CDrawPoly::redraw(ObjectView* view)
{
    // With a view only that view is redrawn; without one the document is asked to update.
    if (view)
        view->invalidateObject(this);
    else
        invalidate();
}

} // namespace tessaryn
