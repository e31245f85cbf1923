#include "printerapp/CassetteReport.h"

#include "print/PrinterLimits.h"

#include <algorithm>

namespace tessaryn {

QString CassetteReport::supplyName(int widthMm)
{
    return QStringLiteral("tape-%1mm").arg(widthMm);
}

CassetteReport CassetteReport::from(const CassetteInfo& info, bool connected, int dotsPerMm, qint64 mostSeenDots)
{
    CassetteReport report;
    // Width 0 is a printer that said nothing about its cassette: as good as
    // one that is not there.
    if (!connected || info.width == 0) {
        report.offline = true;
        return report;
    }
    if (info.width < 0 || info.width > PrinterLimits::kWidestCassetteMm) {
        // -2 no cassette, -1 one the printer does not accept.
        report.mediaEmpty = info.width == -2;
        report.mediaNeeded = true;
        return report;
    }
    report.widthMm = info.width;
    report.tapeLeftDots = std::max(0, info.length);
    const qint64 millimetres = report.tapeLeftDots / std::max(dotsPerMm, 1);
    report.supplyDescription = supplyName(info.width);
    report.mediaLow = report.tapeLeftDots > 0 && millimetres < kLowTapeMm;
    if (report.tapeLeftDots <= 0) {
        report.mediaEmpty = true;
        report.mediaNeeded = true;
        report.supplyLevel = 0;
    } else {
        // Some tape left is never shown as none: at least 1 %.
        const qint64 full = std::max<qint64>(mostSeenDots, report.tapeLeftDots);
        report.supplyLevel = int(std::clamp<qint64>((report.tapeLeftDots * 100 + full - 1) / full, 1, 100));
    }
    return report;
}

} // namespace tessaryn
