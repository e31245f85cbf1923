#pragma once

#include <QRgb>

namespace tessaryn {

// Whether a pixel of a drawn label becomes a dot on the tape: the
// luminance rule of the printer driver, weights 0.30/0.59/0.11 on
// blue/green/red, dark below 129. Every output that turns a drawing into
// dots (the serial raster, the check, white-on-black labels) uses it.
inline bool isPrintedDot(QRgb pixel)
{
    return 30 * qBlue(pixel) + 59 * qGreen(pixel) + 11 * qRed(pixel) < 12900;
}

} // namespace tessaryn
