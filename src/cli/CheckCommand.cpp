#include "cli/CheckCommand.h"

#include "cli/CliLabel.h"
#include "cli/CliOutput.h"
#include "document/CTessarynDoc.h"
#include "preflight/PreflightCheck.h"
#include "preflight/PreflightReportFormat.h"

#include <cstdio>

namespace tessaryn {

namespace {

const char* const kUsage = "usage: tessaryn-cli check LABEL [--settings JSON] [--json]";

struct CheckArguments {
    QString label;
    QString settings;
    bool json = false;
};

std::optional<CheckArguments> parseArguments(const QStringList& args, QString& why)
{
    CheckArguments parsed;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--settings")) {
            if (i + 1 >= args.size()) {
                why = QStringLiteral("--settings needs a JSON text");
                return std::nullopt;
            }
            parsed.settings = args[++i];
        } else if (a == QLatin1String("--json")) {
            parsed.json = true;
        } else if (a.startsWith(QLatin1String("--"))) {
            why = QStringLiteral("unknown option ") + a;
            return std::nullopt;
        } else if (parsed.label.isEmpty()) {
            parsed.label = a;
        } else {
            why = QStringLiteral("more than one label given");
            return std::nullopt;
        }
    }
    if (parsed.label.isEmpty()) {
        why = QStringLiteral("no label given");
        return std::nullopt;
    }
    return parsed;
}

} // namespace

int runCheckCommand(const QStringList& args)
{
    QString why;
    const std::optional<CheckArguments> parsed = parseArguments(args, why);
    if (!parsed) {
        printUsageError(why + QLatin1Char('\n') + QString::fromLatin1(kUsage));
        return kExitUsage;
    }
    CTessarynDoc document;
    if (!openLabelArgument(document, parsed->label))
        return kExitFailed;
    const PreflightReport report = PreflightCheck::run(document, parsed->settings);
    if (!report.checked) {
        printError(report.error);
        return kExitFailed;
    }
    if (parsed->json) {
        printJson(PreflightReportFormat::toJson(report));
    } else {
        const QByteArray text = PreflightReportFormat::toText(report).toUtf8();
        std::fwrite(text.constData(), 1, std::size_t(text.size()), stdout);
    }
    return report.clean() ? kExitOk : kExitFailed;
}

} // namespace tessaryn
