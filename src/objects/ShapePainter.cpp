/*
 * Draws the four rectangle-based kinds as outlines with ObjectPen's pen and no brush. Polygons
 * build their own pen and brush from the stored fields. The painter's state is saved and restored
 * around each shape.
 */
#include "objects/ShapePainter.h"

#include "objects/DrawColours.h"
#include "objects/DrawObjectFields.h"
#include "objects/KindCode.h"
#include "objects/ObjectPen.h"

#include <QPainter>
#include <QPolygon>

namespace tessaryn {

void ShapePainter::drawShape(QPainter& painter, const LogicalRect& rect, const DrawObjectFields& f,
                             const QColor& foreground)
{
    const std::optional<QPen> pen = ObjectPen::make(f, foreground);
    // No pen means the object has no outline, and nothing is drawn at all.
    if (!pen)
        return;
    painter.save();
    painter.setPen(*pen);
    painter.setBrush(Qt::NoBrush);
    switch (f.shape) {
    case kKindLine:
        // Lines keep their direction: the rectangle runs from start to end.
        painter.drawLine(rect.topLeft(), rect.bottomRight());
        break;
    case kKindRectangle:
        painter.drawRect(ObjectPen::outlineRect(painter, rect));
        break;
    case kKindRoundRect:
        // The corner radii are half the stored roundness: a roundness of (400, 200) gives radii of
        // 200 and 100 logical units.
        painter.drawRoundedRect(ObjectPen::outlineRect(painter, rect), f.roundness.x() / 2.0, f.roundness.y() / 2.0);
        break;
    case kKindEllipse:
        painter.drawEllipse(ObjectPen::outlineRect(painter, rect));
        break;
    // An unknown kind draws nothing, but the painter is still restored.
    default:
        break;
    }
    painter.restore();
}

Qt::BrushStyle ShapePainter::brushStyle(int fillStyle, int hatch)
{
    // Fill styles: 0 solid, 1 none, 2 hatched with the hatch code.
    switch (fillStyle) {
    case 0: return Qt::SolidPattern;
    case 1: return Qt::NoBrush;
    case 2:
        switch (hatch) {
        case 0: return Qt::HorPattern;
        case 1: return Qt::VerPattern;
        case 2: return Qt::FDiagPattern;
        case 3: return Qt::BDiagPattern;
        case 4: return Qt::CrossPattern;
        case 5: return Qt::DiagCrossPattern;
        // Unknown hatch codes fall back to solid, as do unknown fill styles below.
        default: return Qt::SolidPattern;
        }
    default:
        return Qt::SolidPattern;
    }
}

void ShapePainter::drawPolygon(QPainter& painter, const std::vector<QPoint>& points, const DrawObjectFields& f)
{
    if (points.empty())
        return;
    painter.save();
    const int width = f.penWidth.x();
    // A polygon pen of width 0 is the thinnest line the device draws.
    if (f.penEnabled) {
        QPen pen(DrawColours::fromBgr(f.penColor));
        // Only the x part of penWidth is used, and a negative width is clamped to 0.
        pen.setWidth(std::max(0, width));
        pen.setStyle(ObjectPen::style(f.penStyle));
        pen.setCapStyle(Qt::SquareCap);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
    } else {
        painter.setPen(Qt::NoPen);
    }
    if (f.fillEnabled)
        painter.setBrush(QBrush(DrawColours::fromBgr(f.bkColor), brushStyle(f.fillStyle, f.fillHatch)));
    else
        painter.setBrush(Qt::NoBrush);
    // With odd-even filling, the parts of a self-crossing polygon that are covered an even number
    // of times stay unfilled.
    painter.drawPolygon(QPolygon(QList<QPoint>(points.begin(), points.end())), Qt::OddEvenFill);
    painter.restore();
}

} // namespace tessaryn
