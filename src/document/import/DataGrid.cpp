/*
 * Edits the data table of a label file, an SQLite database, away from the open document. Each
 * public method builds its own Connection, which opens the file and begins a transaction, does its
 * reads and writes, and commits only on success; any early return rolls everything back. Errors
 * are kept in m_error through fail, which returns false so callers can return it directly. Rows
 * live in mirovel_data, keyed by mirovel_id and carrying a mirovel_selected flag. Column names,
 * labels and types are kept as JSON under the "metadata" config key and the row order as SQL text
 * under "dataOrderBy"; page and fillSequence both use that order, so they see rows the same way.
 */
#include "document/import/DataGrid.h"

#include "document/DataTable.h"
#include "document/LabelDatabase.h"
#include "document/import/ImportedTable.h"
#include "objects/text/SerialNumber.h"
#include "platform/SqliteStatement.h"
#include "platform/SqliteTransaction.h"
#include "platform/Translator.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <optional>

#include <sqlite3.h>

namespace tessaryn {

namespace {

// The leading space matches the form setOrder stores; it follows " order by " in the queries.
const char* const kDefaultOrdering = " mirovel_selected desc";
const QString kId = QStringLiteral("mirovel_id");
const QString kSelected = QStringLiteral("mirovel_selected");

QString jsonText(const QJsonValue& value)
{
    // A one-element array gives any value's JSON form with its escapes.
    return QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
}

// The grid description without white space, each column's name, label,
// datatype and editable first (the page reads them in that order), then
// whatever else the page keeps there.
QString metadataText(const QJsonArray& columns)
{
    QStringList entries;
    const QStringList leading{QStringLiteral("name"), QStringLiteral("label"), QStringLiteral("datatype"),
                              QStringLiteral("editable")};
    // A non-object entry becomes "{}", since toObject gives an empty object.
    for (const QJsonValue& value : columns) {
        const QJsonObject object = value.toObject();
        QStringList members;
        for (const QString& key : leading) {
            if (object.contains(key))
                members << jsonText(key) + QLatin1Char(':') + jsonText(object.value(key));
        }
        // Remaining keys follow in the order QJsonObject iterates them.
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (!leading.contains(it.key()))
                members << jsonText(it.key()) + QLatin1Char(':') + jsonText(it.value());
        }
        entries << QLatin1Char('{') + members.join(QLatin1Char(',')) + QLatin1Char('}');
    }
    return QLatin1Char('[') + entries.join(QLatin1Char(',')) + QLatin1Char(']');
}

QJsonArray readMetadata(sqlite3* db)
{
    // Text that does not parse as a JSON array gives an empty array.
    return QJsonDocument::fromJson(LabelDatabase::readConfig(db, QStringLiteral("metadata")).toUtf8()).array();
}

QString newId(quint64 stem, int n)
{
    // The stem as 16 zero-padded hex digits, then "-n": stem 0xab with n 3 gives
    // "00000000000000ab-3". Within one batch the ids differ by n.
    return QString::number(stem, 16).rightJustified(16, u'0') + QLatin1Char('-') + QString::number(n);
}

} // namespace

// An open label file with one transaction, rolled back unless committed.
class DataGrid::Connection {
public:
    // Each failure is recorded through fail and leaves isOpen false; callers test isOpen before
    // any work.
    explicit Connection(DataGrid& grid) : m_grid(grid)
    {
        if (!QFileInfo(grid.m_file).isFile()) {
            grid.fail(Translate(QStringLiteral("指定的文件不存在")) + QLatin1Char('\n') + grid.m_file);
            return;
        }
        if (!m_db.Open(grid.m_file)) {
            grid.fail(m_db.lastError());
            return;
        }
        m_transaction.emplace(m_db.handle());
        if (!m_transaction->isOpen()) {
            grid.fail(m_transaction->errorText());
            return;
        }
        // The data table is ensured inside the transaction, so it is rolled back too if the method
        // fails.
        DataTable::ensure(m_db);
    }
    bool isOpen() const { return m_transaction && m_transaction->isOpen(); }
    sqlite3* handle() const { return m_db.handle(); }
    bool commit()
    {
        // A failed commit keeps the transaction's error; the transaction ending uncommitted rolls
        // back.
        if (!m_transaction || !m_transaction->commit())
            return m_grid.fail(m_transaction ? m_transaction->errorText() : QString());
        return true;
    }
    // Runs a statement to its end; false (with the error kept) on failure.
    bool run(SqliteStatement& statement)
    {
        statement.step();
        // Only SQLITE_DONE counts as success; a statement that returns a row is reported as a
        // failure.
        if (statement.isValid() && statement.lastResult() == SQLITE_DONE)
            return true;
        return m_grid.fail(statement.errorText());
    }

private:
    DataGrid& m_grid;
    LabelDatabase m_db;
    std::optional<SqliteTransaction> m_transaction; // ends before the file closes
};

DataGrid::DataGrid(const QString& labelFile) : m_file(labelFile) {}

// Always false, which allows both "return fail(...)" and "fail(...), std::nullopt".
bool DataGrid::fail(const QString& message)
{
    m_error = message;
    return false;
}

std::optional<QStringList> DataGrid::tableColumns(sqlite3* db)
{
    QStringList names;
    // Column 1 of table_info is the column name. A missing table gives no rows and so the error.
    SqliteStatement info(db, "PRAGMA table_info(mirovel_data)");
    while (info.step())
        names << info.columnText(1);
    if (names.isEmpty()) {
        fail(Translate(QStringLiteral("标签文件中没有数据表")));
        return std::nullopt;
    }
    return names;
}

bool DataGrid::requireDataColumn(sqlite3* db, const QString& column)
{
    const std::optional<QStringList> names = tableColumns(db);
    if (!names)
        return false;
    // mirovel_id is refused here, so it can never be edited, filled or used to sort;
    // mirovel_selected still passes.
    if (column == kId || !names->contains(column))
        return fail(Translate(QStringLiteral("指定的列不存在 ")) + column);
    return true;
}

QString DataGrid::ordering(sqlite3* db)
{
    const QString stored = LabelDatabase::readConfig(db, QStringLiteral("dataOrderBy"));
    // Empty or blank stored text falls back to selected rows first.
    return stored.trimmed().isEmpty() ? QString::fromLatin1(kDefaultOrdering) : stored;
}

std::optional<DataGrid::Page> DataGrid::page(int offset, int limit, const QString& search)
{
    Connection c(*this);
    if (!c.isOpen())
        return std::nullopt;
    const std::optional<QStringList> names = tableColumns(c.handle());
    if (!names)
        return std::nullopt;
    QString where;
    QString pattern;
    // Every column except the id and the selected flag is tested against the same bound pattern
    // ?1. With no such columns "where 0" matches nothing.
    if (!search.isEmpty()) {
        QStringList tests;
        for (const QString& name : *names) {
            if (name != kId && name != kSelected)
                tests << LabelDatabase::quoteIdentifier(name) + QStringLiteral(" like ?1 escape '\\'");
        }
        where = tests.isEmpty() ? QStringLiteral(" where 0") : QStringLiteral(" where ") + tests.join(QStringLiteral(" or "));
        pattern = search;
        // Backslashes are escaped first so the escapes added for % and _ are not doubled; "50%"
        // becomes "%50\%%", so % and _ match literally.
        pattern.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
        pattern.replace(QLatin1Char('%'), QStringLiteral("\\%"));
        pattern.replace(QLatin1Char('_'), QStringLiteral("\\_"));
        pattern = QLatin1Char('%') + pattern + QLatin1Char('%');
    }
    Page result;
    {
        SqliteStatement count(c.handle(), QStringLiteral("select count(*) from mirovel_data") + where);
        if (!search.isEmpty())
            count.bind(1, pattern);
        if (!count.step())
            return fail(count.errorText()), std::nullopt;
        // total counts every matching row, not just the page.
        result.total = count.columnText(0).toInt();
    }
    // The stored ordering is the page's own SQL text, as the preview uses
    // it; paging only adds bound limits.
    SqliteStatement rows(c.handle(), QStringLiteral("select * from mirovel_data") + where + QStringLiteral(" order by ")
                                         + ordering(c.handle())
                                         + QStringLiteral(" limit %1 offset %2").arg(std::max(0, limit)).arg(std::max(0, offset)));
    if (!search.isEmpty())
        rows.bind(1, pattern);
    if (!rows.isValid())
        return fail(rows.errorText()), std::nullopt;
    // The names come from the prepared statement, so they are there even when no row matches.
    for (int i = 0; i < rows.columnCount(); ++i)
        result.columns << rows.columnName(i);
    while (rows.step()) {
        QStringList row;
        for (int i = 0; i < result.columns.size(); ++i)
            row << rows.columnText(i);
        result.rows.push_back(std::move(row));
    }
    // The loop also ends on an error; only SQLITE_DONE means all rows were read.
    if (rows.lastResult() != SQLITE_DONE)
        return fail(rows.errorText()), std::nullopt;
    return result;
}

bool DataGrid::setValue(const QString& id, const QString& column, const QString& value)
{
    Connection c(*this);
    if (!c.isOpen() || !requireDataColumn(c.handle(), column))
        return false;
    // The same per-cell limit the imports keep.
    if (value.size() > ImportLimits::kMaxCellChars)
        return fail(Translate(QStringLiteral("单元格内容超过上限 %1 个字符")).arg(ImportLimits::kMaxCellChars));
    QString error;
    if (!LabelDatabase::updateRow(c.handle(), QStringLiteral("mirovel_data"), id, column, value, &error))
        return fail(error);
    return c.commit();
}

std::optional<QStringList> DataGrid::addRows(int count)
{
    Connection c(*this);
    if (!c.isOpen())
        return std::nullopt;
    // A count of 0 adds nothing and returns an empty list.
    if (count < 0 || count > ImportLimits::kMaxRows)
        return fail(Translate(QStringLiteral("数据行数超过上限 %1")).arg(ImportLimits::kMaxRows)), std::nullopt;
    const quint64 stem = QRandomGenerator::global()->generate64();
    QStringList ids;
    for (int i = 0; i < count; ++i) {
        ids << newId(stem, i + 1);
        // New rows start selected; their other columns keep their defaults.
        SqliteStatement insert(c.handle(), "insert into mirovel_data (mirovel_id, mirovel_selected) values (?, '1')");
        insert.bind(1, ids.last());
        if (!c.run(insert))
            return std::nullopt;
    }
    if (!c.commit())
        return std::nullopt;
    return ids;
}

bool DataGrid::deleteRows(const QStringList& ids)
{
    Connection c(*this);
    if (!c.isOpen())
        return false;
    // An id that matches no row deletes nothing and is not an error; a failure on any id rolls
    // back all deletions.
    for (const QString& id : ids) {
        SqliteStatement remove(c.handle(), "delete from mirovel_data where mirovel_id=?");
        remove.bind(1, id);
        if (!c.run(remove))
            return false;
    }
    return c.commit();
}

bool DataGrid::setSelected(const QStringList& ids, bool selected)
{
    Connection c(*this);
    if (!c.isOpen())
        return false;
    for (const QString& id : ids) {
        SqliteStatement update(c.handle(), "update mirovel_data set mirovel_selected=? where mirovel_id=?");
        // The flag is stored as the text "1" or "0".
        update.bind(1, selected ? QStringLiteral("1") : QStringLiteral("0"));
        update.bind(2, id);
        if (!c.run(update))
            return false;
    }
    return c.commit();
}

bool DataGrid::selectAll(bool selected)
{
    Connection c(*this);
    if (!c.isOpen())
        return false;
    SqliteStatement update(c.handle(), "update mirovel_data set mirovel_selected=?");
    update.bind(1, selected ? QStringLiteral("1") : QStringLiteral("0"));
    return c.run(update) && c.commit();
}

std::optional<std::vector<DataGrid::Column>> DataGrid::columns()
{
    Connection c(*this);
    if (!c.isOpen())
        return std::nullopt;
    std::vector<Column> result;
    for (const QJsonValue& value : readMetadata(c.handle())) {
        const QJsonObject object = value.toObject();
        // A missing "editable" counts as editable.
        result.push_back({object.value(QStringLiteral("name")).toString(), object.value(QStringLiteral("label")).toString(),
                          object.value(QStringLiteral("datatype")).toString(), object.value(QStringLiteral("editable")).toBool(true)});
    }
    return result;
}

bool DataGrid::setColumnLabel(const QString& name, const QString& label)
{
    Connection c(*this);
    if (!c.isOpen())
        return false;
    QJsonArray metadata = readMetadata(c.handle());
    bool found = false;
    // Every entry with that name gets the label, clipped to kMaxColumnNameChars.
    for (qsizetype i = 0; i < metadata.size(); ++i) {
        QJsonObject object = metadata[i].toObject();
        if (object.value(QStringLiteral("name")).toString() == name) {
            object.insert(QStringLiteral("label"), label.left(ImportLimits::kMaxColumnNameChars));
            metadata[i] = object;
            found = true;
        }
    }
    if (!found)
        return fail(Translate(QStringLiteral("指定的列不存在 ")) + name);
    // The write's result is not tested here; the commit decides the outcome.
    LabelDatabase::writeConfig(c.handle(), QStringLiteral("metadata"), metadataText(metadata));
    return c.commit();
}

bool DataGrid::moveColumn(const QString& name, int position)
{
    Connection c(*this);
    if (!c.isOpen())
        return false;
    QJsonArray metadata = readMetadata(c.handle());
    qsizetype from = -1;
    for (qsizetype i = 0; i < metadata.size(); ++i) {
        // With duplicate names the last match moves.
        if (metadata[i].toObject().value(QStringLiteral("name")).toString() == name)
            from = i;
    }
    if (from < 0)
        return fail(Translate(QStringLiteral("指定的列不存在 ")) + name);
    const QJsonValue moved = metadata.takeAt(from);
    // The position is clamped after the removal: moving the first of three columns to 5 puts it
    // last, and a negative position puts it first.
    metadata.insert(std::clamp<qsizetype>(position, 0, metadata.size()), moved);
    LabelDatabase::writeConfig(c.handle(), QStringLiteral("metadata"), metadataText(metadata));
    return c.commit();
}

bool DataGrid::addColumn(const QString& wanted)
{
    Connection c(*this);
    if (!c.isOpen())
        return false;
    // simplified trims and collapses inner white space: "  a   b " becomes "a b".
    const QString name = wanted.simplified();
    const std::optional<QStringList> names = tableColumns(c.handle());
    if (!names)
        return false;
    if (name.isEmpty() || name.size() > ImportLimits::kMaxColumnNameChars)
        return fail(Translate(QStringLiteral("列名无效")));
    for (const QString& existing : *names) {
        // Compared ignoring case, as SQLite does for column names.
        if (existing.compare(name, Qt::CaseInsensitive) == 0)
            return fail(Translate(QStringLiteral("列已存在 ")) + name);
    }
    // The ALTER runs inside the transaction, so it is rolled back if a later step fails.
    if (sqlite3_exec(c.handle(),
                     (QStringLiteral("ALTER TABLE mirovel_data ADD COLUMN ") + LabelDatabase::quoteIdentifier(name)
                      + QStringLiteral(" text null"))
                         .toUtf8()
                         .constData(),
                     nullptr, nullptr, nullptr)
        != SQLITE_OK)
        return fail(QString::fromUtf8(sqlite3_errmsg(c.handle())));
    QJsonArray metadata = readMetadata(c.handle());
    metadata.append(QJsonObject{{QStringLiteral("name"), name},
                                {QStringLiteral("label"), name},
                                {QStringLiteral("datatype"), QStringLiteral("string")},
                                {QStringLiteral("editable"), true}});
    LabelDatabase::writeConfig(c.handle(), QStringLiteral("metadata"), metadataText(metadata));
    return c.commit();
}

bool DataGrid::setOrder(const QString& column, bool descending)
{
    Connection c(*this);
    if (!c.isOpen())
        return false;
    QString text;
    if (!column.isEmpty()) {
        if (!requireDataColumn(c.handle(), column))
            return false;
        // Stored with a leading space, the same form as the default; an empty column stores empty
        // text, which ordering reads as the default.
        text = QLatin1Char(' ') + LabelDatabase::quoteIdentifier(column)
               + (descending ? QStringLiteral(" desc") : QStringLiteral(" asc"));
    }
    LabelDatabase::writeConfig(c.handle(), QStringLiteral("dataOrderBy"), text);
    return c.commit();
}

std::optional<QStringList> DataGrid::fillSequence(const QString& column, const Sequence& sequence)
{
    Connection c(*this);
    if (!c.isOpen() || !requireDataColumn(c.handle(), column))
        return std::nullopt;
    if (sequence.count <= 0 || sequence.count > ImportLimits::kMaxRows || sequence.startRow < 0)
        return fail(Translate(QStringLiteral("生成数量无效"))), std::nullopt;
    // The selected flag is refused here; requireDataColumn has already refused the id.
    if (column == kSelected)
        return fail(Translate(QStringLiteral("指定的列不存在 ")) + column), std::nullopt;
    const QStringList values = SerialNumber::sequence(sequence.kind, sequence.prefix, sequence.first, sequence.suffix,
                                                      sequence.step, sequence.count);
    // The rows that receive values, in the order the grid shows them.
    QStringList ids;
    {
        // Takes the rows from startRow on in display order, as many as there are values. Example:
        // 10 rows, startRow 8 and 5 values update rows 8 and 9 and insert 3.
        SqliteStatement rows(c.handle(), QStringLiteral("select mirovel_id from mirovel_data order by ")
                                             + ordering(c.handle())
                                             + QStringLiteral(" limit %1 offset %2").arg(values.size()).arg(sequence.startRow));
        if (!rows.isValid())
            return fail(rows.errorText()), std::nullopt;
        while (rows.step())
            ids << rows.columnText(0);
    }
    const quint64 stem = QRandomGenerator::global()->generate64();
    const QString quoted = LabelDatabase::quoteIdentifier(column);
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i < ids.size()) {
            SqliteStatement update(c.handle(), QStringLiteral("update mirovel_data set ") + quoted
                                                   + QStringLiteral("=? where mirovel_id=?"));
            update.bind(1, values[i]);
            update.bind(2, ids[i]);
            if (!c.run(update))
                return std::nullopt;
        } else {
            SqliteStatement insert(c.handle(), QStringLiteral("insert into mirovel_data (mirovel_id, mirovel_selected, ")
                                                   + quoted + QStringLiteral(") values (?, '1', ?)"));
            // New ids use the value's index, which starts past the updated rows, so they do not
            // repeat within this call.
            insert.bind(1, newId(stem, int(i)));
            insert.bind(2, values[i]);
            if (!c.run(insert))
                return std::nullopt;
        }
    }
    if (!c.commit())
        return std::nullopt;
    // Returns the values written, in order.
    return values;
}

} // namespace tessaryn
