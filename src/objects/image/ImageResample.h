#pragma once

#include <QImage>
#include <QSize>

namespace tessaryn {

// Scales a whole picture to an exact size in device pixels.
class ImageResample {
public:
    enum class Mode {
        Nearest, // copies the nearest source pixel; keeps the pixel format
        Smooth,  // bilinear when enlarging, area-averaging when reducing
    };

    // Mode code 1 of stored pictures is the smooth filter; every other code
    // maps to nearest.
    static Mode modeFromCode(int code);

    // Returns the picture scaled to exactly `size` (aspect ratio not kept),
    // or a null image when the source is null or a side of `size` is not
    // positive.
    static QImage resample(const QImage& source, QSize size, Mode mode = Mode::Smooth);
};

} // namespace tessaryn
