/*
 * Turns an imported table into rows of a label file's mirovel_data table and entries of its
 * "metadata" grid description. importInto checks the limits, splits off a header, opens the label
 * and a transaction, and then takes one of two paths. It either rebuilds the table from the
 * source's column names, or maps source columns onto existing ones and adds any that are missing.
 * It then inserts the rows through one prepared statement, drops a stored ordering that no longer
 * forms a valid query, and commits. The naming helpers give the same column names here and in the
 * preview.
 */
#include "document/import/DataImporter.h"

#include "document/DataTable.h"
#include "document/LabelDatabase.h"
#include "platform/SqliteStatement.h"
#include "platform/SqliteTransaction.h"
#include "platform/Translator.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QSet>

#include <sqlite3.h>

namespace tessaryn {

namespace {

const QString kIdColumn = QStringLiteral("mirovel_id");
const QString kSelectedColumn = QStringLiteral("mirovel_selected");

bool isReserved(const QString& name)
{
    // The comparison ignores case because SQLite treats column names that way, so a header such as
    // "MIROVEL_ID" would still collide with the id column.
    return name.compare(kIdColumn, Qt::CaseInsensitive) == 0
           || name.compare(kSelectedColumn, Qt::CaseInsensitive) == 0;
}

// A header cell as a column name: one line, trimmed, bounded.
QString cleanName(const QString& cell)
{
    QString name;
    // Control characters become spaces first, so that simplified() also folds tabs and line breaks
    // inside a header cell into single spaces.
    for (const QChar c : cell)
        name += c.category() == QChar::Other_Control ? QChar(u' ') : c;
    return name.simplified().left(ImportLimits::kMaxColumnNameChars);
}

// SQLite compares column names without regard to case.
QString uniqueName(const QString& wanted, QSet<QString>& taken)
{
    QString name = wanted;
    // The `taken` set holds lowercased names. For "Name" when "name" is taken, this yields
    // "Name_2", or "Name_3" if that is taken too; the reserved "mirovel_id" becomes
    // "mirovel_id_2".
    for (int n = 2; taken.contains(name.toLower()) || isReserved(name); ++n)
        name = wanted + QLatin1Char('_') + QString::number(n);
    // The chosen name is recorded, so later calls with the same `taken` set never return it again.
    taken.insert(name.toLower());
    return name;
}

QStringList tableColumns(sqlite3* db)
{
    QStringList names;
    // In the rows of table_info, column 1 holds the column name, listed in table order.
    SqliteStatement info(db, "PRAGMA table_info(mirovel_data)");
    while (info.step())
        names << info.columnText(1);
    return names;
}

// Record ids: one random stem per import and a running number, unique
// within the table and far cheaper than a fresh random id per row.
class IdMaker {
public:
    IdMaker()
        : m_stem(QString::number(QRandomGenerator::global()->generate64(), 16).rightJustified(16, u'0'))
    {
    }
    // The counter is incremented before use, so the first id ends in "-1".
    QByteArray next() { return (m_stem + QLatin1Char('-') + QString::number(++m_count)).toLatin1(); }

private:
    QString m_stem;
    quint64 m_count = 0;
};

bool execute(sqlite3* db, const QString& sql, QString* error)
{
    // No callback is passed, so any result rows are discarded; the message is taken from the
    // connection only on failure.
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK)
        return true;
    if (error)
        *error = QString::fromUtf8(sqlite3_errmsg(db));
    return false;
}

// Adds entries to a grid description, keeping the text of the entries it
// has (the page reads their members in order).
QString appendMetadata(const QString& metadata, const QStringList& entries)
{
    const QString trimmed = metadata.trimmed();
    const QJsonDocument parsed = QJsonDocument::fromJson(trimmed.toUtf8());
    // A description that is not a JSON array, or that has trailing text after the closing bracket,
    // yields an empty string; the caller then builds a new description.
    if (!parsed.isArray() || !trimmed.endsWith(QLatin1Char(']')))
        return {};
    QString head = trimmed.chopped(1);
    // The separator comma is added only when the array already has entries. For example, "[]" with
    // one entry becomes "[" plus the entry plus "]".
    return head + (parsed.array().isEmpty() ? QString() : QStringLiteral(",")) + entries.join(QLatin1Char(','))
           + QLatin1Char(']');
}

QString freshMetadata(const QStringList& columns)
{
    QStringList entries;
    // The selection column is always the first entry, as a boolean, followed by one string entry
    // per data column, each labelled with its own name.
    entries << DataTable::metadataEntry(kSelectedColumn, DataTable::selectionLabel(), "boolean");
    for (const QString& column : columns)
        entries << DataTable::metadataEntry(column, column, "string");
    return QLatin1Char('[') + entries.join(QLatin1Char(',')) + QLatin1Char(']');
}

int countRows(sqlite3* db)
{
    SqliteStatement count(db, "select count(*) from mirovel_data");
    // An empty result gives 0, which the caller treats the same as an empty table.
    return count.step() ? count.columnText(0).toInt() : 0;
}

} // namespace

QString DataImporter::letterName(int index)
{
    QString name;
    // Bijective base 26: index 25 gives n=26, which gives "Z"; index 26 gives n=27, which gives
    // "A" with n=1, then another "A", making "AA".
    for (int n = index + 1; n > 0; n = (n - 1) / 26)
        name.prepend(QChar(u'A' + (n - 1) % 26));
    return name;
}

QStringList DataImporter::columnNames(const QStringList& sourceNames, int width)
{
    QStringList names;
    // The `taken` set is fresh on each call, so the same header cells always produce the same
    // names.
    QSet<QString> taken;
    for (int c = 0; c < width; ++c) {
        const QString wanted = cleanName(sourceNames.value(c));
        // A blank or control-only cell is named by its position, so an unnamed third column is "C"
        // unless that name is already taken.
        names << uniqueName(wanted.isEmpty() ? letterName(c) : wanted, taken);
    }
    return names;
}

bool DataImporter::importInto(const QString& labelFile, const ImportedTable& source, const ImportOptions& options,
                              ImportSummary* summary, QString* error)
{
    const auto fail = [error](const QString& message) {
        if (error)
            *error = message;
        return false;
    };
    if (!checkImportLimits(source, error))
        return false;

    // Split off the header.
    const bool named = !source.names.isEmpty();
    const bool header = !named && HeaderDetector::hasHeader(options.header, source.rows);
    // Names supplied by the source take priority over the first row; only when there are none can
    // the first row be used as a header.
    QStringList sourceNames = named ? source.names : header ? source.rows.front() : QStringList();
    const size_t firstRow = header ? 1 : 0;
    const int width = source.columnCount();
    // A source whose only row is its header counts as having no data.
    if (width == 0 || source.rows.size() <= firstRow)
        return fail(Translate(QStringLiteral("数据源中没有数据")));
    // The names are padded to `width`, so the indexed access in the mapping loop below stays in
    // range.
    while (sourceNames.size() < width)
        sourceNames << QString();

    if (!QFileInfo(labelFile).isFile())
        return fail(Translate(QStringLiteral("指定的文件不存在")) + QLatin1Char('\n') + labelFile);
    LabelDatabase label;
    if (!label.Open(labelFile))
        return fail(label.lastError());
    sqlite3* db = label.handle();
    SqliteTransaction transaction(db);
    if (!transaction.isOpen())
        return fail(Translate(QStringLiteral("无法写入标签文件：")) + transaction.errorText());

    QString sqlError;
    DataTable::ensure(label);
    // The column list is read after DataTable::ensure; an empty list means the file still has no
    // mirovel_data table.
    const QStringList existing = tableColumns(db);
    if (existing.isEmpty())
        return fail(Translate(QStringLiteral("标签文件中没有数据表")));
    QStringList dataColumns;
    for (const QString& name : existing) {
        if (!isReserved(name))
            dataColumns << name;
    }

    // Target column for each source column.
    QStringList targets;
    QStringList added;
    // An empty table is rebuilt even without `replace`, so its columns follow the source instead
    // of keeping whatever columns it had.
    const bool rebuild = options.replace || countRows(db) == 0;
    if (rebuild) {
        targets = columnNames(sourceNames, width);
        QStringList definitions;
        for (const QString& column : targets)
            definitions << LabelDatabase::quoteIdentifier(column) + QStringLiteral(" text null");
        // The drop and the create run inside the transaction opened above, which is committed only
        // at the end, so no error return here commits a table without its rows.
        if (!execute(db, QStringLiteral("DROP TABLE mirovel_data"), &sqlError)
            || !execute(db,
                        QStringLiteral(" CREATE TABLE mirovel_data ( mirovel_id  varchar(40) not null , "
                                       "mirovel_selected varchar(10) null  ,")
                            + definitions.join(QLatin1Char(',')) + QStringLiteral(") "),
                        &sqlError))
            return fail(Translate(QStringLiteral("无法写入标签文件：")) + sqlError);
        if (!LabelDatabase::writeConfig(db, QStringLiteral("metadata"), freshMetadata(targets)))
            return fail(Translate(QStringLiteral("无法写入标签文件：")) + QString::fromUtf8(sqlite3_errmsg(db)));
        added = targets;
    } else {
        QSet<QString> taken;
        for (const QString& name : existing)
            taken.insert(name.toLower());
        int nextPositional = 0;
        for (int c = 0; c < width; ++c) {
            const QString wanted = cleanName(sourceNames[c]);
            QString target;
            if (!wanted.isEmpty()) {
                // A header cell takes a data column of the same name, ignoring case, that no
                // earlier source column has claimed. A second "Name" therefore gets a new column,
                // "Name_2".
                for (const QString& column : dataColumns) {
                    if (column.compare(wanted, Qt::CaseInsensitive) == 0 && !targets.contains(column))
                        target = column;
                }
            } else if (nextPositional < dataColumns.size()) {
                // Blank header cells take the existing data columns in table order.
                target = dataColumns[nextPositional++];
            }
            if (target.isEmpty()) {
                // New lettered columns continue after the existing and already added ones. For
                // example, with data columns A and B and three unnamed source columns, the third
                // gets letterName(2), which is "C".
                target = uniqueName(wanted.isEmpty() ? letterName(int(dataColumns.size()) + int(added.size()))
                                                     : wanted,
                                    taken);
                added << target;
            }
            targets << target;
        }
        if (!added.isEmpty()) {
            QStringList entries;
            for (const QString& column : added) {
                if (!execute(db,
                             QStringLiteral("ALTER TABLE mirovel_data ADD COLUMN ")
                                 + LabelDatabase::quoteIdentifier(column) + QStringLiteral(" text null"),
                             &sqlError))
                    return fail(Translate(QStringLiteral("无法写入标签文件：")) + sqlError);
                entries << DataTable::metadataEntry(column, column, "string");
            }
            // The existing description keeps its entries and labels; only the new columns are
            // appended.
            QString metadata = appendMetadata(label.GetConfig(QStringLiteral("metadata")), entries);
            if (metadata.isEmpty())
                metadata = freshMetadata(dataColumns + added);
            if (!LabelDatabase::writeConfig(db, QStringLiteral("metadata"), metadata))
                return fail(Translate(QStringLiteral("无法写入标签文件：")) + QString::fromUtf8(sqlite3_errmsg(db)));
        }
    }

    // The rows, through one prepared statement.
    QStringList placeholders;
    QStringList quoted;
    for (const QString& column : targets) {
        quoted << LabelDatabase::quoteIdentifier(column);
        placeholders << QStringLiteral("?");
    }
    // The selection value is the literal '1', so every inserted record starts selected. Parameter
    // 1 is the id, and source column c binds to parameter c + 2.
    const QByteArray insertSql = (QStringLiteral("insert into mirovel_data (mirovel_id, mirovel_selected, ")
                                  + quoted.join(QLatin1Char(',')) + QStringLiteral(") values (?, '1', ")
                                  + placeholders.join(QLatin1Char(',')) + QStringLiteral(")"))
                                     .toUtf8();
    sqlite3_stmt* insert = nullptr;
    if (sqlite3_prepare_v2(db, insertSql.constData(), int(insertSql.size()), &insert, nullptr) != SQLITE_OK)
        return fail(Translate(QStringLiteral("无法写入标签文件：")) + QString::fromUtf8(sqlite3_errmsg(db)));
    IdMaker ids;
    int written = 0;
    bool ok = true;
    for (size_t r = firstRow; r < source.rows.size() && ok; ++r) {
        const QStringList& row = source.rows[r];
        const QByteArray id = ids.next();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, because `id` and `value` are destroyed
        // before the next row is bound.
        sqlite3_bind_text(insert, 1, id.constData(), int(id.size()), SQLITE_TRANSIENT);
        for (int c = 0; c < width; ++c) {
            if (c < row.size()) {
                const QByteArray value = row[c].toUtf8();
                sqlite3_bind_text(insert, c + 2, value.constData(), int(value.size()), SQLITE_TRANSIENT);
            } else {
                // Cells missing from a short row are stored as NULL; cells beyond `width` are
                // never bound.
                sqlite3_bind_null(insert, c + 2);
            }
        }
        ok = sqlite3_step(insert) == SQLITE_DONE;
        // The statement is reset so it can be reused for the next row. Every parameter is bound
        // again on each row, so no value carries over.
        sqlite3_reset(insert);
        ++written;
    }
    // The message is read before finalize, because finalizing could replace the connection's last
    // error.
    if (!ok)
        sqlError = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(insert);
    if (!ok)
        return fail(Translate(QStringLiteral("无法写入标签文件：")) + sqlError);

    // A stored ordering naming a column that is gone would leave the label
    // without records at the next preview; it falls back to the default.
    const QString ordering = label.GetConfig(QStringLiteral("dataOrderBy"));
    if (!ordering.trimmed().isEmpty()) {
        // The stored clause is tested by building a query with it against the table as it is now,
        // after any drop or new columns.
        SqliteStatement check(db, QStringLiteral("select * from mirovel_data order by ") + ordering);
        if (!check.isValid()) {
            SqliteStatement remove(db, "delete from mirovel_config where key='dataOrderBy'");
            remove.step();
        }
    }

    if (!transaction.commit())
        return fail(Translate(QStringLiteral("无法写入标签文件：")) + QString::fromUtf8(sqlite3_errmsg(db)));
    if (summary) {
        // `written` counts the rows inserted, not counting the header row.
        summary->rows = written;
        summary->columns = targets;
        summary->addedColumns = added;
        summary->header = header || named;
    }
    return true;
}

} // namespace tessaryn
