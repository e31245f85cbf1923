#pragma once

#include "support/ZxingDecode.h"

#include <QImage>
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

} // namespace tessaryn::test
