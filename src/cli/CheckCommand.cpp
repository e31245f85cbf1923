#include "cli/CheckCommand.h"

#include "cli/CliLabel.h"
#include "cli/CliOutput.h"
#include "cli/CliParser.h"
#include "cli/CliText.h"
#include "cli/RasterCommand.h"
#include "document/CTessarynDoc.h"
#include "preflight/PreflightCheck.h"
#include "preflight/PreflightReportFormat.h"

namespace tessaryn {

namespace {

int run(const CliArguments& args)
{
    CTessarynDoc document;
    if (!openLabelArgument(document, args.positional[0]))
        return kExitFailed;
    const PreflightReport report = PreflightCheck::run(document, args.value(QStringLiteral("settings")));
    if (!report.checked) {
        printError(cliShownText(report.error));
        return kExitFailed;
    }
    if (args.isSet(QStringLiteral("json")))
        printJson(PreflightReportFormat::toJson(report));
    else
        printOut(PreflightReportFormat::toText(report));
    return report.clean() ? kExitOk : kExitFailed;
}

} // namespace

CliCommand checkCommand()
{
    QList<const char*> notes = printSettingsNotes();
    notes.append("发现问题时退出码为 1；标签文件不会被改变。");
    return {QStringLiteral("check"),
            "按打印的样子检查任务的每个标签：条码能否读出、文字是否被截断、数据和图片是否缺失",
            {"标签"},
            {{QStringLiteral("settings"), "JSON", "打印设置（JSON），默认 {\"copycount\":1}"},
             {QStringLiteral("json"), nullptr, "以 JSON 输出发现的问题"}},
            notes,
            run};
}

int runCheckCommand(const QStringList& args)
{
    return CliParser::run(checkCommand(), args);
}

} // namespace tessaryn
