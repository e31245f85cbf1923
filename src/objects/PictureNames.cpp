#include "objects/PictureNames.h"

#include "platform/Folders.h"

#include <algorithm>

namespace tessaryn {

QString pictureResourceName(const QString& guid, const QString& value)
{
    // The extension comes from the file's own name: a dot in a folder name
    // ("/tmp/tmp.X1y2/logo.png") would otherwise put part of the folder
    // path, slashes and all, into the stored name. For a file name with one
    // dot this is the name labels have always used.
    const int nameStart = std::max(value.lastIndexOf(QLatin1Char('/')), value.lastIndexOf(QLatin1Char('\\'))) + 1;
    const int dot = value.indexOf(QLatin1Char('.'), nameStart);
    return guid + (dot >= 0 ? value.mid(dot) : QString());
}

QString pictureWorkingCopyPath(const QString& resourceName)
{
    QString file = resourceName;
    file.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
    return TempLabelCache() + file;
}

} // namespace tessaryn
