#include "print/BatchPrint.h"

#include "document/CTessarynDoc.h"
#include "objects/JsonRules.h"
#include "platform/Translator.h"
#include "platform/UiHost.h"
#include "print/PrintJobState.h"

#include <QEventLoop>
#include <QTimer>
#include <json/reader.h>
#include <memory>

namespace tessaryn {

namespace {

constexpr int kWaitStepMs = 100;

std::optional<Json::Value> parse(const QString& text)
{
    return JsonRules::parse(text.toStdString());
}

void waitInEventLoop(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

QString BatchPrint::jobSettings(int copies, bool autoCut, bool hflip)
{
    return QStringLiteral("{\"copycount\":%1,\"AutoCut\":%2,\"HFlip\":%3,\"PrintDesignMode\":true,\"onlySelectedData\":false}")
        .arg(copies)
        .arg(autoCut ? QStringLiteral("true") : QStringLiteral("false"))
        .arg(hflip ? QStringLiteral("true") : QStringLiteral("false"));
}

int BatchPrint::run(CTessarynDoc& document, PrintJobState& state, const QString& config, const StartJob& start,
                    const Wait& wait)
{
    const std::optional<Json::Value> list = parse(config);
    if (!list || !list->isArray() || list->empty()) {
        showMessage(QStringLiteral("要打印的标签文件列表不正确"));
        return 0;
    }
    const QString chosen = UiHost::current().htmlDialog(QStringLiteral("printMoreSet.htm"), QString(),
                                                        Translate(QStringLiteral("打印设置")), 400, 300);
    if (chosen.isEmpty())
        return 0;
    const std::optional<Json::Value> settings = parse(chosen);
    if (!settings || !settings->isObject())
        return 0;
    JsonRules rules;
    const bool hflip = rules.toBool((*settings)["HFlip"]);
    const bool autoCut = rules.toBool((*settings)["AutoCut"]);
    const Wait pause = wait ? wait : Wait(waitInEventLoop);

    const int count = int(list->size());
    state.labelCount = count;
    state.batchContinue = true;
    int started = 0;
    for (int i = 0; i < count; ++i) {
        while (state.isPrinting) {
            if (state.cancelRequested)
                return started;
            pause(kWaitStepMs);
        }
        if (state.cancelRequested || !state.batchContinue)
            break;
        const Json::Value& entry = (*list)[Json::ArrayIndex(i)];
        const QString name = entry.isObject() ? rules.toText(entry["name"]) : QString();
        const int copies = entry.isObject() ? rules.toInt(entry["copy"]) : 0;
        state.currentLabelIndex = i + 1;
        // A file that does not open would print the label before it again.
        if (name.isEmpty() || !document.OpenLabel(name))
            break;
        document.RefreshViews(true);
        if (!start(jobSettings(copies, autoCut, hflip), i == count - 1))
            break;
        ++started;
    }
    return started;
}

} // namespace tessaryn
