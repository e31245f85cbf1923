#pragma once

#include <QString>

class QPainter;

namespace tessaryn {

class ViewGeometry;

// Draws the two rulers in device pixels: the horizontal one below the top
// band of the client area, the vertical one in the strip left of it.
class RulerPainter {
public:
    RulerPainter(const ViewGeometry& geometry, const QString& unit) : m_geometry(geometry), m_unit(unit) {}

    // painter in client pixels; width is the client width.
    void paintHorizontal(QPainter& painter, int width) const;
    // painter in strip pixels; height is the strip height.
    void paintVertical(QPainter& painter, int height) const;

private:
    struct Axis {
        int labelStartPx;  // label edge on this axis, in pixels
        int labelEndPx;
        int lengthPx;      // window extent along the axis
        int thicknessPx;
    };
    template <typename TickFn> void forEachTick(const Axis& axis, TickFn&& tick) const;

    const ViewGeometry& m_geometry;
    QString m_unit;
};

} // namespace tessaryn
