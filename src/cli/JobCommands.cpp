/*
 * Shares one front part between the raster and print commands: withLabel checks that a label path
 * comes first, opens it into a document, wraps that document as a print source and hands the
 * remaining arguments to the print layer's command.
 */
#include "cli/JobCommands.h"

#include "cli/CliLabel.h"
#include "cli/CliOutput.h"
#include "document/CTessarynDoc.h"
#include "print/DocumentPrintSource.h"
#include "print/PrintCommands.h"


namespace tessaryn {

namespace {

using JobBody = int (*)(PrintLabelSource&, const QStringList&);

int withLabel(const QStringList& args, const char* usage, JobBody body)
{
    // A missing label, or an option where the label should be, is a usage error before any file is
    // opened.
    if (args.isEmpty() || args.first().startsWith(QLatin1String("--"))) {
        printUsageError(QString::fromLatin1(usage));
        return kExitUsage;
    }
    const QString path = args.first();
    CTessarynDoc document;
    if (!openLabelArgument(document, path))
        return kExitFailed;
    DocumentPrintSource source(document);
    // The label path is dropped, so ["a.lbl","--out","x"] reaches the command as ["--out","x"].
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
