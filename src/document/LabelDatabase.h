#pragma once

#include "platform/LegacyText.h"
#include "platform/SqliteConnection.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

struct sqlite3;

namespace tessaryn {

// The small wrapper through which the program reads and writes label files
// (SQLite databases). Each failure leaves its message in lastError().
// Values always travel as bound parameters; table and column names coming
// from callers are quoted as identifiers. Statements, values and names
// travel in the file's own encoding, decided when it is opened.
class LabelDatabase {
public:
    LabelDatabase() = default;
    ~LabelDatabase();
    LabelDatabase(const LabelDatabase&) = delete;
    LabelDatabase& operator=(const LabelDatabase&) = delete;

    bool Open(const QString& file);
    // Opens a copy of a label file's bytes in memory (see
    // SqliteConnection::openImage); image() gives the bytes back.
    bool OpenImage(const QByteArray& bytes);
    QByteArray image() const { return m_db.image(); }
    void Close();
    bool isConnected() const { return m_connected; }
    const QString& fileName() const { return m_fileName; }
    sqlite3* handle() const { return m_db.handle(); }
    StoredEncoding encoding() const { return m_encoding; }

    // Runs a statement. A SELECT replaces the result rows (NULL reads as
    // empty text); anything else just runs.
    bool Execute(const QString& sql);
    QString Value(int row, const QString& column);
    int RowCount() const { return int(m_rows.size()); }
    const QStringList& columnNames() const { return m_columnNames; }
    bool Update(const QString& table, const QString& id, const QString& column, const QString& value);
    QString GetConfig(const QString& key);
    bool PutConfig(const QString& key, const QString& value);
    bool PutResource(const QString& table, const QString& name, const QString& file);
    bool PutResourceBytes(const QString& table, const QString& name, const QByteArray& bytes);
    bool GetResource(const QString& table, const QString& name, const QString& file);
    // Whether any value of the result rows is longer than `chars` characters.
    bool hasValueLongerThan(int chars) const;
    void ClearResult();
    // Takes over another wrapper's result rows (not its connection).
    void copyResultFrom(const LabelDatabase& other);
    void MakeEmptyRows(int count);

    const QString& lastError() const { return m_lastError; }

    static QString quoteIdentifier(const QString& name);

    // The statements behind Update, GetConfig and PutConfig on any open
    // connection, shared with the pages' database object.
    static bool updateRow(sqlite3* db, const QString& table, const QString& id, const QString& column,
                          const QString& value, QString* error,
                          StoredEncoding encoding = StoredEncoding::Guess);
    static QString readConfig(sqlite3* db, const QString& key, StoredEncoding encoding = StoredEncoding::Guess);
    static bool writeConfig(sqlite3* db, const QString& key, const QString& value,
                            StoredEncoding encoding = StoredEncoding::Guess);

private:
    bool requireConnection();
    // Checks the newly opened connection and reads its encoding.
    bool adoptConnection();

    bool m_connected = false;
    SqliteConnection m_db;
    QString m_fileName;
    StoredEncoding m_encoding = StoredEncoding::Utf8;
    std::vector<QStringList> m_rows;
    QHash<QString, int> m_columnIndex;
    QStringList m_columnNames;
    QString m_lastError;
};

} // namespace tessaryn
