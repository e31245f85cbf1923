#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

#include "platform/LegacyText.h"
#include "platform/SqliteConnection.h"

namespace tessaryn {

// The database object of the pages ("Mirovel.Sqlite3"): direct SQL on a
// label file or any SQLite file. The data pages read and write the records,
// the grid description and the ordering through it. Every member succeeds
// towards the page; failures show in the returned ok flag and ErrorText.
// Error texts are translated before they are stored.
class MirovelDB : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString ErrorText READ ErrorText NOTIFY changed)
    Q_PROPERTY(int RowCount READ RowCount NOTIFY changed)
    Q_PROPERTY(int ColCount READ ColCount NOTIFY changed)
    Q_PROPERTY(int IgonreRow READ IgonreRow WRITE setIgonreRow NOTIFY changed)
    Q_PROPERTY(int OnceRetrieveCount READ OnceRetrieveCount WRITE setOnceRetrieveCount NOTIFY changed)

public:
    explicit MirovelDB(QObject* parent = nullptr);
    ~MirovelDB() override;

    // An existing file only: a page never creates a database by a typo.
    Q_INVOKABLE bool Open(const QString& fileName);
    Q_INVOKABLE void Close();
    // A statement beginning with SELECT (after trimming, any letter case)
    // replaces the result, skipping IgonreRow rows and keeping at most
    // OnceRetrieveCount (0 = all); any other statement just runs.
    Q_INVOKABLE bool Execute(const QString& sql);
    QString ErrorText() const { return m_errorText; }
    // The column is an index when it reads as a 32-bit integer, else a name.
    Q_INVOKABLE QString Value(int row, const QVariant& column);
    // Pages may assign values; the object ignores them.
    Q_INVOKABLE void setValue(int row, const QVariant& column, const QString& text);
    // Sets `column` of the record `id` in `table`.
    Q_INVOKABLE bool Update(const QString& table, const QString& id, const QString& column, const QString& value);
    Q_INVOKABLE QString Config(const QString& key);
    Q_INVOKABLE void setConfig(const QString& key, const QString& value);
    // Full counts: a 16-bit count would turn negative past 32767 rows.
    int RowCount() const { return int(m_rows.size()); }
    int ColCount() const { return int(m_columnNames.size()); }
    Q_INVOKABLE QString ColName(int column);
    int IgonreRow() const { return m_ignoreRow; }
    void setIgonreRow(int rows);
    int OnceRetrieveCount() const { return m_onceRetrieveCount; }
    void setOnceRetrieveCount(int rows);

    bool isConnected() const { return m_db.isOpen(); }

    // Runs after every member that may change what the properties read,
    // once `changed` has been emitted (the page host sends the new values
    // ahead of the member's answer).
    void setChangeHook(std::function<void()> hook) { m_changeHook = std::move(hook); }
    void notifyChangedNow();

signals:
    // Every property notifies: pages keep a copy of property values.
    void changed();

private:
    bool requireConnection();
    bool query(const QString& statement);
    void clearResult();
    void setError(const QString& chineseText);

    SqliteConnection m_db;
    QString m_fileName;
    // The opened file's own text encoding (older label files hold GBK).
    StoredEncoding m_encoding = StoredEncoding::Utf8;
    std::vector<QStringList> m_rows;
    QStringList m_columnNames;
    int m_ignoreRow = 0;
    int m_onceRetrieveCount = 0;
    QString m_errorText;
    std::function<void()> m_changeHook;
    bool m_destroying = false;
};

} // namespace tessaryn
