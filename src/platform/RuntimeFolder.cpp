/*
 * Finds a private runtime folder or makes one, then publishes it through XDG_RUNTIME_DIR.
 */
#include "platform/RuntimeFolder.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace tessaryn {

namespace {

bool isPrivateFolder(const QByteArray& path)
{
    // lstat judges a symbolic link as a link, so a link to a folder fails the directory test.
    // Owner and mode must both match, with the mode exactly 0700.
    struct stat info {};
    return ::lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid()
           && (info.st_mode & 0777) == 0700;
}

} // namespace

QString EnsureRuntimeFolder()
{
    const QByteArray current = qgetenv("XDG_RUNTIME_DIR");
    if (!current.isEmpty() && isPrivateFolder(current))
        return QString::fromLocal8Bit(current);

    const QByteArray base = QFile::encodeName(QDir::tempPath());
    QByteArray path = base + "/tessaryn-runtime-" + QByteArray::number(uint(::geteuid()));
    // A successful mkdir needs no check here. If mkdir fails, for instance because the name
    // exists, the existing folder is kept only if it passes isPrivateFolder. For example, uid 1000
    // with temp /tmp gives /tmp/tessaryn-runtime-1000.
    if (::mkdir(path.constData(), 0700) != 0 && !isPrivateFolder(path)) {
        // Taken by someone else, or open to others: make a fresh one.
        QByteArray pattern = path + "-XXXXXX";
        if (!::mkdtemp(pattern.data()))
            return QString();
        path = pattern;
    }
    // The mode given to mkdir is narrowed by the umask, so a newly made folder is checked again
    // before use.
    if (!isPrivateFolder(path))
        return QString();
    // Set for the rest of the process, so Qt and programs started from here find the same folder.
    qputenv("XDG_RUNTIME_DIR", path);
    return QString::fromLocal8Bit(path);
}

} // namespace tessaryn
