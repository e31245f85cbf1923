#include "cli/CliOutput.h"
#include "cli/CliUiHost.h"
#include "cli/GroupCommand.h"
#include "cli/InfoCommand.h"
#include "cli/JobCommands.h"
#include "cli/RenderCommand.h"
#include "cli/ValuesCommand.h"
#include "objects/FontSubstitutions.h"

#include <QGuiApplication>
#include <QStringList>
#include <functional>
#include <map>

#ifdef TESSARYN_CLI_HAS_BARCODE
#include "cli/BarcodeCommand.h"
#endif
#ifdef TESSARYN_CLI_HAS_CHECK
#include "cli/CheckCommand.h"
#endif

using namespace tessaryn;

namespace {

const char* const kUsage =
    "usage: tessaryn-cli COMMAND ...\n"
    "  info LABEL\n"
    "  values LABEL [--record N] [--design]\n"
    "  render LABEL --out PNG [--record N] [--design] [--zoom Z]\n"
    "  raster LABEL --out FILE [--settings JSON]\n"
    "  print LABEL [--settings JSON] [--port DEV] [--yes]\n"
    "  group LABEL [--settings JSON]\n"
#ifdef TESSARYN_CLI_HAS_CHECK
    "  check LABEL [--settings JSON] [--json]\n"
#endif
#ifdef TESSARYN_CLI_HAS_BARCODE
    "  barcode TYPE DATA --out PNG [--module N] [--ratio A]\n"
#endif
    ;

} // namespace

int main(int argc, char** argv)
{
    // Drawing needs fonts and images but never a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty()) {
        printUsageError(QString::fromLatin1(kUsage));
        return kExitUsage;
    }
    const QString command = args.takeFirst();
    CliUiHost host(args.contains(QStringLiteral("--yes")));
    UiHost::install(&host);
    installFontSubstitutions();

    const std::map<QString, std::function<int(const QStringList&)>> commands = {
        {QStringLiteral("info"), runInfoCommand},
        {QStringLiteral("values"), runValuesCommand},
        {QStringLiteral("render"), runRenderCommand},
        {QStringLiteral("group"), runGroupCommand},
        {QStringLiteral("raster"), runRasterCli},
        {QStringLiteral("print"), runPrintCli},
#ifdef TESSARYN_CLI_HAS_BARCODE
        {QStringLiteral("barcode"), runBarcodeCommand},
#endif
#ifdef TESSARYN_CLI_HAS_CHECK
        {QStringLiteral("check"), runCheckCommand},
#endif
    };
    const auto found = commands.find(command);
    if (found == commands.end()) {
        printUsageError(QString::fromLatin1(kUsage));
        return kExitUsage;
    }
    const int result = found->second(args);
    UiHost::install(nullptr);
    return result;
}
