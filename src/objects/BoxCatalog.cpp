/*
 * Lists the installed boxes by walking three folder levels below the box folder: style, height and
 * number. Each level is sorted in locale order, and the entries of each number folder become that
 * box's pieces.
 */
#include "objects/BoxCatalog.h"

#include "platform/Folders.h"

#include <QDir>
#include <algorithm>

namespace tessaryn {

namespace {

QStringList sortedEntries(const QString& folder, QDir::Filters kinds)
{
    // Hidden and system entries are listed too; "." and ".." are not.
    QStringList names = QDir(folder).entryList(kinds | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return QString::localeAwareCompare(a, b) < 0; });
    return names;
}

} // namespace

std::vector<BoxCatalog::Box> BoxCatalog::boxes()
{
    const QString root = AssetFolder(QStringLiteral("box")); // ends with "/"
    std::vector<Box> out;
    for (const QString& style : sortedEntries(root, QDir::Dirs)) {
        // root already ends with "/", so the first level is joined without a separator and deeper
        // levels add one.
        for (const QString& height : sortedEntries(root + style, QDir::Dirs)) {
            for (const QString& number : sortedEntries(root + style + QLatin1Char('/') + height, QDir::Dirs)) {
                const QString name = style + QLatin1Char('/') + height + QLatin1Char('/') + number;
                // An empty or unreadable folder at any level simply contributes no boxes.
                out.push_back({name, sortedEntries(root + name, QDir::AllEntries)});
            }
        }
    }
    return out;
}

} // namespace tessaryn
