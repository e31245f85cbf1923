#include "print/system/JobEstimateReport.h"

#include "print/JobEstimate.h"
#include "print/PrintJobState.h"
#include "print/PrintLabelSource.h"
#include "print/PrintSettingsStep.h"
#include "print/PrintTimings.h"
#include "print/system/SystemJobEstimate.h"

namespace tessaryn {

QString JobEstimateReport::json(PrintLabelSource& source, const QString& settingsText)
{
    PrintJobState state;
    if (!PrintSettingsStep::run(source, state, 0, settingsText, false))
        return QString();
    // A system printer's driver decides how long it takes: only what the
    // job is made of is known.
    if (!source.labelSettings().isSerialPrinter())
        return SystemJobEstimate::compute(source.labelSettings(), state).toJson();
    JobEstimate estimate;
    if (!JobEstimate::compute(source, state, PrintTimings::fromConfig(), estimate))
        return QString();
    return estimate.toJson();
}

} // namespace tessaryn
