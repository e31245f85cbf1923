#pragma once

#include <QPoint>

namespace tessaryn {

// Rounds label points to the nearest crossing of a square grid.
class GridSnap {
public:
    // A step of 0 or less leaves the point as it is.
    static int snap(int value, int origin, int step);
    static QPoint snap(QPoint point, QPoint origin, int step);
};

} // namespace tessaryn
