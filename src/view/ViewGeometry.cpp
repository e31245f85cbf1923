#include "view/ViewGeometry.h"

#include <algorithm>
#include <cmath>

namespace tessaryn {

bool ViewGeometry::setZoom(int zoom)
{
    if (!isValidZoom(zoom))
        return false;
    m_zoom = zoom;
    return true;
}

void ViewGeometry::setScroll(int x, int y)
{
    m_scrollX = std::clamp(x, 0, std::max(0, m_bars.horizontalMax * 100));
    m_scrollY = std::clamp(y, 0, std::max(0, m_bars.verticalMax * 100));
}

QPoint ViewGeometry::clientToLogical(QPoint pixels) const
{
    return {int(std::floor(pixels.x() * 10000.0 / m_zoom)), int(std::floor(pixels.y() * 10000.0 / m_zoom))};
}

QPoint ViewGeometry::logicalToClient(QPoint logical) const
{
    return {int(std::floor(logical.x() * pixelsPerLogical())), int(std::floor(logical.y() * pixelsPerLogical()))};
}

LogicalRect ViewGeometry::labelRect() const
{
    const int left = kCanvasMargin + rulerThickness() - m_scrollX;
    const int top = kCanvasMargin + rulerThickness() + topBandHeight() - m_scrollY;
    return {left, top, left + m_label.width, top + m_label.height};
}

QPoint ViewGeometry::printableOrigin() const
{
    const LogicalRect label = labelRect();
    return {label.left + m_label.leftMargin, label.top + m_label.topMargin};
}

LogicalRect ViewGeometry::usableClientRect() const
{
    const QPoint size = clientToLogical({m_client.width(), m_client.height()});
    return {rulerThickness(), rulerThickness(), size.x(), size.y()};
}

ViewGeometry::ScrollBars ViewGeometry::recalcScrolling()
{
    const LogicalRect usable = usableClientRect();
    m_bars.horizontalShown = !(m_label.width < usable.width() - 10000);
    m_bars.verticalShown = !(m_label.height < usable.height() - 10000);
    const int totalWidth = 2 * kCanvasMargin + m_label.width;
    const int totalHeight = 2 * kCanvasMargin + m_label.height;
    m_bars.horizontalMax = m_bars.horizontalShown ? std::max(0, totalWidth - usable.width()) / 100 : 0;
    m_bars.verticalMax = m_bars.verticalShown ? std::max(0, totalHeight - usable.height()) / 100 : 0;
    setScroll(m_scrollX, m_scrollY);
    return m_bars;
}

int ViewGeometry::fitZoom(QSize clientPixels) const
{
    // At zoom z a label of W logical units spans W * z / 10000 pixels, its
    // margins on either side half a pixel per percent each, and the rulers
    // and the top band keep their pixel size: the bars stay hidden while
    // z < (pixels - rulers) * 10000 / (W + 2 * margin).
    const int ruler = int(std::ceil(250000.0 / 10000));
    const int band = int(std::ceil(330000.0 / 10000));
    const auto fit = [](int pixels, int logical) {
        if (pixels <= 0)
            return kMinZoom;
        // One below the limit: the bars appear at the limit itself.
        return int(std::floor((pixels * 10000.0 - 1) / (logical + 2 * kCanvasMargin)));
    };
    const int across = fit(clientPixels.width() - ruler, std::max(0, m_label.width));
    const int down = fit(clientPixels.height() - ruler - band, std::max(0, m_label.height));
    return std::clamp(std::min(across, down), kMinZoom, kMaxFitZoom);
}

int ViewGeometry::gridStep() const
{
    const int mm = std::max(1, m_label.dotsPerMm) * 100;
    for (const int tenths : {5, 10, 20, 50, 100, 200, 500}) {
        const int step = mm * tenths / 10;
        if (step * pixelsPerLogical() >= kMinGridPixels)
            return step;
    }
    return mm * 50;
}

int ViewGeometry::tickInterval(const QString& unit) const
{
    int interval = 0;
    if (unit == QStringLiteral("px"))
        interval = int(500.0 / (50 * std::floor(std::max(m_zoom, 50) / 50.0))) * 100;
    else
        interval = (m_label.dotsPerMm / 2) * 100;
    // Very high zooms or very low resolutions: one tick per dot keeps the
    // ruler readable and the loop finite.
    return interval > 0 ? interval : 100;
}

int ViewGeometry::labelStep(const QString& unit) const
{
    if (unit == QStringLiteral("px") && m_zoom < 100)
        return (100 / m_zoom) * 10;
    return 10;
}

int ViewGeometry::rulerNumber(int distance, const QString& unit) const
{
    const int dots = distance / 100;
    if (unit == QStringLiteral("px") || m_label.dotsPerMm <= 0)
        return dots;
    return int(std::floor(double(dots) / m_label.dotsPerMm + 0.5));
}

} // namespace tessaryn
