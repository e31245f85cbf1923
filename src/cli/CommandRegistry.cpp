// The commands of tessaryn-cli.
//
// Adding a command takes two small edits:
//   1. Write src/cli/FooCommand.h/.cpp with one function
//          CliCommand fooCommand();
//      returning {name, summary, positional value names, options, usage
//      notes, run function}. The parser (CliParser) checks the words against
//      it, answers --help and reports usage errors; the run function gets
//      the parsed CliArguments and returns kExitOk, kExitFailed or
//      kExitUsage. Texts are Chinese; add their English to CliText.cpp.
//   2. Add fooCommand() to the list below, and FooCommand.cpp to
//      tessaryn_cli_commands in src/cli/CMakeLists.txt.

#include "cli/CommandRegistry.h"

#include "cli/CliOutput.h"
#include "cli/CliParser.h"
#include "cli/CliText.h"
#include "cli/CliUiHost.h"
#include "cli/GroupCommand.h"
#include "cli/ImportCommand.h"
#include "cli/InfoCommand.h"
#include "cli/JournalCommand.h"
#include "cli/PrintCommand.h"
#include "cli/RasterCommand.h"
#include "cli/RenderCommand.h"
#include "cli/ValuesCommand.h"

#ifdef TESSARYN_CLI_HAS_BARCODE
#include "cli/BarcodeCommand.h"
#endif
#ifdef TESSARYN_CLI_HAS_CHECK
#include "cli/CheckCommand.h"
#endif

namespace tessaryn {

const std::vector<CliCommand>& cliCommands()
{
    static const std::vector<CliCommand> commands = {
        infoCommand(),
        valuesCommand(),
        renderCommand(),
#ifdef TESSARYN_CLI_HAS_BARCODE
        barcodeCommand(),
#endif
        rasterCommand(),
        printCommand(),
        journalCommand(),
        groupCommand(),
        importCommand(),
#ifdef TESSARYN_CLI_HAS_CHECK
        checkCommand(),
#endif
    };
    return commands;
}

namespace {

const CliCommand* findCommand(const QString& name)
{
    for (const CliCommand& command : cliCommands()) {
        if (command.name == name)
            return &command;
    }
    return nullptr;
}

QString mainUsage()
{
    QString text = cliText("用法：") + QStringLiteral("tessaryn-cli COMMAND ...\n\n") + cliText("命令：")
                   + QLatin1Char('\n');
    for (const CliCommand& command : cliCommands())
        text += QStringLiteral("  ") + CliParser::synopsis(command).mid(13) + QStringLiteral("\n      ")
                + cliText(command.summary) + QLatin1Char('\n');
    text += QLatin1Char('\n') + cliText("所有命令都接受：") + QLatin1Char('\n') + CliParser::commonOptions();
    text += QLatin1Char('\n') + cliText("记录号从 0 开始；--zoom 是百分比（100 为一个像素对应一个打印点）。") + QLatin1Char('\n');
    for (const char* note : printSettingsNotes())
        text += cliText(note) + QLatin1Char('\n');
#ifdef TESSARYN_CLI_HAS_BARCODE
    text += cliText("条码类型：CODE128 CODE128A CODE128B CODE128C CODE39 EAN13 EAN8 PDF417 QR") + QLatin1Char('\n');
#endif
    text += QLatin1Char('\n') + cliText("“tessaryn-cli 命令 --help”显示该命令的用法。") + QLatin1Char('\n');
    text += cliText("退出码：0 成功，1 操作失败（原因写在标准错误），2 用法错误。") + QLatin1Char('\n');
#ifdef TESSARYN_CLI_HAS_CHECK
    text += cliText("check 另有自己的退出码（见 check --help）。") + QLatin1Char('\n');
#endif
    return text;
}

} // namespace

int runCli(const QStringList& words)
{
    if (words.isEmpty()) {
        printError(mainUsage().trimmed());
        return kExitUsage;
    }
    const QString& first = words.first();
    if (first == QLatin1String("--help") || first == QLatin1String("-h") || first == QLatin1String("help")) {
        const CliCommand* command = words.size() > 1 ? findCommand(words[1]) : nullptr;
        printOut(command ? CliParser::usage(*command) : mainUsage());
        return kExitOk;
    }
    const CliCommand* command = findCommand(first);
    if (!command) {
        printError(cliText("未知命令：") + first);
        printError(mainUsage().trimmed());
        return kExitUsage;
    }
    const QStringList rest = words.mid(1);
    CliUiHost host(rest.contains(QStringLiteral("--yes")));
    UiHost::install(&host);
    int result = CliParser::run(*command, rest);
    UiHost::install(nullptr);
    if (result == kExitOk && host.failureShown())
        result = kExitFailed;
    return result;
}

} // namespace tessaryn
