/*
 * Runs the check command. It opens the label, builds the job's print settings the way printing
 * would, runs PreflightCheck over them and prints the findings as text or JSON. The exit status
 * separates three answers: 0 when nothing was found, 1 when something was, and kExitCheckNotRun
 * when the label could not be opened or the check did not run.
 */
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
        return kExitCheckNotRun;
    const PreflightReport report = PreflightCheck::run(document, jobSettings(document, args));
    // An unchecked report carries an error from shared code; cliShownText translates it as a whole
    // or by its known prefix.
    if (!report.checked) {
        printError(cliShownText(report.error));
        return kExitCheckNotRun;
    }
    if (args.isSet(QStringLiteral("json")))
        printJson(PreflightReportFormat::toJsonFromZero(report));
    else
        printOut(PreflightReportFormat::toText(report));
    return report.clean() ? kExitOk : kExitFailed;
}

} // namespace

CliCommand checkCommand()
{
    QList<const char*> notes = printSettingsNotes();
    notes.append("退出码：0 没有发现问题，1 发现了问题，2 用法错误，3 无法检查（标签打不开或画不出）；标签文件不会被改变。");
    notes.append("JSON 中的 label、copy、record 从 0 开始（-1 表示所有），与 --record 相同。");
    return {QStringLiteral("check"),
            "按打印的样子检查任务的每个标签：条码能否读出、文字是否被截断、数据和图片是否缺失",
            {"标签"},
            {{QStringLiteral("settings"), "JSON", "打印设置（JSON），默认 {\"copycount\":1}；没有数据记录的标签按设计打印"},
             {QStringLiteral("json"), nullptr, "以 JSON 输出发现的问题"}},
            notes,
            run};
}

int runCheckCommand(const QStringList& args)
{
    return CliParser::run(checkCommand(), args);
}

} // namespace tessaryn
