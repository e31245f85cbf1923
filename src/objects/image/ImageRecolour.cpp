#include "objects/image/ImageRecolour.h"

namespace tessaryn {

QImage ImageRecolour::recolourBlack(const QImage& source, QRgb colour)
{
    if (source.isNull())
        return {};
    QRgb replacement = qRgb(qRed(colour), qGreen(colour), qBlue(colour));
    if (replacement == qRgb(255, 255, 255))
        replacement = kVisibleWhite;

    // A picture of colour indices is recoloured in its colour table: a
    // logo of millions of dots costs a few entries and keeps its one bit a
    // dot.
    if (source.format() == QImage::Format_Mono || source.format() == QImage::Format_MonoLSB
        || source.format() == QImage::Format_Indexed8) {
        QImage out = source;
        QList<QRgb> table = out.colorTable();
        for (QRgb& entry : table) {
            if (entry == qRgb(0, 0, 0))
                entry = replacement;
        }
        out.setColorTable(table);
        return out;
    }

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
