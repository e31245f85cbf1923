/*
 * Builds the two JSON texts the print settings page shows before a job starts: a job estimate and
 * the label check. Both return styledJson text. The estimate runs with a quiet UI host, so nothing
 * appears on screen.
 */
#include "preflight/SettingsPageReport.h"

#include "document/CTessarynDoc.h"
#include "objects/StyledJson.h"
#include "preflight/PreflightCheck.h"
#include "preflight/PreflightReportFormat.h"
#include "preflight/QuietUiHost.h"
#include "print/DocumentPrintSource.h"
#include "print/system/JobEstimateReport.h"

namespace tessaryn {

QString SettingsPageReport::estimate(CTessarynDoc& document, const QString& settingsText)
{
    // The settings step as the job runs it, without its messages.
    DocumentPrintSource source(document);
    QuietUiHost quiet;
    // While `scoped` lives, the quiet host is the current one. It is declared after `quiet`, so it
    // is destroyed first and never points at a dead host.
    const ScopedUiHost scoped(&quiet);
    return JobEstimateReport::json(source, settingsText);
}

QString SettingsPageReport::check(CTessarynDoc& document, const QString& settingsText)
{
    const PreflightReport report = PreflightCheck::run(document, settingsText);
    Json::Value json;
    if (report.checked) {
        // A thumbnail is drawn only when there are findings. It is the image of label index 0.
        const QImage first =
            report.findings.empty() ? QImage() : PreflightCheck::labelImage(document, settingsText, 0);
        json = PreflightReportFormat::toJsonWithThumbnails(report, first);
    } else {
        json["error"] = report.error.toStdString();
    }
    return styledJson(json);
}

} // namespace tessaryn
