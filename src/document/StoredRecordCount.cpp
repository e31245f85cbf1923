/*
 * Caches a label file's record count against a stamp of the file and counts again only when the
 * stamp differs.
 */
#include "document/StoredRecordCount.h"

#include "document/DataRecords.h"

#include <QFile>
#include <QFileInfo>

namespace tessaryn {

StoredRecordCount::Stamp StoredRecordCount::stampOf(const QString& path)
{
    Stamp stamp;
    stamp.path = path;
    const QFileInfo file(path);
    if (file.isFile()) {
        stamp.size = file.size();
        stamp.modified = file.lastModified();
    }
    // Bytes 24-27 of an SQLite file count its write transactions.
    QFile db(path);
    // Reading 28 bytes covers the counter at bytes 24-27.
    if (stamp.size >= 0 && db.open(QIODevice::ReadOnly))
        stamp.header = db.read(28);
    return stamp;
}

int StoredRecordCount::of(const QString& path)
{
    if (path.isEmpty())
        return 0;
    const Stamp now = stampOf(path);
    // A missing file counts as 0 and leaves the cache untouched.
    if (now.size < 0)
        return 0;
    if (!(now == m_stamp)) {
        m_count = storedRecordCount(path);
        m_stamp = now;
    }
    return m_count;
}

} // namespace tessaryn
