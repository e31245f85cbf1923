#include "objects/image/ImageRecolour.h"

namespace tessaryn {

QImage ImageRecolour::recolourBlack(const QImage& source, QRgb colour)
{
    if (source.isNull())
        return {};
    QRgb replacement = qRgb(qRed(colour), qGreen(colour), qBlue(colour));
    if (replacement == qRgb(255, 255, 255))
        replacement = kVisibleWhite;

    QImage out = source.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            if (line[x] == qRgb(0, 0, 0))
                line[x] = replacement;
        }
    }
    return out;
}

QRgb ImageRecolour::fromColorRef(quint32 colorRef)
{
    return qRgb(colorRef & 0xFF, (colorRef >> 8) & 0xFF, (colorRef >> 16) & 0xFF);
}

} // namespace tessaryn
