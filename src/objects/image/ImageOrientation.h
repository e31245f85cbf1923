#pragma once

#include <QImage>

namespace tessaryn {

// Quarter turns and mirror images of whole pictures. Both keep the pixel
// format, so a 1-bit print picture stays 1-bit.
class ImageOrientation {
public:
    enum class Axis {
        Horizontal, // left and right exchanged
        Vertical,   // top and bottom exchanged
    };

    // Turns the picture by `quarterTurns` × 90° clockwise; negative values
    // turn anticlockwise, and any multiple of four returns a copy.
    static QImage rotateQuarter(const QImage& source, int quarterTurns = 1);

    static QImage mirror(const QImage& source, Axis axis = Axis::Horizontal);
};

} // namespace tessaryn
