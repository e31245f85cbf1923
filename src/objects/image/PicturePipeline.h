#pragma once

#include <QImage>
#include <QSize>

namespace tessaryn {

// The steps a picture object goes through before it is copied onto the label:
// scaled to the target size in device pixels, contrast changed, dithered.
class PicturePipeline {
public:
    // `contrastSetting` is the object's (or label's) contrast field; 0 leaves
    // the picture alone, any other value changes contrast by ten times it.
    // `ditherCode` is the "dither" field; -1 keeps the picture's colours (see
    // ImageDither for the codes). Returns a null image when the source is null
    // or the size is empty.
    static QImage prepare(const QImage& source, QSize targetPixels, int contrastSetting, int ditherCode);
};

} // namespace tessaryn
