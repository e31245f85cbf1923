/*
 * Turns --settings JSON and the --copies, --auto-cut and --mirror switches into one settings JSON
 * string. apply parses the given JSON strictly, lays the switches over it and writes the result
 * back as the settings value, so code that runs after it reads only --settings. check validates a
 * JSON string without changing anything. Both report a refusal through refusalText in the command
 * line's words.
 */
#include "cli/PrintSettingsArgument.h"

#include "cli/CliText.h"
#include "document/PrintJobSettings.h"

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
    // The negated range test also rejects NaN, and floor rejects fractions: 2.5 gives 0, while 3.0
    // gives 3.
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

namespace {

// The reason a refused --settings is given, in the command line's words.
QString refusalText(const PrintJobSettings::Refusal& refusal)
{
    // The parts are the program's texts, the detail the key or the parser's.
    const QString text = refusal.message(QString());
    // Removes as many trailing characters as the detail has, leaving the program's own wording to
    // translate; the detail is added back untranslated.
    const QString prefix = text.left(text.size() - refusal.detail.size());
    return (refusal.kind == PrintJobSettings::Refusal::Kind::NotAnObject ? cliText("--settings 需要一个 JSON 对象：")
                                                                         : cliText(prefix))
           + refusal.detail;
}

} // namespace

QString PrintSettingsArgument::check(const QString& json)
{
    PrintJobSettings::Refusal refusal;
    return PrintJobSettings::parseStrict(json, &refusal) ? QString() : refusalText(refusal);
}

QString PrintSettingsArgument::apply(CliArguments& args)
{
    const bool copies = args.isSet(kCopies);
    const bool autoCut = args.isSet(kAutoCut);
    const bool mirror = args.isSet(kMirror);
    // With none of the four options given, the function returns empty and leaves args untouched.
    if (!args.isSet(kSettings) && !copies && !autoCut && !mirror)
        return {};

    // Without --settings, the switches build on default settings.
    PrintJobSettings settings;
    if (args.isSet(kSettings)) {
        PrintJobSettings::Refusal refusal;
        const std::optional<PrintJobSettings> given = PrintJobSettings::parseStrict(args.value(kSettings), &refusal);
        if (!given)
            return refusalText(refusal);
        settings = *given;
    }
    if (copies) {
        bool ok = false;
        const int count = args.value(kCopies).toInt(&ok);
        // toInt already refuses text that is not a whole number; copyCount adds the range check,
        // so 0 is refused here.
        if (!ok || copyCount(count) == 0)
            return cliText("--copies 需要 1 到 32767 之间的整数");
        // The switch overrides any copycount given in the JSON.
        settings.set(kCopyCount, count);
    }
    if (autoCut)
        settings.set(QStringLiteral("AutoCut"), true);
    if (mirror)
        settings.set(QStringLiteral("HFlip"), true);
    // Writing straight into m_values makes --settings hold the merged JSON for every later reader.
    args.m_values.insert(kSettings, settings.toJson());
    return {};
}

} // namespace tessaryn
