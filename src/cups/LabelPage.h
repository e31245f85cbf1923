#pragma once

#include "print/RasterEncoder.h"

#include <QImage>

namespace tessaryn {

// One label on its way from a queue filter to the backend: the bitmap exactly
// as the raster encoder takes it (one pixel per dot, cross-tape padding
// already in place) and how to encode it.
struct LabelPage {
    QImage image;
    RasterOptions options;
    // The label's size across the tape in dots, without padding: what must
    // fit the cassette.
    int crossTapeDots = 0;
    // Draw the hand-cut marks when labels share a strip (pages that come from
    // documents; label files draw their own).
    bool wantsCutMarks = false;
};

} // namespace tessaryn
