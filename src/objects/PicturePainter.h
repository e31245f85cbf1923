#pragma once

#include <QImage>
#include <QRect>
#include <cstdint>

class QPainter;

namespace tessaryn {

// Copies a picture onto the label. It is scaled to the target in device
// pixels (so dithering works on the dots that print), its contrast changed
// and dithered as asked, its black recoloured, and then combined with what
// lies below: printing ANDs it (white leaves the label as it is), the screen
// treats white as transparent.
class PicturePainter {
public:
    struct Target {
        int x = 0;      // logical units
        int y = 0;
        int width = 0;  // 0 with height 0: the picture's own size, 100 units a pixel
        int height = 0;
    };

    // `source` in picture pixels; a null rectangle takes the whole picture.
    // `recolour` is 0x00BBGGRR, 0 for none.
    static void drawBitmap(QPainter& painter, QRect source, const QImage& picture, const Target& target, int dither,
                           int contrast, std::uint32_t recolour, bool printing);
};

} // namespace tessaryn
