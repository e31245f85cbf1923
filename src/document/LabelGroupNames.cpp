/*
 * Derives a group's folder and numbered file names from the source label path.
 */
#include "document/LabelGroupNames.h"

#include "document/LabelFileName.h"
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
    // A count of 12 gives 2 digits; a count of 0 or less counts as 1, giving 1 digit.
    const int digits = int(QString::number(std::max(count, 1)).size());
    // Sequence 3 of 12: "00003" keeps its right 2 characters, "03".
    const QString number = (QStringLiteral("0000") + QString::number(sequence)).right(digits);
    const QString stem = folderFor(sourcePath) + QLatin1Char('/') + parts.name + QLatin1Char('-') + number;
    // A source without an extension still gives label files.
    return parts.extension.isEmpty() ? LabelFileName::withExtension(stem) : stem + QLatin1Char('.') + parts.extension;
}

} // namespace tessaryn
