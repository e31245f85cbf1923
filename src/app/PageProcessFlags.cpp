#include "app/PageProcessFlags.h"

#include <QList>
#include <QtGlobal>

namespace tessaryn {

QByteArray PageProcessFlags(const QByteArray& userFlags)
{
    const QByteArray shared("--process-per-site");
    const QList<QByteArray> given = userFlags.simplified().split(' ');
    if (given.contains(shared) || given.contains("--process-per-tab") || given.contains("--single-process"))
        return userFlags;
    return userFlags.trimmed().isEmpty() ? shared : userFlags.trimmed() + ' ' + shared;
}

void SharePageProcesses()
{
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", PageProcessFlags(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS")));
}

} // namespace tessaryn
