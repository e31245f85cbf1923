#pragma once

#include <QRectF>
#include <QtGlobal>

class QPainter;

namespace tessaryn {

// The part of a painter's surface that can show anything, in the painter's
// logical units. Tiled drawings (box frames, background patterns) draw only
// the tiles that meet it, so a rectangle far larger than any label - a
// damaged label file - costs no more than the tiles one can see.
class VisibleArea {
public:
    // Tiles number k = first..last of a run whose tile k starts at
    // start + k * step; empty when first > last.
    struct Run {
        qint64 first = 0;
        qint64 last = -1;
    };

    explicit VisibleArea(const QPainter& painter);

    // Of the tiles kMin..kMax, each `extent` long, those that meet the area
    // horizontally (vertically for down()).
    Run across(qint64 start, qint64 step, qint64 extent, qint64 kMin, qint64 kMax) const;
    Run down(qint64 start, qint64 step, qint64 extent, qint64 kMin, qint64 kMax) const;
    // Whether a tile at (x, y) of w x h meets the area and lies where the
    // painter's integer coordinates can reach.
    bool shows(qint64 x, qint64 y, qint64 w, qint64 h) const;

private:
    static Run run(qint64 start, qint64 step, qint64 extent, qint64 kMin, qint64 kMax, double from, double to);

    QRectF m_area;
};

} // namespace tessaryn
