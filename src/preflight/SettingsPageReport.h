#pragma once

#include <QString>

namespace tessaryn {

class CTessarynDoc;

// What the print settings page shows about the job its settings make,
// before the job starts. Neither shows a message or asks: the job itself
// reports what is wrong when it starts.
namespace SettingsPageReport {

// What the job will use (JobEstimate's JSON, or SystemJobEstimate's for a
// system printer); "" when the settings cannot be used.
QString estimate(CTessarynDoc& document, const QString& settingsText);

// The check of the job's labels with thumbnails (PreflightReportFormat's
// JSON), or {"error": why} when the check could not run.
QString check(CTessarynDoc& document, const QString& settingsText);

} // namespace SettingsPageReport

} // namespace tessaryn
