#include "cli/PrintSettingsArgument.h"

#include "cli/CliText.h"
#include "document/PrintJobSettings.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

namespace tessaryn {

namespace {

const QString kSettings = QStringLiteral("settings");
const QString kCopies = QStringLiteral("copies");
const QString kAutoCut = QStringLiteral("auto-cut");
const QString kMirror = QStringLiteral("mirror");
const QString kCopyCount = QStringLiteral("copycount");

// A whole number of copies the job can carry, or 0.
int copyCount(double value)
{
    constexpr int most = PrintJobSettings::kMaxCopies;
    if (!(value >= 1 && value <= most) || std::floor(value) != value)
        return 0;
    return int(value);
}

} // namespace

QList<CliOption> PrintSettingsArgument::switches()
{
    return {{kCopies, "数字", "份数（覆盖 JSON 中的 copycount）"},
            {kAutoCut, nullptr, "每个标签后自动切纸（AutoCut）"},
            {kMirror, nullptr, "水平翻转打印（HFlip）"}};
}

QString PrintSettingsArgument::check(const QString& json)
{
    const PrintJobSettings::Refusal refusal = PrintJobSettings::strictCheck(json);
    if (!refusal)
        return {};
    // The parts are the program's texts, the detail the key or the parser's.
    const QString text = refusal.message(QString());
    const QString prefix = text.left(text.size() - refusal.detail.size());
    return (refusal.kind == PrintJobSettings::Refusal::Kind::NotAnObject ? cliText("--settings 需要一个 JSON 对象：")
                                                                         : cliText(prefix))
           + refusal.detail;
}

QString PrintSettingsArgument::apply(CliArguments& args)
{
    const bool copies = args.isSet(kCopies);
    const bool autoCut = args.isSet(kAutoCut);
    const bool mirror = args.isSet(kMirror);
    if (!args.isSet(kSettings) && !copies && !autoCut && !mirror)
        return {};

    QJsonObject object;
    if (args.isSet(kSettings)) {
        const QString json = args.value(kSettings);
        if (const QString why = check(json); !why.isEmpty())
            return why;
        object = QJsonDocument::fromJson(json.toUtf8()).object();
    }
    if (copies) {
        bool ok = false;
        const int count = args.value(kCopies).toInt(&ok);
        if (!ok || copyCount(count) == 0)
            return cliText("--copies 需要 1 到 32767 之间的整数");
        object.insert(kCopyCount, count);
    }
    if (autoCut)
        object.insert(QStringLiteral("AutoCut"), true);
    if (mirror)
        object.insert(QStringLiteral("HFlip"), true);
    args.m_values.insert(kSettings, QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)));
    return {};
}

} // namespace tessaryn
