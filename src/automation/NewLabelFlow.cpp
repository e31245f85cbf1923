#include "automation/NewLabelFlow.h"

#include "document/CTessarynDoc.h"
#include "document/LabelFileName.h"
#include "objects/JsonRules.h"
#include "objects/LabelSettingsRecord.h"
#include "platform/FileHelpers.h"
#include "platform/Folders.h"
#include "platform/Translator.h"
#include "platform/UiHost.h"

#include <algorithm>

namespace tessaryn {

NewLabelFlow::NewLabelFlow(CTessarynDoc& document, GroupOpener openGroup)
    : m_document(document)
    , m_openGroup(std::move(openGroup))
{
}

std::optional<NewLabelFlow::Request> NewLabelFlow::readAnswer(const QString& answer, const LabelSettings& current)
{
    const std::optional<Json::Value> json = JsonRules::parse(answer.toStdString());
    if (!json || !json->isObject())
        return std::nullopt;
    const Json::Value& page = *json;
    JsonRules rules;
    Request request;
    request.label = current;
    request.copies = rules.toInt(page["copycount"]);
    request.folder = rules.toText(page["newpath"]);
    LabelSettings& label = request.label;
    for (const LabelSettingsKey& row : LabelSettingsRecord::keys()) {
        if (row.onNewLabelPage)
            LabelSettingsRecord::readAsSent(row, page[row.key], label, rules);
    }

    // The page sends each side in dots, or in millimetres with its unit;
    // a turned label holds them the other way round. Worked out in 64 bits
    // so that no size asked for can wrap round.
    const qint64 width = qint64(rules.toInt(page["width"])) * 100;
    const qint64 height = qint64(rules.toInt(page["height"])) * 100;
    qint64 across = label.direction != 0 ? height : width;
    qint64 along = label.direction != 0 ? width : height;
    label.applyDefaultMargins();
    if (rules.toText(page["width_unit"]) == QStringLiteral("mm"))
        across *= label.dpi;
    if (rules.toText(page["height_unit"]) == QStringLiteral("mm"))
        along *= label.dpi;
    if (rules.failed())
        return std::nullopt;
    const qint64 maxSide = std::min(qint64(LabelSettings::kMaxSideDots), qint64(kMaxSideMm) * label.dpi) * 100;
    if (across < 0 || across > maxSide || along < 0 || along > maxSide)
        return std::nullopt;
    // No count (0) is one label, as pages without the field send it.
    if (request.copies < 0 || request.copies > kMaxCopies)
        return std::nullopt;
    label.width = int(across);
    label.height = int(along);
    if (!label.withinLimits())
        return std::nullopt;
    return request;
}

bool NewLabelFlow::run()
{
    if (!m_document.dialogsEnabled()) {
        m_document.NewLabel();
        return true;
    }
    const QString answer = UiHost::current().htmlDialog(QStringLiteral("new.htm"), QString(),
                                                        Translate(QStringLiteral("新建")), 562, 460);
    if (answer.isEmpty())
        return false; // cancelled: the previous label stays
    if (answer == QStringLiteral("open")) {
        const QString path = UiHost::current().openFileName(
            Translate(QStringLiteral("打开")), Translate(QStringLiteral("kql文件(*.kql)|*.kql||")));
        if (!path.isEmpty())
            m_document.OpenLabel(path);
        return true;
    }
    const std::optional<Request> request = readAnswer(answer, m_document.labelSettings());
    if (!request) {
        // Still a new label, with the settings a label starts with.
        showMessage(QStringLiteral("新建标签文件配置异常"));
        m_document.NewLabel();
        return true;
    }
    m_document.NewLabel(request->label);
    if (request->copies > 1)
        writeGroup(*request);
    return true;
}

void NewLabelFlow::writeGroup(const Request& request)
{
    if (request.folder.isEmpty()) {
        showMessage(QStringLiteral("新建一组标签时，需要指定保存目录。"));
        return;
    }
    const QString base = NormalizeSeparators(request.folder);
    // Numbered with three digits (001.kql …), or as many as the largest
    // number needs, so every copy asked for gets a file of its own and the
    // files sort in order.
    const int digits = std::max(3, int(QString::number(request.copies).size()));
    const auto name = [&](int i) {
        return LabelFileName::withExtension(base + QLatin1Char('/')
                                            + QStringLiteral("%1").arg(i, digits, 10, QLatin1Char('0')));
    };
    const QString first = name(1);
    if (!m_document.SaveLabel(first, true, -1))
        return;
    for (int i = 2; i <= request.copies; ++i)
        CopyFileBytes(first, name(i));
    if (m_openGroup)
        m_openGroup(base);
}

} // namespace tessaryn
