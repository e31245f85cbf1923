/*
 * Applies the header's contrast and brightness formula through a 256-entry lookup table, so each
 * pixel costs three table lookups.
 */
#include "objects/image/ImageContrast.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tessaryn {

QImage ImageContrast::apply(const QImage& source, int contrast, int brightness)
{
    if (source.isNull())
        return {};
    const double factor = (100.0 + std::max(contrast, -100)) / 100.0;
    std::array<uchar, 256> table{};
    for (int v = 0; v < 256; ++v) {
        // Example: contrast 100 and brightness 0 give factor 2, so v = 200 maps to 72 * 2 + 128 =
        // 272 and is clamped to 255.
        const double mapped = (v - 128) * factor + 128.0 + brightness;
        // Clamped before rounding: a strong contrast maps far beyond 32 bits.
        table[v] = static_cast<uchar>(std::lround(std::clamp(mapped, 0.0, 255.0)));
    }

    QImage out = source.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb p = line[x];
            line[x] = qRgba(table[qRed(p)], table[qGreen(p)], table[qBlue(p)], qAlpha(p));
        }
    }
    return out;
}

} // namespace tessaryn
