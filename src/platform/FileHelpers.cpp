/*
 * Thin wrappers over Qt and POSIX file calls for copying, deleting, emptying folders and
 * whole-file writes and reads. Each function first passes its path through NormalizeSeparators, so
 * stored paths with "\" open here. Text goes out as UTF-8 and comes back through DecodeStoredText,
 * which also reads GB18030 bytes. Of the two byte writers, WriteFileAtomically replaces the target
 * through QSaveFile's temporary file and rename, while WritePrivateFile writes in place on a raw
 * descriptor and forces mode 0600.
 */
#include "platform/FileHelpers.h"

#include "platform/Folders.h"
#include "platform/LegacyText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessaryn {

namespace {
constexpr qint64 kCopyBlock = 40936;
}

bool CopyFileBytes(const QString& from, const QString& to)
{
    QFile source(NormalizeSeparators(from));
    QFile target(NormalizeSeparators(to));
    if (!source.open(QIODevice::ReadOnly))
        return false;
    if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray block;
    // read returns an empty block both at the end of the file and on a read error; the return
    // below tells the two apart.
    while (!(block = source.read(kCopyBlock)).isEmpty()) {
        if (target.write(block) != block.size())
            return false;
    }
    // A write that falls short ends the copy at once with false, leaving a partly written target.
    return source.error() == QFile::NoError;
}

void DeleteFileQuiet(const QString& path)
{
    const QString clean = NormalizeSeparators(path);
    const QFileInfo info(clean);
    // A link to a folder is removed as a link, so removeRecursively never walks into the folder it
    // points at.
    if (info.isDir() && !info.isSymLink())
        QDir(clean).removeRecursively();
    else
        QFile::remove(clean);
}

void EmptyFolder(const QString& path, bool removeFolder)
{
    QDir dir(NormalizeSeparators(path));
    if (!dir.exists())
        return;
    // Hidden and System bring in dot-files and special files too, and NoDotAndDotDot keeps "." and
    // ".." (the folder itself and its parent) out of the list.
    const auto entries = dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (entry.isDir() && !entry.isSymLink()) {
            QDir(entry.absoluteFilePath()).removeRecursively();
        } else {
            // The results of both calls are ignored, so a file that cannot be removed stays
            // without any report.
            QFile::setPermissions(entry.absoluteFilePath(),
                                  QFile::permissions(entry.absoluteFilePath()) | QFile::WriteOwner);
            QFile::remove(entry.absoluteFilePath());
        }
    }
    // By now the folder holds at most what could not be removed, and removeRecursively tries once
    // more on all of it.
    if (removeFolder)
        dir.removeRecursively();
}

bool WriteTextFile(const QString& text, const QString& path, bool append)
{
    QFile file(NormalizeSeparators(path));
    // Append keeps the old content and writes after it, Truncate cuts the file to zero first; a
    // missing file is created either way.
    const auto mode = QIODevice::WriteOnly | (append ? QIODevice::Append : QIODevice::Truncate);
    if (!file.open(mode))
        return false;
    const QByteArray bytes = text.toUtf8();
    return file.write(bytes) == bytes.size();
}

std::optional<QString> ReadTextFile(const QString& path)
{
    QFile file(NormalizeSeparators(path));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    // Decoding cannot fail, because bytes that are not UTF-8 are read as GB18030, so nullopt means
    // only that the file could not be opened.
    return DecodeStoredText(bytes);
}

bool WriteFileAtomically(const QString& path, const QByteArray& bytes, FileAccess access)
{
    QSaveFile file(NormalizeSeparators(path));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The mode is set on the new file before anything is in it; the rename
    // then brings it to the target.
    if (access == FileAccess::OwnerOnly && ::fchmod(file.handle(), S_IRUSR | S_IWUSR) != 0) {
        // The target is left as it was, and the unused temporary is discarded when file goes out
        // of scope.
        file.cancelWriting();
        return false;
    }
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    // commit renames the temporary over the target; it returns false if an earlier write failed or
    // the rename fails, and the old target then stays.
    return file.commit();
}

bool WritePrivateFile(const QString& path, const QByteArray& bytes)
{
    const QByteArray name = QFile::encodeName(NormalizeSeparators(path));
    // O_NOFOLLOW makes open fail when the last part of the path is a symbolic link, and O_TRUNC
    // empties an existing file.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return false;
    // A file made before under the umask keeps its mode through O_CREAT.
    bool written = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0;
    for (qsizetype done = 0; written && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        // A write interrupted by a signal before it wrote anything is tried again.
        if (n < 0 && errno == EINTR)
            continue;
        // A zero return counts as failure so the loop cannot spin. A short write moves done
        // forward: 10000 bytes with a first write of 4096 leave 5904 for the next round.
        if (n <= 0)
            written = false;
        else
            done += n;
    }
    // The descriptor is closed on every path, and a failing close also makes the result false.
    return ::close(fd) == 0 && written;
}

} // namespace tessaryn
