#pragma once

#include "document/PrintJobSettings.h"

#include <QString>

namespace tessaryn {

class PrintJobState;
class PrintLabelSource;

// Turns a settings text (or the settings page's answer when the text is
// empty) into the job state both printing paths start from.
class PrintSettingsStep {
public:
    // `used` receives the settings text the job runs with (the page's
    // answer when the text was empty).
    static bool run(PrintLabelSource& source, PrintJobState& state, int cassetteLength,
                    const QString& settingsText, bool preview, QString* used = nullptr);
};

} // namespace tessaryn
