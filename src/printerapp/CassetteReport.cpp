#include "printerapp/CassetteReport.h"

#include "print/PrinterLimits.h"

namespace tessaryn {

CassetteReport CassetteReport::from(const CassetteInfo& info, bool connected, int dotsPerMm)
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
    // Under a metre the tape left is told in millimetres: "0.0 m" would
    // hide the last labels' worth.
    report.supplyDescription =
        millimetres < kLowTapeMm
            ? QStringLiteral("%1 mm tape, %2 mm left").arg(info.width).arg(millimetres)
            : QStringLiteral("%1 mm tape, %2 m left").arg(info.width).arg(double(millimetres) / 1000.0, 0, 'f', 1);
    report.mediaLow = report.tapeLeftDots > 0 && millimetres < kLowTapeMm;
    if (report.tapeLeftDots <= 0) {
        report.mediaEmpty = true;
        report.mediaNeeded = true;
        report.supplyLevel = 0;
    } else {
        report.supplyLevel = -3;
    }
    return report;
}

} // namespace tessaryn
