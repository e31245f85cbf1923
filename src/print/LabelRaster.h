#pragma once

#include "print/RasterBlock.h"

#include <QString>
#include <vector>

namespace tessaryn {

// One rendered label, ready to send. The trailer holds the label's first line
// alone; it closes the last label of a job printed without auto cut.
struct LabelRaster {
    std::vector<RasterBlock> bodyBlocks;
    std::vector<RasterBlock> trailerBlocks;
    int labelIndex = 0;
    QString values; // what the label shows, for the print journal
};

} // namespace tessaryn
