#include "objects/RotationPipeline.h"

#include <QImage>
#include <QPainter>
#include <QTransform>
#include <cmath>

namespace tessaryn {

const QColor RotationPipeline::kKeyColour(255, 0, 255);

namespace {

// Surfaces larger than this many pixels a side are not drawn: a corrupt
// rectangle must not exhaust memory.
constexpr int kMaxSurfaceSide = 20000;

int deviceLength(int logical, int zoom)
{
    return int(std::lround(double(logical) * zoom / 10000.0));
}

// Pixels of the key colour become transparent so that the copy leaves them out.
QImage keyedOut(const QImage& image)
{
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = RotationPipeline::kKeyColour.rgb();
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            if ((line[x] | 0xFF000000u) == key)
                line[x] = 0;
        }
    }
    return out;
}

} // namespace

void RotationPipeline::draw(QPainter& painter, const LogicalRect& rect, int zoom, int degree, int flip,
                            const Content& content)
{
    if (degree % 360 == 0 && flip == 0) {
        painter.setBackgroundMode(Qt::TransparentMode);
        content(painter, rect, true);
        return;
    }
    if (zoom <= 0)
        return;
    const LogicalRect r = rect.normalized();
    if (r.isEmpty())
        return;
    const int turn = ((degree % 360) + 360) % 360;
    const bool sideways = turn == 90 || turn == 270;
    const int contentWidth = sideways ? r.height() : r.width();
    const int contentHeight = sideways ? r.width() : r.height();
    const int deviceWidth = std::max(1, deviceLength(contentWidth, zoom));
    const int deviceHeight = std::max(1, deviceLength(contentHeight, zoom));
    if (deviceWidth > kMaxSurfaceSide || deviceHeight > kMaxSurfaceSide)
        return;

    QImage surface(deviceWidth, deviceHeight, QImage::Format_RGB32);
    surface.fill(kKeyColour);
    {
        QPainter inner(&surface);
        inner.setRenderHint(QPainter::Antialiasing, false);
        inner.setRenderHint(QPainter::TextAntialiasing, false);
        inner.scale(zoom / 10000.0, zoom / 10000.0);
        inner.setBackgroundMode(Qt::TransparentMode);
        content(inner, LogicalRect{0, 0, contentWidth, contentHeight}, false);
    }

    QImage turned = surface;
    if (turn != 0) {
        // Qt turns clockwise for positive angles on a y-down surface; the
        // object's degree turns counter-clockwise on the page.
        QTransform t;
        t.rotate(-turn);
        // Corners left by an odd angle come out transparent.
        turned = surface.convertToFormat(QImage::Format_ARGB32).transformed(t, Qt::FastTransformation);
    }
    if (flip == 1)
        turned = turned.mirrored(false, true);
    else if (flip == 2)
        turned = turned.mirrored(true, false);

    const QPointF origin = painter.transform().map(QPointF(r.left, r.top));
    painter.save();
    painter.resetTransform();
    painter.drawImage(QPoint(int(std::lround(origin.x())), int(std::lround(origin.y()))), keyedOut(turned));
    painter.restore();
}

} // namespace tessaryn
