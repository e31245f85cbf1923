#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace tessaryn {

// How many records a label file holds, counted again only when the file
// changed (its size, its time or the change counter every write
// transaction raises in the file's header): the panes ask on every change
// they hear, and counting a large table each time would be felt.
class StoredRecordCount {
public:
    int of(const QString& path);
    // The records were changed by this program: count them again.
    void forget() { m_stamp = Stamp(); }

private:
    struct Stamp {
        QString path;
        qint64 size = -1;
        QDateTime modified;
        QByteArray header;
        bool operator==(const Stamp&) const = default;
    };
    static Stamp stampOf(const QString& path);

    Stamp m_stamp;
    int m_count = 0;
};

} // namespace tessaryn
