#pragma once

#include "objects/CDrawObj.h"

#include <vector>

namespace tessaryn {

// A closed polygon. Its rectangle is the bounding box of its points; moving
// shifts the points, it never scales them. One handle per vertex.
class CDrawPoly : public CDrawObj {
public:
    explicit CDrawPoly(const LogicalRect& position = {});

    const std::vector<QPoint>& points() const { return m_points; }
    // False when the point repeats the last one.
    bool addPoint(QPoint point, ObjectView* view);
    // True when the rectangle changed.
    bool recalcBounds(ObjectView* view);
    // Drops the last vertex (a polygon under construction); false when none.
    bool removeLastPoint(ObjectView* view);

    int handleCount() const override;
    QPoint handlePoint(int handle, int zoom) const override;
    Qt::CursorShape handleCursor(int handle) const override;
    void draw(QPainter& painter, QPoint origin, int zoom, bool designMode, bool printing, int recordIndex,
              bool selected) override;
    void moveTo(const LogicalRect& rect, ObjectView* view, Qt::KeyboardModifiers modifiers = {}) override;
    bool intersects(const LogicalRect& rect) const override;
    void moveHandleTo(int handle, QPoint point, ObjectView* view, Qt::KeyboardModifiers modifiers = {}) override;
    CDrawObj* clone(ObjectHost* document) const override;
    Json::Value toJson(int recordIndex) const override;

    // Restores the point list of a stored record.
    void setPointsFromRecord(std::vector<QPoint> points) { m_points = std::move(points); }

private:
    void redraw(ObjectView* view);

    std::vector<QPoint> m_points;
};

} // namespace tessaryn
