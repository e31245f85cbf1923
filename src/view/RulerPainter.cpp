/*
 * Paints the horizontal and vertical rulers from the view geometry and a unit name. Each paint
 * fills the strip in a neutral colour and the label's span in white. It then walks tick positions
 * through forEachTick, which starts at the label's leading edge and steps outward in both
 * directions until it leaves the window. A tick whose count is zero or a multiple of the
 * geometry's label step gets a long line and a number; the others alternate between short and
 * medium.
 */
#include "view/RulerPainter.h"

#include "view/ViewGeometry.h"

#include <QFont>
#include <QPainter>

namespace tessaryn {

namespace {

const QColor kOutside(236, 233, 216);
constexpr int kLongTickInset = 7; // long ticks start this far into the ruler

QFont numberFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    return font;
}

// Count 0 is the label's edge and is always long. Example with step 5 and thickness 20: counts 0,
// 5 and 10 give 13 pixels, odd counts give 4 and the other even counts give 8.
int tickLength(int count, int step, int thickness)
{
    if (count == 0 || count % step == 0)
        return thickness - kLongTickInset;
    return (count % 2) ? 4 : 8;
}

} // namespace

template <typename TickFn> void RulerPainter::forEachTick(const Axis& axis, TickFn&& tick) const
{
    const int interval = m_geometry.tickInterval(m_unit);
    const double scale = m_geometry.pixelsPerLogical();
    const int step = m_geometry.labelStep(m_unit);
    // Outward from the label's leading edge, both ways, to the window edges.
    for (int count = 0;; ++count) {
        const int distance = count * interval;
        // The distance is in logical units and is scaled and truncated to pixels. For example,
        // interval 10 at scale 0.5 puts count 3 at 15 pixels past the edge.
        const int pos = axis.labelStartPx + int(distance * scale);
        if (pos > axis.lengthPx)
            break;
        tick(pos, count, distance, step);
    }
    // This loop starts at 1 because the first loop already drew count 0 at the label's edge.
    for (int count = 1;; ++count) {
        const int distance = count * interval;
        const int pos = axis.labelStartPx - int(distance * scale);
        if (pos < 0)
            break;
        tick(pos, count, distance, step);
    }
}

void RulerPainter::paintHorizontal(QPainter& painter, int width) const
{
    // The band height and the ruler thickness both go through logicalToClient, so they follow the
    // geometry's mapping.
    const int band = m_geometry.logicalToClient({0, m_geometry.topBandHeight()}).y();
    const int thickness = m_geometry.logicalToClient({m_geometry.rulerThickness(), 0}).x();
    const auto label = m_geometry.labelRect();
    const Axis axis{m_geometry.logicalToClient({label.left, 0}).x(), m_geometry.logicalToClient({label.right, 0}).x(),
                    width, thickness};
    painter.fillRect(0, band, width, thickness, kOutside);
    painter.fillRect(axis.labelStartPx, band, axis.labelEndPx - axis.labelStartPx, thickness, Qt::white);
    painter.setPen(Qt::black);
    painter.drawLine(0, band + thickness - 1, width, band + thickness - 1);
    painter.setFont(numberFont());
    // Ticks rise from the ruler's bottom line, and each black tick is paired with a white line one
    // pixel to its right.
    const int inner = band + thickness - 1;
    forEachTick(axis, [&](int x, int count, int distance, int step) {
        const int length = tickLength(count, step, thickness);
        painter.setPen(Qt::black);
        painter.drawLine(x, inner - length, x, inner);
        painter.setPen(Qt::white);
        painter.drawLine(x + 1, inner - length, x + 1, inner);
        // Only the long length from tickLength gets a number, so numbers appear at count 0 and at
        // each multiple of the step.
        if (length == thickness - kLongTickInset) {
            const int number = m_geometry.rulerNumber(distance, m_unit);
            painter.setPen(Qt::black);
            painter.drawText(x + 2, band + 11, QString::number(number));
        }
    });
}

void RulerPainter::paintVertical(QPainter& painter, int height) const
{
    const int band = m_geometry.logicalToClient({0, m_geometry.topBandHeight()}).y();
    const int thickness = m_geometry.logicalToClient({m_geometry.rulerThickness(), 0}).x();
    const auto label = m_geometry.labelRect();
    const Axis axis{m_geometry.logicalToClient({0, label.top}).y(), m_geometry.logicalToClient({0, label.bottom}).y(),
                    height, thickness};
    painter.fillRect(0, 0, thickness, height, kOutside);
    painter.fillRect(0, axis.labelStartPx, thickness, axis.labelEndPx - axis.labelStartPx, Qt::white);
    // The corner above the ruler, down to the horizontal ruler's lower edge.
    painter.fillRect(0, 0, thickness, band + thickness, kOutside);
    painter.setPen(Qt::black);
    painter.drawLine(thickness - 1, band + thickness, thickness - 1, height);
    painter.setFont(numberFont());
    const int inner = thickness - 1;
    forEachTick(axis, [&](int y, int count, int distance, int step) {
        // Ticks above the horizontal ruler's lower edge would fall into that corner, so they are
        // skipped.
        if (y < band + thickness)
            return;
        const int length = tickLength(count, step, thickness);
        painter.setPen(Qt::black);
        painter.drawLine(inner - length, y, inner, y);
        painter.setPen(Qt::white);
        painter.drawLine(inner - length, y + 1, inner, y + 1);
        if (length == thickness - kLongTickInset) {
            const int number = m_geometry.rulerNumber(distance, m_unit);
            painter.save();
            painter.setPen(Qt::black);
            // Numbers are rotated 90 degrees to run along the ruler. save and restore keep the
            // transform from carrying over to later ticks.
            painter.translate(11, y + 2);
            painter.rotate(90);
            painter.drawText(0, 0, QString::number(number));
            painter.restore();
        }
    });
}

} // namespace tessaryn
