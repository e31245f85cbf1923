/*
 * Wraps one SQLite connection for the pages: Open binds a file and detects its text encoding,
 * Execute either runs a statement or fills an in-memory result, and Value, ColName and the counts
 * read that result back. Every public member creates a ChangeNotice first, which takes a snapshot
 * of the property values and, when the member returns, compares the current values with it to
 * decide whether to notify. Failures never throw: they leave a message in m_errorText, and the
 * snapshot then sees the change and notifies. Text going to and from the file is converted with
 * the stored encoding picked at Open.
 */
#include "automation/MirovelDB.h"

#include "automation/BridgeCall.h"

#include "document/LabelDatabase.h"
#include "document/LabelFileEncoding.h"
#include "platform/Folders.h"
#include "platform/SqliteRows.h"
#include "platform/SqliteStatement.h"
#include "platform/Translator.h"

#include <QFileInfo>
#include <tuple>

namespace tessaryn {

namespace {

// Tells the pages once a member is done, whatever way it returns, and only
// when something they read changed: a call that changes nothing sends
// nothing.
class ChangeNotice {
public:
    // The snapshot is taken here, before the member's body runs, so it holds the values the pages
    // last saw.
    explicit ChangeNotice(MirovelDB* db) : m_db(db), m_before(state(db)) {}
    ~ChangeNotice()
    {
        if (state(m_db) != m_before)
            m_db->notifyChangedNow();
    }

private:
    static std::tuple<QString, int, int, int, int> state(const MirovelDB* db)
    {
        // Only these five values are compared: a member that changes only the file name or the
        // encoding sends no notice.
        return {db->ErrorText(), db->RowCount(), db->ColCount(), db->IgonreRow(), db->OnceRetrieveCount()};
    }

    // Declared first, so it is constructed before the snapshot and destroyed only after the
    // destructor body has sent the notice.
    BridgeCall m_call;
    MirovelDB* m_db;
    std::tuple<QString, int, int, int, int> m_before;
};

} // namespace

MirovelDB::MirovelDB(QObject* parent)
    : QObject(parent)
{
}

MirovelDB::~MirovelDB()
{
    // Clearing the hook and raising the flag before Close keeps Close's own notice from emitting
    // into a half-destroyed object.
    m_changeHook = nullptr;
    m_destroying = true;
    Close();
}

void MirovelDB::notifyChangedNow()
{
    if (m_destroying)
        return;
    emit changed();
    // Runs after the signal, so anything the hook triggers sees the new property values.
    BridgeCall::markStale(m_changeHook);
}

void MirovelDB::setIgonreRow(int rows)
{
    const ChangeNotice notice(this);
    m_ignoreRow = rows;
}

void MirovelDB::setOnceRetrieveCount(int rows)
{
    const ChangeNotice notice(this);
    m_onceRetrieveCount = rows;
}

void MirovelDB::setError(const QString& chineseText)
{
    m_errorText = Translate(chineseText);
}

void MirovelDB::clearResult()
{
    m_rows.clear();
    m_columnNames.clear();
}

bool MirovelDB::Open(const QString& fileName)
{
    // Close runs inside Open with its own notice, so a second Open can notify once when the old
    // result is cleared and again when Open returns.
    const ChangeNotice notice(this);
    if (fileName.isEmpty()) {
        setError(QStringLiteral("请先指定文件"));
        return false;
    }
    const QString path = NormalizeSeparators(fileName);
    if (!QFileInfo::exists(path)) {
        m_errorText = Translate(QStringLiteral("指定的文件不存在")) + QLatin1Char('\n') + fileName;
        return false;
    }
    // A second Open replaces the first connection rather than leaking it.
    Close();
    SqliteConnection db(path, SqliteConnection::Mode::ReadWrite);
    if (!db.isOpen()) {
        m_errorText = db.errorText();
        return false;
    }
    db.exec("create table mirovel_config ( key text not null, value text null ) ");
    m_encoding = LabelFileEncoding::detect(db.handle());
    // The file name and encoding are kept only once the connection is known to be open.
    m_db = std::move(db);
    m_fileName = fileName;
    return true;
}

void MirovelDB::Close()
{
    const ChangeNotice notice(this);
    if (!m_db.isOpen())
        return;
    // The result is cleared only when a connection was open; the error text is left as it was.
    clearResult();
    m_db.close();
}

bool MirovelDB::requireConnection()
{
    if (m_db.isOpen())
        return true;
    setError(QStringLiteral("尚未连接到数据库文件"));
    return false;
}

bool MirovelDB::Execute(const QString& sql)
{
    const ChangeNotice notice(this);
    if (!requireConnection())
        return false;
    const QString statement = sql.trimmed();
    // The match needs "SELECT" followed by a space, compared in upper case, so "select * from t"
    // is routed to query while "SELECT\n*" goes to exec.
    if (statement.toUpper().startsWith(QStringLiteral("SELECT ")))
        return query(statement);
    // Running what the page sends is this object's job.
    if (!m_db.exec(EncodeStoredText(statement, m_encoding))) {
        m_errorText = m_db.errorText();
        return false;
    }
    return true;
}

bool MirovelDB::query(const QString& statement)
{
    // Clearing first means a failed select leaves no rows from the previous result, though the
    // column names of the failed statement may remain.
    clearResult();
    SqliteStatement select(m_db.handle(), statement, m_encoding);
    m_columnNames = SqliteRows::columnNames(select);
    // Paging: the first IgonreRow rows are skipped, then at most
    // OnceRetrieveCount rows are kept.
    const bool read = SqliteRows::forEach(select, [this](const SqliteRow& row) {
        // With IgonreRow 2 and OnceRetrieveCount 3, rows numbered up to 2 are skipped, the next
        // three are kept, and the callback then answers false; a count of 0 or less keeps
        // answering true.
        if (row.number() <= m_ignoreRow)
            return true;
        m_rows.push_back(row.texts());
        return m_onceRetrieveCount <= 0 || int(m_rows.size()) < m_onceRetrieveCount;
    });
    if (!read) {
        m_errorText = select.errorText();
        return false;
    }
    return true;
}

QString MirovelDB::Value(int row, const QVariant& column)
{
    const ChangeNotice notice(this);
    bool isNumber = false;
    // An integer variant gives its index directly; for a string, toInt on the variant is replaced
    // by parsing its text, so the result only depends on whether the text reads as a number.
    int index = column.toInt(&isNumber);
    if (column.typeId() == QMetaType::QString) {
        // "2" names the third column; "A" a column by name.
        index = column.toString().toInt(&isNumber);
    }
    // A text that is not a number is looked up as a column name, and an unknown name gives -1,
    // which the range check below refuses.
    if (!isNumber)
        index = int(m_columnNames.indexOf(column.toString()));
    if (index < 0 || index >= m_columnNames.size()) {
        setError(QStringLiteral("指定的列不存在 "));
        return {};
    }
    // The column is checked before the row, so a call wrong on both reports the column.
    if (row < 0 || row >= int(m_rows.size())) {
        setError(QStringLiteral("行号超界 "));
        return {};
    }
    const QStringList& values = m_rows[size_t(row)];
    // A stored row shorter than the column list answers an empty string for its missing cells, not
    // an error.
    return index < values.size() ? values[index] : QString();
}

void MirovelDB::setValue(int, const QVariant&, const QString&)
{
}

bool MirovelDB::Update(const QString& table, const QString& id, const QString& column, const QString& value)
{
    const ChangeNotice notice(this);
    // Names are quoted as identifiers and values bound, so a value holding
    // quotes or SQL is stored as typed.
    return requireConnection()
           && LabelDatabase::updateRow(m_db.handle(), table, id, column, value, &m_errorText, m_encoding);
}

QString MirovelDB::Config(const QString& key)
{
    const ChangeNotice notice(this);
    // Without a connection an empty string is returned and no error is set.
    return m_db.isOpen() ? LabelDatabase::readConfig(m_db.handle(), key, m_encoding) : QString();
}

void MirovelDB::setConfig(const QString& key, const QString& value)
{
    const ChangeNotice notice(this);
    if (m_db.isOpen())
        LabelDatabase::writeConfig(m_db.handle(), key, value, m_encoding);
}

QString MirovelDB::ColName(int column)
{
    const ChangeNotice notice(this);
    // Reads the column names of the last select, so it answers even after the connection is closed
    // only if a result is still held.
    if (column < 0 || column >= m_columnNames.size()) {
        setError(QStringLiteral("指定的列不存在 "));
        return {};
    }
    return m_columnNames[column];
}

} // namespace tessaryn
