#pragma once

#include "objects/PrintedDot.h"
#include "print/LabelRaster.h"

#include <QImage>
#include <optional>

namespace tessaryn {

struct RasterOptions {
    int direction = 0;
    bool hotThrink = false; // heat-shrink tube marking: every dot followed by a blank one
    bool hflip = false;
    bool autoCut = false;
    int dotsPerMm = 8;
    int blockWidth = 1360;
};

// Turns a label bitmap into the printer's raster commands.
//
// Direction 0 prints bitmap columns left to right, each from the bottom pixel
// up; direction 1 prints rows top to bottom, each left to right. The first
// 13 mm go out as a block of their own when the printer must cut after them
// (auto cut) or when the label needs more than one block anyway: 13 mm is the
// distance from the print head to the cutter.
class RasterEncoder {
public:
    static constexpr int kLeadingMm = 13;
    static constexpr int kDefaultBlockWidth = 1360;

    // Nothing when a line carries more dots than the command can announce
    // (PrinterLimits::kMostLineDots) or none at all: such a label is
    // refused, never sent with a shortened count the printer would misread.
    // Blocks never hold more lines than the command can count, whatever
    // the block width asks.
    static std::optional<LabelRaster> encode(const QImage& label, const RasterOptions& options);

    // "{SG;0,00," (label data) or "{SG;80,00," (blank feed) + dots per line
    // + line count + the packed lines + "|}". Empty when a value does not
    // fit its field or the data is not exactly that many lines.
    static QByteArray command(bool blankFeed, int dotsPerLine, int lineCount, const QByteArray& data);

    // 13 mm of blank tape in one command, fed at the end of an auto-cut job.
    static RasterBlock blankFeed(int dotsPerMm);

    // The luminance rule of the printer driver (objects/PrintedDot.h).
    static bool isDark(QRgb pixel) { return isPrintedDot(pixel); }
};

} // namespace tessaryn
