#pragma once

#include <QImage>
#include <ZXing/ReadBarcode.h>
#include <optional>
#include <string>

namespace tessaryn::test {

// Reads the one symbol in a rendered image with zxing-cpp (trying hard);
// nothing when no symbol can be read.
inline std::optional<std::string> readSymbol(const QImage& image)
{
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                          int(grey.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setTryHarder(true);
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    if (!result.isValid())
        return std::nullopt;
    return result.text();
}

} // namespace tessaryn::test
