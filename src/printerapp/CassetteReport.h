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
    // The tape as printer-supply: its name and level (0-100; -1 none,
    // -3 some left but how much of a full cassette is unknown).
    QString supplyDescription;
    int supplyLevel = -1;

    // `connected`: the port opened and the printer took the query.
    static CassetteReport from(const CassetteInfo& info, bool connected, int dotsPerMm);
};

} // namespace tessaryn
