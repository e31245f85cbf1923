/*
 * Paints anti-aliased black shapes on a white image oversample times the final size; toMono ends
 * the painter, reduces the image to width by height and thresholds it to one bit.
 */
#include "AssetCanvas.h"

#include "objects/image/ImageDither.h"
#include "objects/image/ImageResample.h"

namespace tessaryn {

AssetCanvas::AssetCanvas(int width, int height, int oversample)
    : m_width(width)
    , m_height(height)
    , m_image(width * oversample, height * oversample, QImage::Format_RGB32)
{
    m_image.fill(Qt::white);
    m_painter = std::make_unique<QPainter>(&m_image);
    m_painter->setRenderHint(QPainter::Antialiasing);
    // The scale lets callers draw in final pixels while the strokes land on the larger image.
    m_painter->scale(oversample, oversample);
    m_painter->setPen(Qt::NoPen);
    m_painter->setBrush(Qt::black);
}

AssetCanvas::~AssetCanvas() = default;

QPen AssetCanvas::pen(double width, Qt::PenCapStyle cap)
{
    QPen p(Qt::black, width, Qt::SolidLine, cap, Qt::RoundJoin);
    return p;
}

QImage AssetCanvas::toMono()
{
    // The painter has to end before the image is read for resampling.
    if (m_painter)
        m_painter->end();
    m_painter.reset();
    const QImage reduced = ImageResample::resample(m_image, QSize(m_width, m_height));
    return ImageDither::dither(reduced, ImageDither::Method::Threshold);
}

} // namespace tessaryn
