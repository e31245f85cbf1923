#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <optional>

namespace tessaryn {

// Reads one symbol of a known type from part of a printed label with
// zxing-cpp, the way a scanner would see the dots.
class BarcodeReader {
public:
    struct Read {
        QString text;     // as the decoder interprets the content
        QByteArray bytes; // the content bytes as encoded
    };

    // `grey` is an 8-bit image of dark (0) and blank (255) dots. `type` is
    // the concrete type the object encoded ("CODE128B", "EAN13", "QR", ...).
    // Turned symbols need `tryRotate`. Nothing when no symbol of that type
    // can be read.
    static std::optional<Read> read(const QImage& grey, const QString& type, bool tryRotate);

    // Whether the decoder knows the type at all.
    static bool canRead(const QString& type);
};

} // namespace tessaryn
