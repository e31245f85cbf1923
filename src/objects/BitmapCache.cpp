/*
 * Loads pictures from disk and keeps them in one process-wide map guarded by one mutex. The map is
 * keyed by path plus recolour value. loadBitmap looks in the cache first, then resolves
 * "{symbol_root}" and decodes through decode, which applies the size bound and optional recolour,
 * before storing the result. removeEntries drops one path's plain and recoloured keys together.
 */
#include "objects/BitmapCache.h"

#include "objects/image/ImageRecolour.h"
#include "platform/Folders.h"

#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QMutex>
#include <QMutexLocker>

namespace tessaryn {

namespace {

// Pictures larger than this are not decoded: a label must not exhaust memory.
constexpr int kMaxPictureSide = 16000;

QMutex& cacheLock()
{
    static QMutex lock;
    return lock;
}

QHash<QString, QImage>& cache()
{
    static QHash<QString, QImage> pictures;
    return pictures;
}

QString keyOf(const QString& path, std::uint32_t recolour)
{
    // For example, recolour 255 gives "a.bmp-255", while 0 keeps the bare path, so the plain and
    // recoloured copies of a file have separate keys.
    return recolour ? path + QLatin1Char('-') + QString::number(recolour) : path;
}

} // namespace

QString BitmapCache::resolvePath(const QString& path)
{
    QString resolved = path;
    const QString marker = QStringLiteral("{symbol_root}");
    // Only the first occurrence of the marker is replaced.
    const int at = resolved.indexOf(marker);
    if (at >= 0) {
        int end = at + marker.size();
        // One separator after the marker is dropped together with it, so the folder path and the
        // rest of the name are not joined by a doubled separator.
        if (end < resolved.size() && (resolved[end] == QLatin1Char('\\') || resolved[end] == QLatin1Char('/')))
            ++end;
        resolved.replace(at, end - at, AssetFolder(QStringLiteral("symbol")));
    }
    return NormalizeSeparators(resolved);
}

QImage BitmapCache::loadBitmap(const QString& path, bool useCache, std::uint32_t recolour)
{
    if (path.isEmpty())
        return {};
    const QString key = keyOf(path, recolour);
    // The lock is released between the lookup and the insert, so two callers may both decode the
    // same picture; the later insert replaces the earlier one.
    if (useCache) {
        QMutexLocker locker(&cacheLock());
        const auto found = cache().constFind(key);
        if (found != cache().constEnd())
            return *found;
    }
    const QString file = resolvePath(path);
    // Missing files and failed decodes are not cached, so they are looked for again on each call.
    if (!QFileInfo(file).isFile())
        return {};
    QImageReader reader(file);
    const QImage picture = decode(reader, recolour);
    if (picture.isNull())
        return {};
    if (useCache) {
        QMutexLocker locker(&cacheLock());
        cache().insert(key, picture);
    }
    return picture;
}

QImage BitmapCache::decode(QImageReader& reader, std::uint32_t recolour)
{
    // When the format reports a size from the header, oversize pictures are refused before their
    // pixels are decoded.
    const QSize size = reader.size();
    if (size.width() > kMaxPictureSide || size.height() > kMaxPictureSide)
        return {};
    QImage picture = reader.read();
    if (picture.isNull())
        return {};
    if (recolour)
        picture = ImageRecolour::recolourBlack(picture, ImageRecolour::fromColorRef(recolour));
    return picture;
}

void BitmapCache::removeEntries(const QString& path)
{
    QMutexLocker locker(&cacheLock());
    // The "-" matches the separator keyOf puts before a recolour value, so every recoloured
    // variant of the path is removed with it.
    const QString prefix = path + QLatin1Char('-');
    for (auto it = cache().begin(); it != cache().end();) {
        if (it.key() == path || it.key().startsWith(prefix))
            it = cache().erase(it);
        else
            ++it;
    }
}

} // namespace tessaryn
