#include "view/tools/GridSnap.h"

#include <cmath>

namespace tessaryn {

int GridSnap::snap(int value, int origin, int step)
{
    if (step <= 0)
        return value;
    // Rounded half away from the origin, alike on both sides of it.
    const double lines = std::round(double(value - origin) / step);
    return origin + int(lines) * step;
}

QPoint GridSnap::snap(QPoint point, QPoint origin, int step)
{
    return {snap(point.x(), origin.x(), step), snap(point.y(), origin.y(), step)};
}

} // namespace tessaryn
