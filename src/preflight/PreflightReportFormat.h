#pragma once

#include "preflight/PreflightReport.h"

#include <QImage>
#include <QString>
#include <json/value.h>

namespace tessaryn {

// A check's findings as people and pages read them: one line per finding,
// or JSON with every field of each finding.
class PreflightReportFormat {
public:
    // {"labels":N,"records":R,"copies":C,"clean":bool,"findings":[{"label":..,
    // "copy":..,"record":..,"object":index,"objectId":guid,"objectKind":shape,
    // "finding":"barcodeUnreadable","message":..,"rect":{"x","y","width","height"}}]}
    // Records count from 1 here, as the user numbers them; 0 means every label.
    static Json::Value toJson(const PreflightReport& report);
    // The same for scripts and the command line, where everything counts
    // from 0 (as --record does): label, copy and record, -1 where a finding
    // holds for every label, copy or record.
    static Json::Value toJsonFromZero(const PreflightReport& report);
    // The same with a "thumbnail" image address on each finding whose label
    // image the report kept, the finding framed in it. Findings for every
    // label are shown on `firstLabel` (PreflightCheck::labelImage of record
    // 0); a null image leaves them without.
    static Json::Value toJsonWithThumbnails(const PreflightReport& report, const QImage& firstLabel, int scale = 2);

    // "标签 3（记录 3）对象 2（条码）：message"; job-wide findings read "所有标签".
    static QString describe(const PreflightFinding& finding);
    static QString toText(const PreflightReport& report);

    // An image as a "data:image/png;base64,..." address, for showing a
    // thumbnail in a page.
    static QString pngDataUrl(const QImage& image);
};

} // namespace tessaryn
