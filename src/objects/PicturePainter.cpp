/*
 * Clips the source to the picture and maps the target box through the painter's transform onto
 * whole device pixels. The picture is flattened onto white, then scaled, contrast-adjusted and
 * dithered by PicturePipeline at exactly that device size, and its black is optionally recoloured.
 * It is then drawn with the transform reset. Nothing is drawn for a null picture, an empty clipped
 * area, a rotating or shearing transform, a box with one zero side, or a device box that is empty
 * or over the size limit.
 */
#include "objects/PicturePainter.h"

#include "objects/image/ImageRecolour.h"
#include "objects/image/PicturePipeline.h"

#include <QPainter>
#include <cmath>

namespace tessaryn {

namespace {

// Either device side above this skips the drawing, so a corrupt target cannot allocate a huge
// image.
constexpr int kMaxDeviceSide = 20000;

// Transparent parts of a picture print as paper, not as whatever colour the
// transparent pixels happen to carry.
QImage onWhite(const QImage& picture)
{
    if (!picture.hasAlphaChannel())
        return picture.convertToFormat(QImage::Format_RGB32);
    QImage flat(picture.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter p(&flat);
    p.drawImage(0, 0, picture);
    p.end();
    return flat;
}

// Only pixels whose RGB is exactly white become fully transparent; the alpha byte is masked out of
// the test, so any other colour stays opaque.
QImage whiteTransparent(const QImage& image)
{
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if ((line[x] & 0xFFFFFF) == 0xFFFFFF)
                line[x] = 0;
    }
    return out;
}

} // namespace

void PicturePainter::drawBitmap(QPainter& painter, QRect source, const QImage& picture, const Target& target,
                                int dither, int contrast, std::uint32_t recolour, bool printing)
{
    if (picture.isNull())
        return;
    // A source wholly outside the picture clips to an empty rectangle and draws nothing.
    QRect area = source.isNull() ? picture.rect() : source.intersected(picture.rect());
    if (area.isEmpty())
        return;
    const QTransform t = painter.transform();
    const qreal scale = t.m11();
    if (t.type() > QTransform::TxScale || scale <= 0)
        return;
    // Only a target without any size takes the picture's own; a target with
    // one side zero has no room for it.
    const bool natural = target.width == 0 && target.height == 0;
    if (!natural && (target.width == 0 || target.height == 0))
        return;
    // The natural size is 100 logical units a pixel, so a 30×20 area becomes 3000×2000 units.
    const int width = natural ? area.width() * 100 : target.width;
    const int height = natural ? area.height() * 100 : target.height;
    // min and max order the corners, so a negative target width or height still gives a proper
    // top-left and bottom-right.
    const QPointF topLeft = t.map(QPointF(std::min(target.x, target.x + width), std::min(target.y, target.y + height)));
    const QPointF bottomRight = t.map(QPointF(std::max(target.x, target.x + width), std::max(target.y, target.y + height)));
    // The size is the difference of the rounded corners rather than a rounded width, so the box
    // ends on the same pixels its corners map to.
    const QPoint deviceTopLeft(int(std::lround(topLeft.x())), int(std::lround(topLeft.y())));
    const QSize deviceSize(int(std::lround(bottomRight.x())) - deviceTopLeft.x(),
                           int(std::lround(bottomRight.y())) - deviceTopLeft.y());
    if (deviceSize.isEmpty() || deviceSize.width() > kMaxDeviceSide || deviceSize.height() > kMaxDeviceSide)
        return;

    // The whole picture is used as it is; only a part of it is copied out.
    const QImage part = area == picture.rect() ? picture : picture.copy(area);
    // Flattening comes first so that transparent pixels are scaled and dithered as white.
    QImage prepared = PicturePipeline::prepare(onWhite(part), deviceSize, contrast, dither);
    if (prepared.isNull())
        return;
    if (recolour)
        prepared = ImageRecolour::recolourBlack(prepared, ImageRecolour::fromColorRef(recolour));

    painter.save();
    // The prepared image is already at device size; with an identity transform it is placed pixel
    // for pixel and not scaled again.
    painter.resetTransform();
    if (printing) {
        // The AND raster op keeps whatever lies below where the picture is white and darkens it
        // elsewhere; RGB32 drops any alpha.
        painter.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
        painter.drawImage(deviceTopLeft, prepared.convertToFormat(QImage::Format_RGB32));
    } else {
        painter.drawImage(deviceTopLeft, whiteTransparent(prepared));
    }
    painter.restore();
}

} // namespace tessaryn
