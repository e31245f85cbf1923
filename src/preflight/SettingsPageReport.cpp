#include "preflight/SettingsPageReport.h"

#include "document/CTessarynDoc.h"
#include "objects/StyledJson.h"
#include "preflight/PreflightCheck.h"
#include "preflight/PreflightReportFormat.h"
#include "preflight/QuietUiHost.h"
#include "print/DocumentPrintSource.h"
#include "print/JobEstimate.h"
#include "print/PrintJobState.h"
#include "print/PrintSettingsStep.h"
#include "print/system/SystemJobEstimate.h"

namespace tessaryn {

QString SettingsPageReport::estimate(CTessarynDoc& document, const QString& settingsText)
{
    // The settings step as the job runs it, without its messages.
    DocumentPrintSource source(document);
    PrintJobState state;
    JobEstimate estimate;
    QuietUiHost quiet;
    const ScopedUiHost scoped(&quiet);
    if (!PrintSettingsStep::run(source, state, 0, settingsText, false))
        return QString();
    // A system printer's driver decides how long it takes: only what the
    // job is made of is known.
    if (!source.labelSettings().isSerialPrinter())
        return SystemJobEstimate::compute(source.labelSettings(), state).toJson();
    if (!JobEstimate::compute(source, state, PrintTimings::fromConfig(), estimate))
        return QString();
    return estimate.toJson();
}

QString SettingsPageReport::check(CTessarynDoc& document, const QString& settingsText)
{
    const PreflightReport report = PreflightCheck::run(document, settingsText);
    Json::Value json;
    if (report.checked) {
        const QImage first =
            report.findings.empty() ? QImage() : PreflightCheck::labelImage(document, settingsText, 0);
        json = PreflightReportFormat::toJsonWithThumbnails(report, first);
    } else {
        json["error"] = report.error.toStdString();
    }
    return styledJson(json);
}

} // namespace tessaryn
