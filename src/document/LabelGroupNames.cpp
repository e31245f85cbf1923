#include "document/LabelGroupNames.h"

#include "platform/Folders.h"

namespace tessaryn {

QString LabelGroupNames::folderFor(const QString& sourcePath)
{
    const PathParts parts = SplitPath(NormalizeSeparators(sourcePath));
    return parts.folder + parts.name;
}

QString LabelGroupNames::fileName(const QString& sourcePath, int sequence, int count)
{
    const PathParts parts = SplitPath(NormalizeSeparators(sourcePath));
    const int digits = int(QString::number(std::max(count, 1)).size());
    const QString number = (QStringLiteral("0000") + QString::number(sequence)).right(digits);
    // A source without an extension still gives label files.
    const QString extension = parts.extension.isEmpty() ? QStringLiteral("kql") : parts.extension;
    return folderFor(sourcePath) + QLatin1Char('/') + parts.name + QLatin1Char('-') + number + QLatin1Char('.')
           + extension;
}

} // namespace tessaryn
