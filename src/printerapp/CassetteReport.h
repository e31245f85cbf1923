#pragma once

#include "print/PrinterProtocol.h"

#include <QString>

namespace tessaryn {

// What the printer's answer to the cassette query means for the printer's
// IPP state: the media that is ready, the tape as a supply, and the state
// reasons. Kept free of the printing framework so it can be checked as a
// table.
struct CassetteReport {
    // Less tape than this left is low.
    static constexpr int kLowTapeMm = 1000;

    bool offline = false;     // nothing answered
    bool mediaLow = false;    // some tape left, under kLowTapeMm
    bool mediaEmpty = false;  // no cassette, or no tape left on it
    bool mediaNeeded = false; // a cassette must be fitted or changed
    int widthMm = 0;          // the fitted cassette's width; 0 when none
    qint64 tapeLeftDots = 0;
    // The tape as printer-supply: its name, tape-12mm (the same for the
    // whole life of the cassette, so clients can follow it), and its level,
    // 0-100 (-1 when no cassette is in).
    QString supplyDescription;
    int supplyLevel = -1;

    // The supply's name for a cassette `widthMm` wide.
    static QString supplyName(int widthMm);

    // `connected`: the port opened and the printer took the query.
    // `mostSeenDots`: the most tape this cassette has been seen with. The
    // printer does not say how much a full cassette holds, so the level is
    // what is left of that (100 for a cassette seen for the first time).
    static CassetteReport from(const CassetteInfo& info, bool connected, int dotsPerMm, qint64 mostSeenDots = 0);
};

} // namespace tessaryn
