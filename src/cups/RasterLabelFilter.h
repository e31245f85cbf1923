#pragma once

#include "cups/QueueOptions.h"

#include <cstdio>

namespace tessaryn {

class CupsStatus;

// The queue's filter for documents: CUPS renders any document (PDF, PNG,
// text...) into its raster format at the printer's 8 dots per mm; this turns
// each raster page into one label for the backend. The page's width runs
// along the tape and its height across it, so a 40 × 12 mm label is a 40 mm
// wide, 12 mm high page, the way it reads on the tape.
class RasterLabelFilter {
public:
    explicit RasterLabelFilter(CupsStatus& status) : m_status(status) {}

    // Reads raster pages from `inputFd` and writes labels to `out`. 0 when
    // every page went through, 1 on damaged or unusable input.
    int run(int inputFd, std::FILE* out, const QueueOptions& options);

private:
    CupsStatus& m_status;
};

} // namespace tessaryn
