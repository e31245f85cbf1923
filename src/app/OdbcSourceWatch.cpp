#include "app/OdbcSourceWatch.h"

#include "app/PrinterList.h"

#include <QFileInfo>

namespace tessaryn {

OdbcSourceWatch::OdbcSourceWatch(QObject* parent)
    : QObject(parent)
    , m_names(OdbcSourceNames())
{
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &OdbcSourceWatch::look);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &OdbcSourceWatch::look);
    rewatch();
}

// Editors save by writing a new file and renaming it over the old one,
// which ends the watch on the file: every look watches again.
void OdbcSourceWatch::rewatch()
{
    for (const QString& file : OdbcIniFiles()) {
        const QFileInfo info(file);
        if (info.isFile() && !m_watcher.files().contains(file))
            m_watcher.addPath(file);
        const QString folder = info.absolutePath();
        if (QFileInfo(folder).isDir() && !m_watcher.directories().contains(folder))
            m_watcher.addPath(folder);
    }
}

void OdbcSourceWatch::look()
{
    rewatch();
    const QString names = OdbcSourceNames();
    if (names == m_names)
        return;
    m_names = names;
    emit changed();
}

} // namespace tessaryn
