#include "document/DataRecords.h"

#include "document/CTessarynDoc.h"
#include "objects/CDrawObj.h"
#include "objects/ValueLimits.h"
#include "platform/SqliteConnection.h"
#include "platform/SqliteGuard.h"
#include "platform/SqliteStatement.h"
#include "platform/Translator.h"
#include "objects/TextTypeCode.h"

#include <QFileInfo>

namespace tessaryn {

namespace {


const char* const kDefaultOrdering = " mirovel_selected desc";

QString valueTooLongMessage()
{
    return QStringLiteral("数据中有过长的值（一个值最多65536个字符），无法使用这些数据");
}

bool hasValueType(const CTessarynDoc& document, short type)
{
    for (const CDrawObj* object : document.objectList()) {
        if (object->fields().textType == type)
            return true;
    }
    return false;
}

// Opens `path`, runs the record query and closes the file again.
bool loadFrom(CTessarynDoc& document, const QString& path, bool onlySelected, QString* error)
{
    LabelDatabase& records = document.records();
    records.ClearResult();
    // Opening creates a missing database; a label whose file has gone must
    // not get an empty one in its place.
    if (!QFileInfo(path).isFile()) {
        if (error)
            *error = Translate(QStringLiteral("指定的文件不存在")) + QLatin1Char('\n') + path;
        return false;
    }
    if (!records.Open(path)) {
        if (error)
            *error = records.lastError();
        return false;
    }
    QString ordering = records.GetConfig(QStringLiteral("dataOrderBy"));
    if (ordering.trimmed().isEmpty())
        ordering = QString::fromLatin1(kDefaultOrdering);
    // The ordering is SQL by design: the data page writes it into the file.
    // It only ever follows "order by" in a single query, which SQLite
    // prepares as one statement.
    const QString query = onlySelected
        ? QStringLiteral(" select * from mirovel_data where mirovel_selected ='1'  or  mirovel_selected ='True' ")
        : QStringLiteral(" select * from mirovel_data");
    const bool ok = records.Execute(query + QStringLiteral(" order by ") + ordering);
    if (!ok) {
        if (error)
            *error = records.lastError();
        // A failed query leaves no half-read rows behind.
        records.ClearResult();
        records.Close();
        return false;
    }
    records.Close();
    if (records.hasValueLongerThan(kMaxValueChars)) {
        if (error)
            *error = Translate(valueTooLongMessage());
        records.ClearResult();
        return false;
    }
    return true;
}

} // namespace

bool LoadDataRecords(CTessarynDoc& document, bool onlySelected, QString* error)
{
    if (document.PathName().isEmpty()) {
        // Records belong to a label's file: a label without one has none,
        // whatever the label before it had.
        document.records().ClearResult();
        return false;
    }
    return loadFrom(document, document.PathName(), onlySelected, error);
}

bool loadDataRecords(CTessarynDoc& document, const QString& path, QString* error)
{
    return loadFrom(document, path, false, error);
}

bool dataLoadRefused(const QString& error)
{
    return error == SqliteGuard::timeoutMessage() || error == Translate(valueTooLongMessage())
           || error == SqliteGuard::notPlainMessage();
}

int storedRecordCount(const QString& path)
{
    const SqliteConnection db(path, SqliteConnection::Mode::ReadOnly);
    if (!db.isOpen())
        return 0;
    SqliteStatement query(db.handle(), "select count(*) from mirovel_data");
    return query.step() ? query.columnText(0).toInt() : 0;
}

int DataCount(CTessarynDoc& document)
{
    return document.records().RowCount();
}

QString RecordValue(CTessarynDoc& document, int row, const QString& column)
{
    return document.records().Value(row, column);
}

void MakeEmptyRows(CTessarynDoc& document, int count)
{
    document.records().MakeEmptyRows(count);
}

int largestSerialCount(const CTessarynDoc& document)
{
    int largest = 1;
    for (const CDrawObj* object : document.objectList()) {
        if (object->fields().textType == kTextSerial)
            largest = std::max(largest, int(object->fields().sequenceCount));
    }
    return largest;
}

bool hasSerialObject(const CTessarynDoc& document)
{
    return hasValueType(document, kTextSerial);
}

bool hasDataBoundObject(const CTessarynDoc& document)
{
    return hasValueType(document, kTextData);
}

} // namespace tessaryn
