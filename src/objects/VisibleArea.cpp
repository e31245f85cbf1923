/*
 * Works out the part of a painter's logical space that reaches its device, by mapping the device
 * rectangle back through the inverse transform and cutting it to the clip; across(), down() and
 * shows() then test tiles against that rectangle.
 */
#include "objects/VisibleArea.h"

#include <QPaintDevice>
#include <QPainter>
#include <climits>
#include <cmath>

namespace tessaryn {

namespace {

// What a painter without a usable surface or transform is taken to show.
const QRectF kEverything(-1e12, -1e12, 2e12, 2e12);

} // namespace

VisibleArea::VisibleArea(const QPainter& painter)
    : m_area(kEverything)
{
    const QPaintDevice* device = painter.device();
    bool invertible = false;
    const QTransform inverse = painter.transform().inverted(&invertible);
    if (!device || !invertible)
        return;
    // Under a rotation, mapRect gives the bounding box of the visible part.
    m_area = inverse.mapRect(QRectF(0, 0, device->width(), device->height()));
    if (painter.hasClipping())
        m_area = m_area.intersected(painter.clipBoundingRect());
}

VisibleArea::Run VisibleArea::run(qint64 start, qint64 step, qint64 extent, qint64 kMin, qint64 kMax, double from,
                                  double to)
{
    Run r;
    if (step <= 0 || kMin > kMax || to <= from)
        return r;
    // Tile k meets [from, to) when start + k * step + extent > from and
    // start + k * step < to.
    const double low = std::floor((from - double(extent) - double(start)) / double(step)) + 1;
    // Example: start 0, step 10, extent 10, interval [25, 55): low = floor(1.5) + 1 = 2 and high =
    // ceil(5.5) - 1 = 5, so tiles 2..5 (20..30 through 50..60).
    const double high = std::ceil((to - double(start)) / double(step)) - 1;
    // Clamped as a double before the cast, so an index far outside the qint64 range is never
    // converted; a run that misses the area ends with first > last.
    r.first = std::max<qint64>(kMin, qint64(std::max(low, double(kMin))));
    r.last = std::min<qint64>(kMax, qint64(std::min(high, double(kMax))));
    return r;
}

VisibleArea::Run VisibleArea::across(qint64 start, qint64 step, qint64 extent, qint64 kMin, qint64 kMax) const
{
    return run(start, step, extent, kMin, kMax, m_area.left(), m_area.right());
}

VisibleArea::Run VisibleArea::down(qint64 start, qint64 step, qint64 extent, qint64 kMin, qint64 kMax) const
{
    return run(start, step, extent, kMin, kMax, m_area.top(), m_area.bottom());
}

bool VisibleArea::shows(qint64 x, qint64 y, qint64 w, qint64 h) const
{
    if (x < INT_MIN || y < INT_MIN || x + w > INT_MAX || y + h > INT_MAX)
        return false;
    return double(x + w) > m_area.left() && double(x) < m_area.right() && double(y + h) > m_area.top() &&
           double(y) < m_area.bottom();
}

} // namespace tessaryn
