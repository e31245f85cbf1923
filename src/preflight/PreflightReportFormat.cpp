/*
 * Turns a PreflightReport into JSON or text lines. toJson() builds the document every JSON form
 * starts from. toJsonFromZero() and toJsonWithThumbnails() then edit its findings array by
 * position, which relies on it listing report.findings in the same order. Text lines come from
 * describe(), and toText() closes them with a count line.
 */
#include "preflight/PreflightReportFormat.h"

#include "objects/KindCode.h"
#include "preflight/PreflightCheck.h"
#include "platform/Translator.h"

#include <QBuffer>

namespace tessaryn {

Json::Value PreflightReportFormat::toJson(const PreflightReport& report)
{
    Json::Value root(Json::objectValue);
    root["labels"] = report.labelCount();
    root["records"] = report.records;
    root["copies"] = report.copies;
    root["clean"] = report.clean();
    Json::Value list(Json::arrayValue);
    for (const PreflightFinding& f : report.findings) {
        Json::Value item(Json::objectValue);
        item["label"] = f.label;
        item["copy"] = f.copy;
        // Stored records count from 0, with -1 for every record; here record 0 becomes 1 and -1
        // becomes 0. Label and copy are already 1-based, with 0 for all.
        item["record"] = f.record < 0 ? 0 : f.record + 1;
        item["object"] = f.objectIndex;
        item["objectId"] = f.objectId.toStdString();
        item["objectKind"] = f.objectKind;
        item["finding"] = PreflightFinding::kindKey(f.kind).toStdString();
        item["message"] = f.message.toStdString();
        Json::Value rect(Json::objectValue);
        rect["x"] = f.rect.x();
        rect["y"] = f.rect.y();
        rect["width"] = f.rect.width();
        rect["height"] = f.rect.height();
        item["rect"] = rect;
        list.append(item);
    }
    root["findings"] = list;
    return root;
}

Json::Value PreflightReportFormat::toJsonFromZero(const PreflightReport& report)
{
    Json::Value json = toJson(report);
    Json::Value& list = json["findings"];
    for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
        const PreflightFinding& f = report.findings[i];
        // Back to counting from 0: label 7 becomes 6, and a job-wide 0 becomes -1; record is
        // written as stored.
        list[i]["label"] = f.label - 1;
        list[i]["copy"] = f.copy - 1;
        list[i]["record"] = f.record;
    }
    return json;
}

Json::Value PreflightReportFormat::toJsonWithThumbnails(const PreflightReport& report, const QImage& firstLabel,
                                                        int scale)
{
    Json::Value root = toJson(report);
    Json::Value& list = root["findings"];
    for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
        const PreflightFinding& f = report.findings[i];
        const auto kept = report.thumbnails.find(f.record);
        // Job-wide findings use firstLabel; others use the kept image of their record and get no
        // thumbnail when none was kept.
        const QImage* label = f.label == 0 ? &firstLabel : kept != report.thumbnails.end() ? &kept->second : nullptr;
        if (!label || label->isNull())
            continue;
        list[i]["thumbnail"] = pngDataUrl(PreflightCheck::markedThumbnail(*label, f.rect, scale)).toStdString();
    }
    return root;
}

QString PreflightReportFormat::describe(const PreflightFinding& f)
{
    // The record as the command line's --record counts it, from 0.
    QString where = f.label > 0 ? Translate(QStringLiteral("标签%1（记录%2）")).arg(f.label).arg(f.record)
                                : Translate(QStringLiteral("所有标签"));
    // Object numbers count from 1 in the text; a negative index means the finding concerns the
    // label itself.
    QString object = f.objectIndex >= 0
        ? Translate(QStringLiteral("对象%1（%2）")).arg(f.objectIndex + 1).arg(Translate(kindName(f.objectKind)))
        : Translate(QStringLiteral("标签"));
    return Translate(QStringLiteral("%1 %2：%3 [%4]"))
        .arg(where, object, f.message, PreflightFinding::kindKey(f.kind));
}

QString PreflightReportFormat::toText(const PreflightReport& report)
{
    QString text;
    for (const PreflightFinding& f : report.findings)
        text += describe(f) + QLatin1Char('\n');
    // The closing line counts every label, copies included, whether or not anything was found.
    if (report.findings.empty())
        text += Translate(QStringLiteral("检查了%1张标签，没有发现问题")).arg(report.labelCount()) + QLatin1Char('\n');
    else
        text += Translate(QStringLiteral("检查了%1张标签，发现%2个问题"))
                    .arg(report.labelCount())
                    .arg(report.findings.size()) +
                QLatin1Char('\n');
    return text;
}

} // namespace tessaryn

namespace tessaryn {

QString PreflightReportFormat::pngDataUrl(const QImage& image)
{
    if (image.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // A null image or a failed PNG encoding gives an empty string instead of an address.
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return {};
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(bytes.toBase64());
}

} // namespace tessaryn
