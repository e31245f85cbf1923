// tessaryn-system-print LABEL [--settings JSON] [--printer QUEUE] [--yes]:
// prints a label on the system printer its printer type names, or on the
// queue given. tessaryn-cli print runs it for
// such labels: system printing needs the widget library, which tessaryn-cli
// itself never loads.

#include "cli/CliLabel.h"
#include "cli/CliOutput.h"
#include "cli/CliParser.h"
#include "cli/CliText.h"
#include "cli/CliUiHost.h"
#include "cli/RasterCommand.h"
#include "document/CTessarynDoc.h"
#include "objects/FontSubstitutions.h"
#include "platform/RuntimeFolder.h"
#include "platform/Settings.h"
#include "print/DocumentPrintSource.h"
#include "print/PrintJobState.h"
#include "print/system/SystemPrinterOutput.h"

#include <QApplication>
#include <cstdio>
#include <cstring>

using namespace tessaryn;

namespace {

// The settings come from jobSettings, and --printer's value goes to the output before print(); the
// queue, the label count and the job id in the success line are read back from the output
// afterwards.
int run(const CliArguments& args)
{
    CTessarynDoc document;
    if (!openLabelArgument(document, args.positional[0]))
        return kExitFailed;
    DocumentPrintSource source(document);
    PrintJobState state;
    SystemPrinterOutput output(source, state);
    output.setQueue(args.value(QStringLiteral("printer")));
    if (!output.print(jobSettings(document, args)))
        return kExitFailed;
    printOut(cliText("已在系统打印机 %1 上打印 %2 个标签（任务 %3）",
                     {output.queue(), QString::number(output.labelsPrinted()), QString::number(output.jobId())})
             + QLatin1Char('\n'));
    return kExitOk;
}

} // namespace

int main(int argc, char** argv)
{
    // --version is answered before the application object, the runtime folder or the platform
    // plugin is set up, so it works on a machine with no display.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("tessaryn-system-print %s\n", TESSARYN_VERSION);
        return 0;
    }
    // The offscreen platform is set only when the caller set none, so an explicit QT_QPA_PLATFORM
    // is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    EnsureRuntimeFolder();
    // QApplication rather than QGuiApplication, because system printing needs the widget library.
    QApplication app(argc, argv);
    SetCachedLanguage(StartupLanguage());
    installFontSubstitutions();
    const CliCommand command{QStringLiteral("print"),
                             "打印标签：RM6420 走串口，其他打印机类型走同名的系统打印机",
                             {"标签"},
                             {{QStringLiteral("settings"), "JSON", "打印设置（JSON），默认 {\"copycount\":1}；没有数据记录的标签按设计打印"},
                              {QStringLiteral("printer"), "队列", "在这个系统打印队列上打印，不管标签的打印机类型"}},
                             printSettingsNotes(),
                             run};
    // The word list comes from QCoreApplication after Qt has taken out its own options; mid(1)
    // drops the program name.
    const QStringList words = QCoreApplication::arguments().mid(1);
    // --yes is looked for in the raw words because the host must exist before the parser runs. It
    // stays installed only while CliParser::run runs and is removed before exit.
    CliUiHost host(words.contains(QStringLiteral("--yes")));
    UiHost::install(&host);
    int result = CliParser::run(command, words);
    UiHost::install(nullptr);
    // A failure the host showed turns a run that returned success into a failed exit.
    if (result == kExitOk && host.failureShown())
        result = kExitFailed;
    return result;
}
