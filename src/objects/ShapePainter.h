#pragma once

#include "objects/LogicalRect.h"

#include <QColor>
#include <QPoint>
#include <vector>

class QPainter;

namespace tessaryn {

struct DrawObjectFields;

// Lines, rectangles, rounded rectangles, ellipses and polygons. Closed
// rectangle-based shapes are outlines only; polygons fill when asked.
class ShapePainter {
public:
    // Kinds 3-6 in `rect` with the foreground colour of this drawing.
    static void drawShape(QPainter& painter, const LogicalRect& rect, const DrawObjectFields& fields,
                          const QColor& foreground);

    // A closed polygon through `points` (already moved by the origin) with
    // the stored `penColor`, `bkColor`, fill style and hatch.
    static void drawPolygon(QPainter& painter, const std::vector<QPoint>& points, const DrawObjectFields& fields);

    // The brush of a fill style and hatch code (solid, none, hatched).
    static Qt::BrushStyle brushStyle(int fillStyle, int hatch);
};

} // namespace tessaryn
