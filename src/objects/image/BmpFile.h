#pragma once

#include <QImage>
#include <QString>
#include <optional>

namespace tessaryn {

// Reading pictures and writing uncompressed Windows BMP files (the print
// cache, screen captures, box pieces and symbols).
class BmpFile {
public:
    enum class Depth {
        Automatic, // 1 bit for 1-bit pictures, 8 for indexed, else 24
        Mono,      // 1 bit: other pictures are thresholded at mid grey first
        Indexed8,  // 8 bits with a palette of at most 256 colours
        Rgb24,     // 24 bits, alpha dropped over white paper
    };

    // Reads a picture file, recognising the format from its content (BMP,
    // PNG, JPEG, GIF, ...). Returns no image when the file is missing or
    // cannot be decoded; `error` then receives the reason in our own words.
    static std::optional<QImage> read(const QString& path, QString* error = nullptr);

    // Writes `image` as a bottom-up uncompressed BMP. The file is replaced
    // only once the whole picture has been written. Returns false (with the
    // reason in `error`) when the image is null or the file cannot be written.
    static bool write(const QImage& image, const QString& path, Depth depth = Depth::Automatic,
                      QString* error = nullptr);

    // The picture as it will be stored for `depth` (what `write` puts on disk).
    static QImage convertForDepth(const QImage& image, Depth depth);
};

} // namespace tessaryn
