#pragma once

#include "print/PrintLabelSettings.h"

#include <QImage>

namespace tessaryn {

// The three short marks that show where to cut between labels printed on one
// strip. Positions are computed in logical units (hundredths of a dot) and
// drawn on a one-pixel-per-dot bitmap.
class CutMarks {
public:
    // Serial printer: marks on the label's first print line. `padding` is the
    // extra cross-tape space in dots that narrow tapes get.
    static void drawSerial(QImage& bitmap, const PrintLabelSettings& label, int padding);
    // System printer: marks on the label's last line inside the margins.
    static void drawSystem(QImage& bitmap, const PrintLabelSettings& label);

private:
    static void drawMark(QImage& bitmap, int x1, int y1, int x2, int y2);
};

} // namespace tessaryn
