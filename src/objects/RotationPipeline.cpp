#include "objects/RotationPipeline.h"

#include "objects/DeviceDrawing.h"

#include <QImage>
#include <QPainter>
#include <QTransform>
#include <algorithm>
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
    // Drawn for a printer's own dots, the content is drawn at the painter's
    // exact scale, and the surface leaves room past the content's right
    // edge as far as the page has room in that direction: a barcode whose
    // modules were rounded up to whole dots may need it (BarcodePainter),
    // and the key colour keeps the rest clear.
    const bool device = DeviceDrawing::active() && painter.transform().type() <= QTransform::TxScale
                        && painter.transform().m11() > 0 && painter.device() && turn % 90 == 0;
    const double scale = device ? painter.transform().m11() : zoom / 10000.0;
    const int deviceWidth =
        std::max(1, device ? int(std::lround(contentWidth * scale)) : deviceLength(contentWidth, zoom));
    const int deviceHeight =
        std::max(1, device ? int(std::lround(contentHeight * scale)) : deviceLength(contentHeight, zoom));
    int room = 0;
    if (device) {
        // The content's rightward direction on the page: turned
        // counter-clockwise, then mirrored.
        int dx = turn == 0 ? 1 : turn == 180 ? -1 : 0;
        int dy = turn == 90 ? -1 : turn == 270 ? 1 : 0;
        if (flip == 1)
            dy = -dy;
        else if (flip == 2)
            dx = -dx;
        const QRectF box = painter.transform().mapRect(r.toRectF());
        const double space = dx > 0 ? painter.device()->width() - box.right()
                           : dx < 0 ? box.left()
                           : dy > 0 ? painter.device()->height() - box.bottom()
                                    : box.top();
        room = std::clamp(int(std::floor(space)), 0, deviceWidth / 4 + 2);
    }
    if (deviceWidth + room > kMaxSurfaceSide || deviceHeight > kMaxSurfaceSide)
        return;

    QImage surface(deviceWidth + room, deviceHeight, QImage::Format_RGB32);
    surface.fill(kKeyColour);
    {
        QPainter inner(&surface);
        inner.setRenderHint(QPainter::Antialiasing, false);
        inner.setRenderHint(QPainter::TextAntialiasing, false);
        inner.scale(scale, scale);
        inner.setBackgroundMode(Qt::TransparentMode);
        content(inner, LogicalRect{0, 0, contentWidth, contentHeight}, false);
    }

    QImage turned = surface;
    // Where the content's own rectangle ends up on the turned surface.
    QRect contentRect(0, 0, deviceWidth, deviceHeight);
    if (turn != 0) {
        // Qt turns clockwise for positive angles on a y-down surface; the
        // object's degree turns counter-clockwise on the page.
        QTransform t;
        t.rotate(-turn);
        // Corners left by an odd angle come out transparent.
        turned = surface.convertToFormat(QImage::Format_ARGB32).transformed(t, Qt::FastTransformation);
        contentRect = QImage::trueMatrix(t, surface.width(), surface.height()).mapRect(QRectF(contentRect)).toAlignedRect();
        contentRect = contentRect.intersected(turned.rect());
    }
    if (flip == 1) {
        turned = turned.mirrored(false, true);
        contentRect.moveTop(turned.height() - contentRect.bottom() - 1);
    } else if (flip == 2) {
        turned = turned.mirrored(true, false);
        contentRect.moveLeft(turned.width() - contentRect.right() - 1);
    }

    const QPointF origin = painter.transform().map(QPointF(r.left, r.top));
    painter.save();
    painter.resetTransform();
    painter.drawImage(QPoint(int(std::lround(origin.x())) - contentRect.left(),
                             int(std::lround(origin.y())) - contentRect.top()),
                      keyedOut(turned));
    painter.restore();
}

} // namespace tessaryn
