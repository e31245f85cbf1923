/*
 * Converts a batch's file list between the JSON text that the pages and the journal carry and a
 * list of JournalBatchFile. Parsing keeps every entry and leaves checking to each caller.
 */
#include "print/journal/BatchFileList.h"

#include "objects/JsonRules.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace tessaryn::BatchFileList {

std::optional<QList<JournalBatchFile>> read(const QString& text)
{
    const std::optional<Json::Value> list = JsonRules::parse(text.toStdString());
    if (!list || !list->isArray())
        return std::nullopt;
    QList<JournalBatchFile> files;
    JsonRules rules;
    for (const Json::Value& entry : *list) {
        // A non-object entry is still appended, as an empty name with 0 copies, so the list keeps
        // the input's length and order; for example, [5] reads as one entry ("", 0).
        const QString name = entry.isObject() ? rules.toText(entry["name"]) : QString();
        const int copies = entry.isObject() ? rules.toInt(entry["copy"]) : 0;
        files << JournalBatchFile{name, copies};
    }
    return files;
}

QString write(const QList<JournalBatchFile>& files)
{
    if (files.isEmpty())
        return {};
    QJsonArray list;
    for (const JournalBatchFile& file : files)
        list.append(QJsonObject{{QStringLiteral("name"), file.path}, {QStringLiteral("copy"), file.copies}});
    return QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
}

} // namespace tessaryn::BatchFileList
