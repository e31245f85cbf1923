#include "objects/PictureNames.h"

#include "platform/Folders.h"

namespace tessaryn {

QString pictureResourceName(const QString& guid, const QString& value)
{
    const int dot = value.indexOf(QLatin1Char('.'));
    return guid + (dot >= 0 ? value.mid(dot) : QString());
}

QString pictureWorkingCopyPath(const QString& resourceName)
{
    QString file = resourceName;
    file.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
    return TempLabelCache() + file;
}

} // namespace tessaryn
