#pragma once

#include <QImage>

namespace tessaryn {

// Brightness and contrast of a picture, as the picture objects apply them
// before dithering.
class ImageContrast {
public:
    // Returns a 32-bit copy of `source` with each colour channel v mapped to
    //   (v - 128) * (100 + contrast) / 100 + 128 + brightness,
    // clamped to 0..255; alpha is kept. `contrast` is a percentage: +100
    // doubles the distance from mid grey, -100 flattens everything to grey
    // (values below -100 are taken as -100 rather than inverting the picture).
    // Picture objects pass their contrast setting times ten.
    static QImage apply(const QImage& source, int contrast, int brightness = 0);
};

} // namespace tessaryn
