/*
 * Lists the other processes that hold a device by scanning /proc. Each numeric folder there is a
 * process, and each link in its fd folder names a file it has open. A process whose link points at
 * the device's resolved path is reported once, named from its comm file.
 */
#include "platform/PortHolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tessaryn {

QStringList PortHolders::of(const QString& device)
{
    // A link to the device resolves to the node itself, which is what fd links point at. A path
    // that does not exist resolves to empty text, and then no holders are listed.
    const QString target = QFileInfo(device).canonicalFilePath();
    if (target.isEmpty())
        return {};
    const qint64 self = QCoreApplication::applicationPid();
    QStringList holders;
    const QStringList processes = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& name : processes) {
        bool number = false;
        const qint64 pid = name.toLongLong(&number);
        // Entries such as "self" are not numbers and are skipped, and our own process is left out.
        if (!number || pid == self)
            continue;
        const QString fds = QStringLiteral("/proc/%1/fd").arg(pid);
        const QStringList open = QDir(fds).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
        for (const QString& fd : open) {
            if (QFileInfo(fds + QLatin1Char('/') + fd).symLinkTarget() != target)
                continue;
            QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
            const QString program =
                comm.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(comm.readAll()).trimmed() : QString();
            holders << QStringLiteral("%1 (pid %2)").arg(program.isEmpty() ? QStringLiteral("?") : program).arg(pid);
            // One match is enough, so a process with the device open twice is listed only once.
            break;
        }
    }
    return holders;
}

} // namespace tessaryn
