/*
 * Reads one folder's direct entries once, at construction, into a vector of names and folder flags
 * that the index members then read with bounds checks.
 */
#include "automation/IFileNames.h"

#include "platform/Folders.h"

#include <QDirIterator>
#include <QFileInfo>

namespace tessaryn {

IFileNames::IFileNames(const QString& path, QObject* parent)
    : QObject(parent)
{
    const QString folder = NormalizeSeparators(path);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    // There is no Subdirectories flag, so only the folder's own entries are listed; hidden and
    // system ones are included.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        m_entries.push_back({info.fileName(), info.isDir()});
    }
}

bool IFileNames::IsDirectory(int index) const
{
    return index >= 0 && index < Count() && m_entries[size_t(index)].directory;
}

QString IFileNames::Name(int index) const
{
    if (index < 0 || index >= Count())
        return QString();
    return m_entries[size_t(index)].name;
}

} // namespace tessaryn
