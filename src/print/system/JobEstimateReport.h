#pragma once

#include <QString>

namespace tessaryn {

class PrintLabelSource;

// What a job with these print settings will use, as the settings page and
// the command line show it: the settings step as the job runs it, then the
// serial job's estimate (JobEstimate, from the timings in config.ini) or a
// system printer's (SystemJobEstimate). Messages of the settings step go
// to the installed UI host.
struct JobEstimateReport {
    // The estimate's JSON; empty when the settings are refused or a label
    // cannot be drawn.
    static QString json(PrintLabelSource& source, const QString& settingsText);
};

} // namespace tessaryn
