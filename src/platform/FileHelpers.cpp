#include "platform/FileHelpers.h"

#include "platform/Folders.h"
#include "platform/LegacyText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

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
    while (!(block = source.read(kCopyBlock)).isEmpty()) {
        if (target.write(block) != block.size())
            return false;
    }
    return source.error() == QFile::NoError;
}

void DeleteFileQuiet(const QString& path)
{
    const QString clean = NormalizeSeparators(path);
    const QFileInfo info(clean);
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
    const auto entries = dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (entry.isDir() && !entry.isSymLink()) {
            QDir(entry.absoluteFilePath()).removeRecursively();
        } else {
            QFile::setPermissions(entry.absoluteFilePath(),
                                  QFile::permissions(entry.absoluteFilePath()) | QFile::WriteOwner);
            QFile::remove(entry.absoluteFilePath());
        }
    }
    if (removeFolder)
        dir.removeRecursively();
}

bool WriteTextFile(const QString& text, const QString& path, bool append)
{
    QFile file(NormalizeSeparators(path));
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
    return DecodeStoredText(bytes);
}

bool WriteFileAtomically(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(NormalizeSeparators(path));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace tessaryn
