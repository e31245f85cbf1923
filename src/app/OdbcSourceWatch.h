#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>

namespace tessaryn {

// Tells when the ODBC data sources change: the user's and the machine's
// odbc.ini files are watched (and their folders, for a file made, replaced
// or removed), and `changed` is raised only when the list of source names
// differs from the one last seen.
class OdbcSourceWatch : public QObject {
    Q_OBJECT
public:
    explicit OdbcSourceWatch(QObject* parent = nullptr);

    const QString& names() const { return m_names; }

signals:
    void changed();

private:
    void rewatch();
    void look();

    QFileSystemWatcher m_watcher;
    QString m_names;
};

} // namespace tessaryn
