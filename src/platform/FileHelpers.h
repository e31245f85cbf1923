#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace tessaryn {

// Copies a file in blocks; the target is created or truncated. False when
// either file cannot be opened or a block cannot be written.
bool CopyFileBytes(const QString& from, const QString& to);
// Deletes a file or a folder with everything below it, silently.
void DeleteFileQuiet(const QString& path);
// Deletes every file and sub-folder below the folder; the folder itself too
// when asked.
void EmptyFolder(const QString& path, bool removeFolder);
// Whole-file write (new or appended) and read. Text is written as UTF-8;
// reading accepts UTF-8 or GB18030 (files saved on Chinese systems).
bool WriteTextFile(const QString& text, const QString& path, bool append);
std::optional<QString> ReadTextFile(const QString& path);
// Who may read a file the program writes: files anyone may open (labels,
// exported pictures) follow the umask; settings and what was printed are
// the user's own (0600) whatever the umask, and a file that was open to
// others before is closed to them when it is written again.
enum class FileAccess { FollowUmask, OwnerOnly };

// Writes bytes through a temporary file and renames it over the target, so
// the target is written completely or not at all.
bool WriteFileAtomically(const QString& path, const QByteArray& bytes,
                         FileAccess access = FileAccess::FollowUmask);
// Writes a whole file in place, the user's own: never through a link at
// the path, and with the same mode whatever the file had before.
bool WritePrivateFile(const QString& path, const QByteArray& bytes);

} // namespace tessaryn
