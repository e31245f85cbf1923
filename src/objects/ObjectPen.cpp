/*
 * Builds the outline pen of an object from its stored fields, and the inset rectangle that outline
 * is drawn on.
 */
#include "objects/ObjectPen.h"

#include "objects/DrawObjectFields.h"

#include <QPainter>

namespace tessaryn {

Qt::PenStyle ObjectPen::style(int penStyle)
{
    switch (penStyle) {
    case 0: return Qt::SolidLine;
    case 1: return Qt::DashLine;
    case 2: return Qt::DotLine;
    case 3: return Qt::DashDotLine;
    case 4: return Qt::DashDotDotLine;
    case 5: return Qt::NoPen;
    // Any unknown style code draws a solid line.
    default: return Qt::SolidLine;
    }
}

std::optional<QPen> ObjectPen::make(const DrawObjectFields& fields, const QColor& colour)
{
    const int width = fields.penWidth.x();
    // Checked before penEnabled: under 100 hundredths (one dot), no pen is made even for a
    // disabled one.
    if (width < kMinimumWidth)
        return std::nullopt;
    if (!fields.penEnabled)
        return QPen(Qt::NoPen);
    QPen pen(colour);
    pen.setWidth(width);
    pen.setStyle(style(fields.penStyle));
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

} // namespace tessaryn

namespace tessaryn {

QRectF ObjectPen::outlineRect(const QPainter& painter, const LogicalRect& rect)
{
    const LogicalRect r = rect.normalized();
    const qreal scale = painter.transform().m11();
    // At m11 0.08 a pixel is 12.5 logical units, so a rectangle 1000 wide is outlined 987.5 wide.
    // A non-positive scale gives no inset.
    const qreal pixel = scale > 0 ? 1.0 / scale : 0.0;
    const qreal w = std::max<qreal>(0, qreal(r.right) - r.left - pixel);
    const qreal h = std::max<qreal>(0, qreal(r.bottom) - r.top - pixel);
    return QRectF(r.left, r.top, w, h);
}

} // namespace tessaryn
