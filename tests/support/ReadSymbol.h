#pragma once

#include "support/ZxingDecode.h"

#include <QImage>
#include <QPainter>
#include <QString>
#include <optional>
#include <string>

namespace tessaryn::test {

// Reads the one symbol in a rendered image, of any type and in any of the
// four turns; nothing when no symbol can be read.
inline std::optional<std::string> readSymbol(const QImage& image)
{
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    const auto decoded = decodeGrey(grey.constBits(), grey.width(), grey.height(), int(grey.bytesPerLine()),
                                    ZXing::BarcodeFormats{}, true);
    if (!decoded)
        return std::nullopt;
    return decoded->text;
}

// Reads a symbol of `format` in a printed piece (a PNG the printer
// simulator wrote): a label runs to the tape's edge, so the piece gets a
// quiet zone first. Empty when nothing is read.
inline QString readPrinted(const QString& png, ZXing::BarcodeFormat format)
{
    const QImage printed = QImage(png).convertToFormat(QImage::Format_Grayscale8);
    QImage padded(printed.width() + 40, printed.height() + 40, QImage::Format_Grayscale8);
    padded.fill(255);
    QPainter(&padded).drawImage(20, 20, printed);
    const auto decoded =
        decodeGrey(padded.constBits(), padded.width(), padded.height(), int(padded.bytesPerLine()), format);
    return decoded ? QString::fromStdString(decoded->text) : QString();
}

} // namespace tessaryn::test
