#pragma once

#include "print/system/SystemQueue.h"

#include <QString>

namespace tessaryn {

// The page a label goes to a queue on: a size the queue takes, and whether
// the label is turned a quarter to lie on it the way the queue's media runs.
struct SystemPageChoice {
    // The PageSize choice ("Custom.12x40mm" for a made-up size).
    QString sizeName;
    double widthMm = 0;
    double lengthMm = 0;
    // The label lies on the page turned a quarter clockwise.
    bool turned = false;
    // The queue has no size of the label's: the label lies on the nearest
    // size the queue has.
    bool fallback = false;

    // Sizes within this of each other are the same size: PPDs give sizes
    // in whole points (0.35 mm).
    static constexpr double kToleranceMm = 0.6;

    // The page for a label `widthMm` × `heightMm` as designed: a size the
    // queue lists in either orientation; else, when the queue lists the
    // label's size across its feed (a tape or a roll), that width in the
    // label's length; else a custom size in the orientation the queue's
    // sizes run; else the nearest size the queue lists.
    static SystemPageChoice choose(const SystemQueue& queue, double widthMm, double heightMm);
};

} // namespace tessaryn
