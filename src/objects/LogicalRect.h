#pragma once

#include <QPoint>
#include <QRectF>
#include <algorithm>

namespace tessaryn {

// A rectangle in logical units (hundredths of a printer dot), stored as its
// four edges. Unlike QRect, right and bottom are exclusive edges and a
// rectangle may be inverted (a line from bottom-right to top-left, or a
// handle dragged past the opposite edge keeps its orientation).
struct LogicalRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    constexpr int width() const { return right - left; }
    constexpr int height() const { return bottom - top; }
    constexpr bool isEmpty() const { return right <= left || bottom <= top; }
    constexpr LogicalRect normalized() const
    {
        return {std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
    }
    constexpr LogicalRect translated(int dx, int dy) const
    {
        return {left + dx, top + dy, right + dx, bottom + dy};
    }
    constexpr LogicalRect inflated(int l, int t, int r, int b) const
    {
        return {left - l, top - t, right + r, bottom + b};
    }
    constexpr QPoint topLeft() const { return {left, top}; }
    constexpr QPoint bottomRight() const { return {right, bottom}; }
    // Left and top inclusive, right and bottom exclusive.
    constexpr bool contains(QPoint p) const
    {
        return p.x() >= left && p.x() < right && p.y() >= top && p.y() < bottom;
    }
    // Two normalised rectangles share at least one point.
    constexpr bool overlaps(const LogicalRect& o) const
    {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
    // In floating point: a stored rectangle may span more than 32 bits hold.
    QRectF toRectF() const { return QRectF(left, top, double(right) - left, double(bottom) - top); }
    constexpr bool operator==(const LogicalRect&) const = default;
};

} // namespace tessaryn
