#include "objects/FontCache.h"

#include "objects/DeviceDrawing.h"
#include <QFontMetricsF>
#include <climits>
#include <cmath>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

namespace tessaryn {

namespace {

QMutex& cacheLock()
{
    static QMutex lock;
    return lock;
}

QHash<QString, QFont>& cache()
{
    static QHash<QString, QFont> fonts;
    return fonts;
}

// Labels give the whole cell height (ascent plus descent), Qt sizes by the
// em square: the pixel size is scaled so the cell comes out as asked.
QFont makeFont(const QString& face, int height, int width, bool bold, bool italic, bool underline,
               bool antialiased, bool device)
{
    QFont font(face);
    font.setWeight(bold ? QFont::Black : QFont::Normal);
    font.setItalic(italic);
    font.setUnderline(underline);
    font.setStrikeOut(false);
    font.setKerning(false);
    font.setStyleStrategy(antialiased ? QFont::PreferAntialias : QFont::NoAntialias);
    // A printer's own dots: glyphs fitted to them keep every stroke that
    // plain black and white rendering of a small size would drop.
    font.setHintingPreference(device ? QFont::PreferFullHinting : QFont::PreferNoHinting);
    const int cell = std::max(1, std::abs(height));
    font.setPixelSize(cell);
    const qreal measured = QFontMetricsF(font).height();
    if (measured > 0)
        font.setPixelSize(int(std::clamp(std::round(double(cell) * cell / measured), 1.0, double(INT_MAX))));
    if (width > 0) {
        const qreal average = QFontMetricsF(font).averageCharWidth();
        if (average > 0)
            font.setStretch(std::clamp(int(std::lround(width * 100.0 / average)), 1, 4000));
    }
    return font;
}

} // namespace

QString FontCache::key(const QString& face, int height, int width, bool bold, bool italic, bool underline,
                       int escapement, bool antialiased)
{
    return face + QLatin1Char('-') + QString::number(height) + QLatin1Char('-') + QString::number(width) +
           QLatin1Char('-') + QString::number(bold ? 1 : 0) + QLatin1Char('-') + QString::number(italic ? 1 : 0) +
           QLatin1Char('-') + QString::number(underline ? 1 : 0) + QLatin1Char('-') + QString::number(escapement) +
           QLatin1Char('-') + (antialiased ? QStringLiteral("ANTIALIASED") : QStringLiteral("NO-ANTIALIASED"));
}

QFont FontCache::getFont(const QString& face, int height, int width, bool bold, bool italic, bool underline,
                         int escapement, bool antialiased)
{
    // A printer of black and white dots gets no grey edges to dither.
    const bool device = DeviceDrawing::active();
    if (device)
        antialiased = false;
    const QString k = key(face, height, width, bold, italic, underline, escapement, antialiased)
                      + (device ? QStringLiteral("-DEVICE") : QString());
    QMutexLocker locker(&cacheLock());
    auto found = cache().constFind(k);
    if (found != cache().constEnd())
        return *found;
    QFont font = makeFont(face, height, width, bold, italic, underline, antialiased, device);
    cache().insert(k, font);
    return font;
}

int FontCache::size()
{
    QMutexLocker locker(&cacheLock());
    return int(cache().size());
}

} // namespace tessaryn
