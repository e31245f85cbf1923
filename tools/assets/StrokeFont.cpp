/*
 * Builds each supported character as a stroked centreline path in a 10 × 14 cell. draw places a
 * string's cells side by side, scales them to the requested height and centres the row on a point.
 * A character without a case gives an empty path, but it still takes a cell, so draw leaves a gap
 * where it falls.
 */
#include "StrokeFont.h"

#include "AssetCanvas.h"

namespace tessaryn {

namespace {

// Cell size and spacing between cells. draw's width sum depends on them, so they have to agree
// with the glyph coordinates below.
constexpr double kCellWidth = 10.0;
constexpr double kCellHeight = 14.0;
constexpr double kGap = 4.0;

} // namespace

QPainterPath StrokeFont::glyph(QChar c)
{
    QPainterPath p;
    // Arcs take Qt angles in degrees, counter-clockwise from three o'clock. A negative sweep runs
    // clockwise, as in the '2' and the '3'.
    switch (c.unicode()) {
    case u'L':
        p.moveTo(0, 0);
        p.lineTo(0, 14);
        p.lineTo(9, 14);
        break;
    case u'N':
        p.moveTo(0, 14);
        p.lineTo(0, 0);
        p.lineTo(10, 14);
        p.lineTo(10, 0);
        break;
    case u'P':
        p.moveTo(0, 14);
        p.lineTo(0, 0);
        p.lineTo(5.5, 0);
        p.cubicTo(11, 0, 11, 7.5, 5.5, 7.5);
        p.lineTo(0, 7.5);
        break;
    case u'E':
        p.moveTo(9, 0);
        p.lineTo(0, 0);
        p.lineTo(0, 14);
        p.lineTo(9, 14);
        p.moveTo(0, 7);
        p.lineTo(7, 7);
        break;
    case u'M':
        p.moveTo(0, 14);
        p.lineTo(0, 0);
        p.lineTo(5, 9);
        p.lineTo(10, 0);
        p.lineTo(10, 14);
        break;
    case u'G':
        p.arcMoveTo(0, 0, 10, 14, 45);
        p.arcTo(0, 0, 10, 14, 45, 270);
        p.lineTo(10, 8);
        p.lineTo(6, 8);
        break;
    case u'1':
        p.moveTo(1.5, 3.5);
        p.lineTo(5.5, 0);
        p.lineTo(5.5, 14);
        break;
    case u'2':
        p.arcMoveTo(0.5, 0, 9, 8, 160);
        p.arcTo(0.5, 0, 9, 8, 160, -200);
        p.lineTo(0, 14);
        p.lineTo(10, 14);
        break;
    case u'3':
        p.arcMoveTo(0.5, 0, 9, 7, 150);
        p.arcTo(0.5, 0, 9, 7, 150, -240);
        p.arcTo(0, 7, 10, 7, 90, -250);
        break;
    case u'I':
        p.moveTo(5, 0);
        p.lineTo(5, 14);
        break;
    default:
        break;
    }
    return p;
}

void StrokeFont::draw(QPainter& painter, const QString& text, QPointF centre, double height, double penWidth)
{
    if (text.isEmpty())
        return;
    // Worked example: "L1" at height 22 gives s ≈ 1.571 and total (2·10 + 1·4)·s ≈ 37.7, so the
    // first cell starts about 18.9 left of the centre.
    const double s = height / kCellHeight;
    const double total = (text.size() * kCellWidth + (text.size() - 1) * kGap) * s;
    double x = centre.x() - total / 2;
    const double y = centre.y() - height / 2;
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(AssetCanvas::pen(penWidth));
    for (const QChar c : text) {
        QTransform t;
        t.translate(x, y);
        t.scale(s, s);
        // Mapping the path instead of scaling the painter keeps the pen width in pixels,
        // unaffected by s.
        painter.drawPath(t.map(glyph(c)));
        x += (kCellWidth + kGap) * s;
    }
    painter.restore();
}

} // namespace tessaryn
