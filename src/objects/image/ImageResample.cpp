#include "objects/image/ImageResample.h"

namespace tessaryn {

ImageResample::Mode ImageResample::modeFromCode(int code)
{
    return code == 1 ? Mode::Smooth : Mode::Nearest;
}

QImage ImageResample::resample(const QImage& source, QSize size, Mode mode)
{
    if (source.isNull() || size.width() <= 0 || size.height() <= 0)
        return {};
    // Pictures share their pixels until one is changed: nothing to copy.
    if (source.size() == size)
        return source;
    if (mode == Mode::Nearest)
        return source.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);

    // Qt's smooth scaler averages every covered source pixel when reducing,
    // which keeps thin lines of a picture visible at label sizes. It needs a
    // 32-bit picture to interpolate colours, so indexed and 1-bit pictures are
    // widened first.
    QImage wide = source;
    if (source.depth() < 32 || source.format() == QImage::Format_RGBA8888)
        wide = source.convertToFormat(source.hasAlphaChannel() ? QImage::Format_ARGB32
                                                               : QImage::Format_RGB32);
    return wide.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace tessaryn
