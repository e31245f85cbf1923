#include "platform/Folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>

#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>

// Where an installation keeps its shipped files, seen from its bin folder
// (set by the build from the install folders).
#ifndef TESSARYN_DATA_FROM_BIN
#define TESSARYN_DATA_FROM_BIN "../share/tessaryn"
#endif

namespace tessaryn {

namespace {

QMutex g_rootMutex;
QString g_overrideRoot;
QString g_overrideProgram;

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

// $XDG_<NAME>_HOME/tessaryn/, or HOME/<fallback>/tessaryn/ when the
// variable is unset or not an absolute path, as the base directory rules say.
QString xdgFolder(const char* variable, const QString& fallback)
{
    QString base = qEnvironmentVariable(variable);
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QLatin1Char('/') + fallback;
    return withSlash(QDir::cleanPath(base)) + QStringLiteral("tessaryn/");
}

QMutex g_confineMutex;
QString g_confined; // guarded by g_confineMutex

QString confinedFolder()
{
    QMutexLocker lock(&g_confineMutex);
    return g_confined;
}

// A build tree with its "portable" marker, or a test's own root: the
// program's files and what it writes stay together in one folder.
bool keptTogether()
{
    {
        QMutexLocker lock(&g_rootMutex);
        if (!g_overrideRoot.isEmpty())
            return true;
    }
    return QFileInfo(ProgramFolder() + QStringLiteral("portable")).isFile();
}

QString made(const QString& folder)
{
    MakeFolders(folder);
    return folder;
}

// The folder of one kind of state: the folder a CUPS program is confined
// to, the installation's own folder in a portable layout, else the user's
// XDG folder ($variable, or HOME/fallback).
QString writableFolder(const char* variable, const QString& fallback, const QString& portable)
{
    const QString confined = confinedFolder();
    if (!confined.isEmpty())
        return made(confined);
    if (IsPortableLayout())
        return portable;
    return made(xdgFolder(variable, fallback));
}

// An installed program started for the first time takes over the settings
// an older copy kept beside it; the copy left there is never read again.
// A portable or confined program keeps its settings where they are.
void carryOverOldConfig(const QString& folder)
{
    if (!confinedFolder().isEmpty() || IsPortableLayout())
        return;
    const QString target = folder + QStringLiteral("config.ini");
    const QString old = ProgramFolder() + QStringLiteral("config.ini");
    // The copy is the user's own to change, whatever the old file allowed.
    if (!QFileInfo::exists(target) && QFileInfo(old).isFile() && QFile::copy(old, target))
        QFile::setPermissions(target, QFile::permissions(target) | QFile::ReadOwner | QFile::WriteOwner);
}

} // namespace

void OverrideInstallationRoot(const QString& root)
{
    QMutexLocker lock(&g_rootMutex);
    g_overrideRoot = root.isEmpty() ? QString() : withSlash(QDir::cleanPath(root));
}

void OverrideProgramFolder(const QString& folder)
{
    QMutexLocker lock(&g_rootMutex);
    g_overrideProgram = folder.isEmpty() ? QString() : withSlash(QDir::cleanPath(folder));
}

QString ProgramFolder()
{
    {
        QMutexLocker lock(&g_rootMutex);
        if (!g_overrideRoot.isEmpty())
            return g_overrideRoot + QStringLiteral("bin/");
        if (!g_overrideProgram.isEmpty())
            return g_overrideProgram;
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

bool IsPortableLayout()
{
    return confinedFolder().isEmpty() && keptTogether();
}

QString AssetRoot()
{
    const QString root = InstallationRoot();
    if (keptTogether())
        return root;
    const QString shared = withSlash(QDir::cleanPath(ProgramFolder() + QStringLiteral(TESSARYN_DATA_FROM_BIN)));
    return QFileInfo(shared).isDir() ? shared : root;
}

void ConfineWritableFolders(const QString& folder)
{
    QMutexLocker lock(&g_confineMutex);
    g_confined = folder.isEmpty() ? QString() : withSlash(QDir::cleanPath(folder));
}

QString WritableConfigFolder()
{
    const QString folder = writableFolder("XDG_CONFIG_HOME", QStringLiteral(".config"), ProgramFolder());
    carryOverOldConfig(folder);
    return folder;
}

QString WritableDataFolder()
{
    return writableFolder("XDG_DATA_HOME", QStringLiteral(".local/share"), InstallationRoot());
}

QString WritableCacheFolder()
{
    return writableFolder("XDG_CACHE_HOME", QStringLiteral(".cache"), InstallationRoot());
}

QString WritableStateFolder()
{
    return writableFolder("XDG_STATE_HOME", QStringLiteral(".local/state"), InstallationRoot());
}

QString AssetFolder(const QString& name)
{
    return AssetRoot() + name + QLatin1Char('/');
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
