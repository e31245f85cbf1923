#include "platform/Folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>

namespace tessaryn {

namespace {

QMutex g_rootMutex;
QString g_overrideRoot;

QString withSlash(QString path)
{
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

QString executablePath()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

bool rootIsWritable()
{
    const QFileInfo info(InstallationRoot());
    return info.isDir() && info.isWritable();
}

QString xdgFolder(QStandardPaths::StandardLocation location)
{
    QString base = QStandardPaths::writableLocation(location);
    if (base.isEmpty())
        base = QDir::homePath();
    return withSlash(base + QStringLiteral("/tessaryn"));
}

} // namespace

void OverrideInstallationRoot(const QString& root)
{
    QMutexLocker lock(&g_rootMutex);
    g_overrideRoot = root.isEmpty() ? QString() : withSlash(QDir::cleanPath(root));
}

QString ProgramFolder()
{
    {
        QMutexLocker lock(&g_rootMutex);
        if (!g_overrideRoot.isEmpty())
            return g_overrideRoot + QStringLiteral("bin/");
    }
    return withSlash(QFileInfo(executablePath()).absolutePath());
}

QString InstallationRoot()
{
    {
        QMutexLocker lock(&g_rootMutex);
        if (!g_overrideRoot.isEmpty())
            return g_overrideRoot;
    }
    QDir dir(ProgramFolder());
    dir.cdUp();
    return withSlash(dir.absolutePath());
}

QString ExecutableName()
{
    return QFileInfo(executablePath()).completeBaseName();
}

namespace {

// True when `path` is a real folder (not a link) of this user that nobody
// else may enter, making it so when it is ours but too open.
bool isPrivateFolder(const QByteArray& path)
{
    struct stat info {};
    if (::lstat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
        return false;
    if ((info.st_mode & 077) != 0 && ::chmod(path.constData(), 0700) != 0)
        return false;
    return true;
}

QMutex g_cacheMutex;
QString g_privateTemp; // guarded by g_cacheMutex

} // namespace

QString PrivateTempFolder()
{
    QMutexLocker lock(&g_cacheMutex);
    // The temporary folder is shared by every user of the machine: files of
    // ours live in a folder only we can enter, and a name someone else took
    // first (or planted as a link) is passed over for a fresh folder.
    const QString named = withSlash(QDir::tempPath()) + QStringLiteral("tessaryn-%1/").arg(::geteuid());
    const QByteArray path = QFile::encodeName(named);
    ::mkdir(path.constData(), 0700);
    if (isPrivateFolder(path))
        return named;
    if (g_privateTemp.isEmpty() || !isPrivateFolder(QFile::encodeName(g_privateTemp))) {
        QByteArray pattern = QFile::encodeName(withSlash(QDir::tempPath()) + QStringLiteral("tessaryn-XXXXXX"));
        if (::mkdtemp(pattern.data()))
            g_privateTemp = withSlash(QFile::decodeName(pattern));
    }
    return g_privateTemp;
}

QString TempLabelCache()
{
    const QString folder = PrivateTempFolder() + QStringLiteral("kqlCache/");
    MakeFolders(folder);
    return folder;
}

QString WritableConfigFolder()
{
    if (rootIsWritable())
        return ProgramFolder();
    const QString folder = xdgFolder(QStandardPaths::GenericConfigLocation);
    MakeFolders(folder);
    return folder;
}

QString WritableDataFolder()
{
    if (rootIsWritable())
        return InstallationRoot();
    const QString folder = xdgFolder(QStandardPaths::GenericDataLocation);
    MakeFolders(folder);
    return folder;
}

QString AssetFolder(const QString& name)
{
    const QString local = InstallationRoot() + name + QLatin1Char('/');
    if (QFileInfo(local).isDir())
        return local;
    // A system install keeps the shipped assets under share/tessaryn.
    const QString shared = InstallationRoot() + QStringLiteral("share/tessaryn/") + name + QLatin1Char('/');
    return QFileInfo(shared).isDir() ? shared : local;
}

bool MakeFolders(const QString& path)
{
    const QString clean = NormalizeSeparators(path);
    if (clean.isEmpty())
        return false;
    QDir().mkpath(clean);
    return QFileInfo(clean).isDir();
}

QString NormalizeSeparators(const QString& path)
{
    QString out = path;
    out.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return out;
}

PathParts SplitPath(const QString& path)
{
    PathParts parts;
    const int slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    parts.folder = path.left(slash + 1);
    const QString file = path.mid(slash + 1);
    const int firstDot = file.indexOf(QLatin1Char('.'));
    parts.name = firstDot < 0 ? file : file.left(firstDot);
    const int lastDot = file.lastIndexOf(QLatin1Char('.'));
    parts.extension = lastDot < 0 ? QString() : file.mid(lastDot + 1);
    return parts;
}

} // namespace tessaryn
