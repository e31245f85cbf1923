#include "cli/JobCommands.h"

#include "cli/CliOutput.h"
#include "document/CTessarynDoc.h"
#include "print/DocumentPrintSource.h"
#include "print/PrintCommands.h"

#include <QFileInfo>

namespace tessaryn {

namespace {

using JobBody = int (*)(PrintLabelSource&, const QStringList&);

int withLabel(const QStringList& args, const char* usage, JobBody body)
{
    if (args.isEmpty() || args.first().startsWith(QLatin1String("--"))) {
        printUsageError(QString::fromLatin1(usage));
        return kExitUsage;
    }
    const QString path = args.first();
    if (!QFileInfo(path).isFile()) {
        printError(QStringLiteral("文件不存在: ") + path);
        return kExitFailed;
    }
    CTessarynDoc document;
    document.setDialogsEnabled(false);
    if (!document.OpenLabel(path))
        return kExitFailed;
    DocumentPrintSource source(document);
    return body(source, args.mid(1));
}

} // namespace

int runRasterCli(const QStringList& args)
{
    return withLabel(args, "usage: tessaryn-cli raster LABEL --out FILE [--settings JSON]",
                     [](PrintLabelSource& source, const QStringList& rest) { return runRasterCommand(source, rest); });
}

int runPrintCli(const QStringList& args)
{
    return withLabel(args, "usage: tessaryn-cli print LABEL [--settings JSON] [--port DEV] [--yes]",
                     [](PrintLabelSource& source, const QStringList& rest) { return runPrintCommand(source, rest); });
}

} // namespace tessaryn
