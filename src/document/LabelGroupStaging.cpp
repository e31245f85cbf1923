#include "document/LabelGroupStaging.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <system_error>

namespace tessaryn {

namespace fs = std::filesystem;

namespace {

const QString kIncomplete = QStringLiteral("-incomplete-");
// The old group folder while it is swapped out where the system cannot
// exchange two folders in one step.
const QString kReplaced = QStringLiteral("-replaced-");

fs::path nativePath(const QString& path)
{
    return fs::path(QFile::encodeName(path).toStdString());
}

bool present(const QString& path)
{
    std::error_code error;
    return fs::symlink_status(nativePath(path), error).type() != fs::file_type::not_found && !error;
}

void removeTree(const QString& path)
{
    std::error_code error;
    fs::remove_all(nativePath(path), error); // links are removed, never followed
}

QString randomSuffix()
{
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString suffix;
    for (int i = 0; i < 6; ++i)
        suffix += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters - 1))]);
    return suffix;
}

// Both names swap what they name in one step; false where the system or
// the file system cannot do that.
bool exchange(const QString& a, const QString& b)
{
    return ::renameat2(AT_FDCWD, QFile::encodeName(a).constData(), AT_FDCWD, QFile::encodeName(b).constData(),
                       RENAME_EXCHANGE)
           == 0;
}

bool renameEntry(const QString& from, const QString& to)
{
    std::error_code error;
    fs::rename(nativePath(from), nativePath(to), error);
    return !error;
}

// The entry appears under `to` as well, without moving it: files as second
// links to the same data (copies where the file system has no links),
// folders made afresh with their content treated the same way, and symbolic
// links as links to the same target. Until the old folder is removed both
// folders hold the entry, so no moment leaves it in neither.
bool shareEntry(const QString& from, const QString& to)
{
    const fs::path source = nativePath(from);
    const fs::path target = nativePath(to);
    std::error_code error;
    fs::copy(source, target,
             fs::copy_options::recursive | fs::copy_options::copy_symlinks | fs::copy_options::create_hard_links,
             error);
    if (!error)
        return true;
    fs::remove_all(target, error);
    error.clear();
    fs::copy(source, target, fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
    return !error;
}

} // namespace

LabelGroupStaging::LabelGroupStaging(const QString& groupFolder)
    : m_folder(QDir::cleanPath(QFileInfo(groupFolder).absoluteFilePath()))
{
}

LabelGroupStaging::~LabelGroupStaging()
{
    if (!m_staging.isEmpty() && !m_committed)
        removeTree(m_staging);
}

QString LabelGroupStaging::incompletePattern(const QString& groupFolder)
{
    return QLatin1Char('.') + QFileInfo(groupFolder).fileName() + kIncomplete + QStringLiteral("??????");
}

bool LabelGroupStaging::begin()
{
    const QFileInfo group(m_folder);
    const QDir parent = group.dir();
    const QString stem = QLatin1Char('.') + group.fileName();
    const QDir::Filters all = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    // An old group folder swapped out by a generation that stopped before
    // the new one took its place goes back; any other one has been replaced.
    for (const QString& name : parent.entryList({stem + kReplaced + QStringLiteral("??????")}, all)) {
        if (!present(m_folder))
            renameEntry(parent.filePath(name), m_folder);
        else
            removeTree(parent.filePath(name));
    }
    for (const QString& name : parent.entryList({incompletePattern(m_folder)}, all))
        removeTree(parent.filePath(name));

    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString candidate = parent.filePath(stem + kIncomplete + randomSuffix());
        // Made with the user's usual permissions for a new folder.
        if (QDir().mkdir(candidate)) {
            m_staging = candidate;
            return true;
        }
        if (!present(candidate))
            return false; // not a clash of names: the folder cannot be made here
    }
    return false;
}

bool LabelGroupStaging::commit(const std::function<bool(const QString& name)>& keep)
{
    if (m_staging.isEmpty() || m_committed)
        return false;
    if (!present(m_folder)) {
        m_committed = renameEntry(m_staging, m_folder);
        return m_committed;
    }
    const QFileInfo old(m_folder);
    if (old.isDir()) {
        const QDir from(m_folder);
        const QDir to(m_staging);
        for (const QString& name :
             from.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
            if (present(to.filePath(name)) || (keep && !keep(name)))
                continue;
            if (!shareEntry(from.filePath(name), to.filePath(name)))
                return false;
        }
        QFile::setPermissions(m_staging, QFile::permissions(m_folder));
    }
    // After the swap the temporary name holds the old folder.
    if (exchange(m_staging, m_folder)) {
        m_committed = true;
        removeTree(m_staging);
        return true;
    }
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return false;
    // Two steps: a stop between them leaves the old folder under a name
    // the next generation puts back.
    const QString replaced = QFileInfo(m_folder).dir().filePath(QLatin1Char('.') + old.fileName() + kReplaced
                                                               + m_staging.right(6));
    if (!renameEntry(m_folder, replaced))
        return false;
    if (!renameEntry(m_staging, m_folder)) {
        renameEntry(replaced, m_folder);
        return false;
    }
    m_committed = true;
    removeTree(replaced);
    return true;
}

} // namespace tessaryn
