#include "document/BoundText.h"

#include "document/CTessarynDoc.h"
#include "document/LabelDatabase.h"
#include "document/NewObject.h"
#include "objects/CDrawRect.h"
#include "objects/KindCode.h"
#include "objects/TextTypeCode.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

namespace tessaryn {

namespace {

// Sizing asks on every resize of a bound field: the answer is kept until the
// label file changes.
struct CachedValues {
    QDateTime modified;
    qint64 size = -1;
    QStringList values;
};

QMutex& cacheLock()
{
    static QMutex lock;
    return lock;
}

QHash<QString, CachedValues>& cache()
{
    static QHash<QString, CachedValues> values;
    return values;
}

// Opens the label's data table when it has `column`. The column name comes
// from a page or a label file: it only ever reaches SQL quoted as an
// identifier, and only when the table has it (SQLite would read an unknown
// quoted name as a text literal).
bool openWithColumn(LabelDatabase& db, const QString& path, const QString& column)
{
    if (!db.Open(path))
        return false;
    if (!db.Execute(QStringLiteral("select * from mirovel_data limit 0"))
        || !db.columnNames().contains(column.trimmed())) {
        db.Close();
        return false;
    }
    return true;
}

QStringList queryLongest(const QString& path, const QString& column, int count)
{
    LabelDatabase db;
    if (!openWithColumn(db, path, column))
        return {};
    const QString c = LabelDatabase::quoteIdentifier(column);
    QStringList values;
    if (db.Execute(QStringLiteral("select distinct %1 from mirovel_data order by length(%1) desc limit %2")
                       .arg(c)
                       .arg(count))
        && !db.columnNames().isEmpty()) {
        const QString name = db.columnNames().first();
        for (int row = 0; row < db.RowCount(); ++row)
            values << db.Value(row, name);
    }
    db.Close();
    return values;
}

// The first row's value, as one value in a list; none without it.
QStringList queryFirst(const QString& path, const QString& column)
{
    LabelDatabase db;
    if (!openWithColumn(db, path, column))
        return {};
    QStringList values;
    if (db.Execute(QStringLiteral("select %1 from mirovel_data limit 1").arg(LabelDatabase::quoteIdentifier(column)))
        && db.RowCount() > 0 && !db.columnNames().isEmpty())
        values << db.Value(0, db.columnNames().first());
    db.Close();
    return values;
}

} // namespace

std::optional<QString> BoundText::firstValue(const CTessarynDoc& document, const QString& column)
{
    const QString path = document.PathName();
    if (path.isEmpty())
        return std::nullopt;
    const QFileInfo file(path);
    if (!file.isFile())
        return std::nullopt;
    const QString key = path + QStringLiteral("\nfirst\n") + column;
    QMutexLocker locker(&cacheLock());
    auto found = cache().find(key);
    if (found == cache().end() || found->modified != file.lastModified() || found->size != file.size()) {
        CachedValues fresh{file.lastModified(), file.size(), queryFirst(path, column)};
        const QFileInfo after(path);
        if (after.lastModified() != fresh.modified || after.size() != fresh.size)
            fresh.size = -1;
        found = cache().insert(key, fresh);
    }
    if (found->values.isEmpty())
        return std::nullopt;
    return found->values.first();
}

QString BoundText::longestValue(const CTessarynDoc& document, const QString& column)
{
    return longestValues(document, column, 1).value(0);
}

QStringList BoundText::longestValues(const CTessarynDoc& document, const QString& column, int count)
{
    const QString path = document.PathName();
    if (path.isEmpty() || count < 1)
        return {};
    const QFileInfo file(path);
    if (!file.isFile())
        return {};
    const QString key = path + QLatin1Char('\n') + QString::number(count) + QLatin1Char('\n') + column;
    QMutexLocker locker(&cacheLock());
    auto found = cache().find(key);
    if (found != cache().end() && found->modified == file.lastModified() && found->size == file.size())
        return found->values;
    CachedValues fresh{file.lastModified(), file.size(), queryLongest(path, column, count)};
    // Reading leaves the file as it was; should it not, the next ask reads
    // again rather than trust a stamp taken before.
    const QFileInfo after(path);
    if (after.lastModified() != fresh.modified || after.size() != fresh.size)
        fresh.size = -1;
    cache().insert(key, fresh);
    return fresh.values;
}

CDrawObj* BoundText::AddBoundText(CTessarynDoc& document, const QString& column)
{
    return addBound(document, column, kKindText);
}

CDrawObj* BoundText::AddBoundBarcode(CTessarynDoc& document, const QString& column)
{
    return addBound(document, column, kKindBarcode);
}

CDrawObj* BoundText::addBound(CTessarynDoc& document, const QString& column, short kind)
{
    CDrawObj* object = NewObject::add(document, kind);
    DrawObjectFields& f = object->fields();
    f.dbcol = column;
    f.textType = kTextData;
    f.value.clear();
    // Sized as its values print (the placeholder while the label has none).
    object->autoSize(nullptr);
    document.recordChange(QStringLiteral("新建") + object->kindName());
    return object;
}

} // namespace tessaryn
