#include "objects/BackgroundPatterns.h"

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

constexpr int kDot = 100;
// A pattern is a small tile; anything bigger is not one and is not drawn.
constexpr int kMaxPatternSide = 512;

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
    if (!path.isEmpty() && image.load(path) && image.width() <= kMaxPatternSide &&
        image.height() <= kMaxPatternSide) {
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
    if (p->black.empty())
        return;
    const LogicalRect r = rect.normalized();
    const int tileWidth = kDot * p->width;
    const int tileHeight = kDot * p->height;
    for (int x = r.left; x < r.right; x += tileWidth) {
        for (int y = r.top; y < r.bottom; y += tileHeight) {
            for (const QPoint& dot : p->black) {
                const int left = x + kDot * dot.x();
                const int top = y + kDot * dot.y();
                if (left < r.right && top < r.bottom)
                    painter.fillRect(QRect(left, top, kDot, kDot), colour);
            }
        }
    }
}

} // namespace tessaryn
