#include "printerapp/ControlSocket.h"

#include <pappl/pappl.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace tessaryn {

namespace {

QString g_path;
bool g_claimed = false;

// A folder of `uid`'s that no one else may enter, not a link to one.
bool isPrivateFolder(const QByteArray& path, uid_t uid)
{
    struct stat info {};
    return ::lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == uid
           && (info.st_mode & 077) == 0;
}

// True when something accepts connections on the socket at `path`.
bool answers(const QByteArray& path)
{
    sockaddr_un address{};
    if (path.size() >= int(sizeof address.sun_path))
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

} // namespace

QString ControlSocket::folder(unsigned uid, const QString& xdgRuntimeDir, const QString& tempFolder)
{
    if (!xdgRuntimeDir.isEmpty() && QDir::isAbsolutePath(xdgRuntimeDir)
        && isPrivateFolder(QFile::encodeName(QDir::cleanPath(xdgRuntimeDir)), uid_t(uid)))
        return QDir::cleanPath(xdgRuntimeDir);
    if (uid == 0)
        return QStringLiteral("/run/") + QLatin1String(kName);
    return QDir::cleanPath(tempFolder) + QLatin1Char('/') + QLatin1String(kName) + QStringLiteral("-%1").arg(uid);
}

QString ControlSocket::path(const QString& folder, unsigned uid)
{
    const QString name = uid == 0 ? QLatin1String(kName) + QStringLiteral(".sock")
                                  : QLatin1String(kName) + QStringLiteral("%1.sock").arg(uid);
    return folder + QLatin1Char('/') + name;
}

QString ControlSocket::path()
{
    return g_path;
}

bool ControlSocket::prepare(bool server, QString* problem)
{
    const uid_t uid = ::getuid();
    QString runtime = folder(unsigned(uid), qEnvironmentVariable("XDG_RUNTIME_DIR"), QDir::tempPath());
    // Root's subcommands in a login session (which has a runtime folder of
    // its own) reach the system service when no server of the session's runs.
    const QString system = folder(0, QString(), QString());
    if (!server && uid == 0 && runtime != system && !QFileInfo::exists(path(runtime, 0))
        && QFileInfo::exists(path(system, 0)))
        runtime = system;
    const QByteArray encoded = QFile::encodeName(runtime);
    if (::mkdir(encoded.constData(), 0700) != 0 && errno != EEXIST) {
        *problem = QStringLiteral("cannot create the runtime folder %1: %2").arg(runtime, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    // A folder someone else made or opened up is not used: its socket could
    // be reached or replaced by others.
    struct stat info {};
    const bool groupShared = uid == 0 && ::lstat(encoded.constData(), &info) == 0 && S_ISDIR(info.st_mode)
                             && info.st_uid == 0 && (info.st_mode & 027) == 0 && info.st_gid != 0;
    if (!isPrivateFolder(encoded, uid) && !groupShared) {
        *problem = QStringLiteral("the runtime folder %1 is not the user's own private folder").arg(runtime);
        return false;
    }
    g_path = path(runtime, unsigned(uid));
    if (QFile::encodeName(g_path).size() >= int(sizeof(sockaddr_un::sun_path))) {
        *problem = QStringLiteral("the socket path %1 is too long").arg(g_path);
        return false;
    }

    // The framework puts root's socket in SNAP_COMMON (when set) and a
    // user's in its temporary folder, which it takes from TMPDIR the first
    // time it is asked and keeps. Everything else keeps the real TMPDIR.
    if (uid == 0) {
        qputenv("SNAP_COMMON", encoded);
    } else {
        const QByteArray tmpdir = qgetenv("TMPDIR");
        const bool hadTmpdir = qEnvironmentVariableIsSet("TMPDIR");
        qputenv("TMPDIR", encoded);
        papplGetTempDir();
        if (hadTmpdir)
            qputenv("TMPDIR", tmpdir);
        else
            qunsetenv("TMPDIR");
    }
    return true;
}

bool ControlSocket::claim(QString* problem)
{
    // The lock tells a live server from a socket one left behind when it
    // died; a socket that answers belongs to a live server whatever the lock
    // says.
    const QByteArray socket = QFile::encodeName(g_path);
    const int lock = ::open((socket + ".lock").constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lock < 0 || ::flock(lock, LOCK_EX | LOCK_NB) != 0 || answers(socket)) {
        *problem = QStringLiteral("another server is running on %1").arg(g_path);
        if (lock >= 0)
            ::close(lock);
        return false;
    }
    // The lock stays held until the process ends.
    g_claimed = true;
    return true;
}

bool ControlSocket::restrict(const QString& group, QString* problem)
{
    const QByteArray socket = QFile::encodeName(g_path);
    if (group.isEmpty())
        return ::chmod(socket.constData(), 0600) == 0;
    const struct group* entry = ::getgrnam(group.toLocal8Bit().constData());
    if (!entry) {
        *problem = QStringLiteral("no group named %1").arg(group);
        ::chmod(socket.constData(), 0600);
        return false;
    }
    const QByteArray folder = QFile::encodeName(QFileInfo(g_path).path());
    // Root's own folder lets the group in to reach the socket.
    if (::getuid() == 0 && folder == QByteArrayLiteral("/run/") + kName) {
        ::chown(folder.constData(), 0, entry->gr_gid);
        ::chmod(folder.constData(), 0750);
    }
    return ::chown(socket.constData(), uid_t(-1), entry->gr_gid) == 0 && ::chmod(socket.constData(), 0660) == 0;
}

void ControlSocket::remove()
{
    if (!g_claimed || g_path.isEmpty())
        return;
    // Only a socket: a file put in its place is not ours to delete.
    const QByteArray socket = QFile::encodeName(g_path);
    struct stat info {};
    if (::lstat(socket.constData(), &info) == 0 && S_ISSOCK(info.st_mode))
        ::unlink(socket.constData());
}

} // namespace tessaryn
