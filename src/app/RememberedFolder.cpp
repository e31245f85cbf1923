/*
 * Keeps the last folder a file was chosen in, one setting for each file kind, with the key taken
 * from the filter's first extension.
 */
#include "app/RememberedFolder.h"

#include "platform/Settings.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

namespace tessaryn {

QString RememberedFolder::keyFor(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    // Takes the pattern part of a "description|pattern" filter, else its only part: "Label
    // (*.KQL)|*.KQL||" gives "lastFolder_kql", and a filter with no "*.ext" gives
    // "lastFolder_any".
    const QString patterns = parts.size() >= 2 ? parts[1] : (parts.isEmpty() ? QString() : parts[0]);
    // The first extension, in letters and digits only: a key, not a pattern.
    static const QRegularExpression extension(QStringLiteral("\\*\\.([A-Za-z0-9]+)"));
    const QRegularExpressionMatch match = extension.match(patterns);
    return QStringLiteral("lastFolder_") + (match.hasMatch() ? match.captured(1).toLower() : QStringLiteral("any"));
}

QString RememberedFolder::startFolder(const QString& filter)
{
    const QString folder = ReadConfig(keyFor(filter));
    // A remembered folder that no longer exists gives empty, and the dialog then chooses its own
    // start.
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

void RememberedFolder::remember(const QString& filter, const QString& chosenFile)
{
    if (chosenFile.isEmpty())
        return;
    WriteConfig(keyFor(filter), QFileInfo(chosenFile).absolutePath());
}

} // namespace tessaryn
