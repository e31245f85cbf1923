#include "document/DataTable.h"

#include "document/LabelDatabase.h"
#include "platform/SqliteConnection.h"
#include "platform/SqliteStatement.h"

#include <QJsonDocument>
#include <QJsonArray>

namespace tessaryn {

QString DataTable::metadataEntry(const QString& name, const QString& label, const char* datatype)
{
    // Members in this order: the page reads them positionally in places.
    const auto quoted = [](const QString& text) {
        // A one-element array gives the JSON string form with its escapes.
        return QString::fromUtf8(QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
    };
    return QStringLiteral("{\"name\":") + quoted(name) + QStringLiteral(",\"label\":") + quoted(label)
           + QStringLiteral(",\"datatype\":\"") + QLatin1String(datatype) + QStringLiteral("\",\"editable\":true}");
}

QString DataTable::selectionLabel()
{
    // Stored by its key: the data pane shows it in the language of the day,
    // so a label made in one interface reads right in the other.
    return QStringLiteral("选择");
}

QString DataTable::defaultMetadata()
{
    QStringList columns;
    columns << metadataEntry(QStringLiteral("mirovel_selected"), selectionLabel(), "boolean");
    for (const char* name : {"A", "B", "C", "D", "E"})
        columns << metadataEntry(QString::fromLatin1(name), QString::fromLatin1(name), "string");
    return QLatin1Char('[') + columns.join(QLatin1Char(',')) + QLatin1Char(']');
}

void DataTable::ensure(LabelDatabase& db)
{
    if (!db.GetConfig(QStringLiteral("metadata")).isEmpty())
        return;
    db.PutConfig(QStringLiteral("metadata"), defaultMetadata());
    db.Execute(QStringLiteral(" CREATE TABLE mirovel_data ( mirovel_id  varchar(40) not null , mirovel_selected "
                              "varchar(10) null  ,A text null,B text null,C text null,D text null,E text null) "));
}

int DataTable::recordCount(const QString& file)
{
    const SqliteConnection db(file, SqliteConnection::Mode::ReadOnly);
    if (!db.isOpen())
        return 0;
    SqliteStatement query(db.handle(), "select count(*) from mirovel_data");
    return query.step() ? query.columnText(0).toInt() : 0;
}

} // namespace tessaryn
