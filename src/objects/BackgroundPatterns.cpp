/*
 * Draws tiled background patterns. A pattern name is turned into a path inside the background
 * folder, loaded once into the list of its black pixels, and kept in a shared cache under one
 * lock. drawBackground gets the pattern through patternNamed. It then repeats the pixel grid
 * across the rectangle, painting each black pixel as a kDot-square dot and visiting only the tiles
 * the painter's surface can show.
 */
#include "objects/BackgroundPatterns.h"

#include "objects/VisibleArea.h"
#include "platform/Folders.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <memory>
#include <vector>

namespace tessaryn {

namespace {

// Each pattern pixel becomes a dot this many logical units on a side.
constexpr int kDot = 100;
// A pattern is a small tile; anything bigger is not one and is not drawn.
constexpr int kMaxPatternSide = 512;

// A decoded pattern: its size in pixels and where its black pixels are. An empty `black` means the
// pattern draws nothing.
struct Pattern {
    int width = 0;
    int height = 0;
    std::vector<QPoint> black;
};

QMutex& patternLock()
{
    static QMutex lock;
    return lock;
}

QHash<QString, std::shared_ptr<const Pattern>>& patterns()
{
    static QHash<QString, std::shared_ptr<const Pattern>> cache;
    return cache;
}

std::shared_ptr<const Pattern> loadPattern(const QString& name)
{
    auto pattern = std::make_shared<Pattern>();
    const QString path = BackgroundPatterns::patternPath(name);
    QImage image;
    // An outside name, a failed load or an oversize picture leaves the pattern at 0 x 0 with no
    // black pixels.
    if (!path.isEmpty() && image.load(path) && image.width() <= kMaxPatternSide &&
        image.height() <= kMaxPatternSide) {
        // Converting to RGB32 lets every source format be tested the same way. Only colour bits of
        // zero after masking out alpha, that is pure black, count as dots.
        image = image.convertToFormat(QImage::Format_RGB32);
        pattern->width = image.width();
        pattern->height = image.height();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if ((image.pixel(x, y) & 0xFFFFFF) == 0)
                    pattern->black.emplace_back(x, y);
    }
    return pattern;
}

std::shared_ptr<const Pattern> patternNamed(const QString& name)
{
    // The lock covers both the lookup and the load, so a new name is loaded only once; other
    // callers wait until that load ends.
    QMutexLocker locker(&patternLock());
    auto found = patterns().constFind(name);
    if (found != patterns().constEnd())
        return *found;
    // Unreadable names are remembered too, so a missing file is not looked
    // for again at every drawing.
    auto pattern = loadPattern(name);
    patterns().insert(name, pattern);
    return pattern;
}

} // namespace

QString BackgroundPatterns::patternPath(const QString& name)
{
    const QString folder = QDir::cleanPath(AssetFolder(QStringLiteral("background")));
    const QString path = QDir::cleanPath(folder + QLatin1Char('/') + NormalizeSeparators(name));
    // After cleanPath, a name such as "../x" resolves outside the folder, no longer starts with
    // folder + "/", and yields an empty path.
    if (!path.startsWith(folder + QLatin1Char('/')))
        return {};
    return path;
}

void BackgroundPatterns::drawBackground(QPainter& painter, const LogicalRect& rect, const QString& name,
                                        const QColor& colour)
{
    if (name.isEmpty())
        return;
    const std::shared_ptr<const Pattern> p = patternNamed(name);
    // This also stops patterns that failed to load. Because a non-empty `black` implies width and
    // height of at least 1, the tile divisions below never divide by zero.
    if (p->black.empty())
        return;
    const LogicalRect r = rect.normalized();
    if (r.isEmpty())
        return;
    // qint64 because a 512-pixel side times kDot, added to the rectangle's coordinates, can go
    // beyond int.
    const qint64 tileWidth = qint64(kDot) * p->width;
    const qint64 tileHeight = qint64(kDot) * p->height;
    // Rounds up so a partial tile at the edge is still drawn. For example, a 1000-unit width with
    // an 800-unit tile gives (1000 + 799) / 800 = 2 columns.
    const qint64 across = (qint64(r.right) - r.left + tileWidth - 1) / tileWidth;
    const qint64 down = (qint64(r.bottom) - r.top + tileHeight - 1) / tileHeight;
    // Only the tiles the surface can show: a rectangle from a damaged file
    // may hold millions of them.
    const VisibleArea visible(painter);
    const VisibleArea::Run columns = visible.across(r.left, tileWidth, tileWidth, 0, across - 1);
    const VisibleArea::Run rows = visible.down(r.top, tileHeight, tileHeight, 0, down - 1);
    for (qint64 i = columns.first; i <= columns.last; ++i) {
        const qint64 x = r.left + i * tileWidth;
        for (qint64 j = rows.first; j <= rows.last; ++j) {
            const qint64 y = r.top + j * tileHeight;
            for (const QPoint& dot : p->black) {
                const qint64 left = x + kDot * dot.x();
                const qint64 top = y + kDot * dot.y();
                // Dots that start at or past the right or bottom edge of a partial tile are left
                // out. A dot that starts inside is drawn whole and may reach up to kDot - 1 units
                // past the edge.
                if (left < r.right && top < r.bottom)
                    painter.fillRect(QRect(int(left), int(top), kDot, kDot), colour);
            }
        }
    }
}

} // namespace tessaryn
