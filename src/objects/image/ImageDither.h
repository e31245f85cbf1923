#pragma once

#include <QImage>
#include <vector>

namespace tessaryn {

// Reduces a picture to black and white for the thermal printer.
//
// The dither codes stored in labels ("dither" of the label settings and of each
// image object) keep the numbering labels made by earlier versions use:
//
//   code  method
//   ----  ----------------------------------------------------------------
//    -1   none: the picture is drawn as it is (the print raster later
//         decides each dot); `dither` returns the picture unchanged
//     0   Floyd–Steinberg error diffusion
//     1   ordered dithering, 4 × 4 matrix
//     2   Burkes error diffusion
//     3   Stucki error diffusion
//     4   Jarvis–Judice–Ninke error diffusion
//     5   Sierra (three-row) error diffusion
//     6   Stevenson–Arce error diffusion
//     7   ordered dithering, 8 × 8 Bayer matrix (finer grey steps)
//     8   threshold at mid grey (no dithering; best for line art and logos)
//   other Floyd–Steinberg
//
// Every method first turns the picture into grey with the weights
// 0.299 R + 0.587 G + 0.114 B, transparent parts counting as white paper.
class ImageDither {
public:
    enum class Method {
        None,
        FloydSteinberg,
        Ordered4,
        Burkes,
        Stucki,
        JarvisJudiceNinke,
        Sierra,
        StevensonArce,
        Bayer8,
        Threshold,
    };

    static Method methodFromCode(int code);

    // Grey level (0 black .. 255 white) the threshold and ordered methods
    // compare against: a pixel whose grey is below 128 turns black.
    static constexpr int kThreshold = 128;

    // Returns the picture as a 1-bit image (QImage::Format_Mono, colour index
    // 0 black and 1 white) of the same size, or, for Method::None, the source
    // unchanged. A null source gives a null image.
    static QImage dither(const QImage& source, Method method);
    static QImage dither(const QImage& source, int code) { return dither(source, methodFromCode(code)); }

    // The grey levels the methods work on, row by row.
    static std::vector<int> greyLevels(const QImage& source);
};

} // namespace tessaryn
