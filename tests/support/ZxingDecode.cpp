/*
 * Turns encoder output into pictures that zxing-cpp can read back. Module rows and matrices are
 * painted dark on a white 8-bit grey buffer, framed by a quiet zone. The buffer then goes to one
 * zxing-cpp read. Callers that already have grey pixels enter at decodeGrey directly. Each result
 * carries both the text zxing interprets and the raw content bytes.
 */
#include "support/ZxingDecode.h"

#include <ZXing/ReadBarcode.h>

namespace tessaryn::test {

std::optional<Decoded> decodeGrey(const std::uint8_t* pixels, int width, int height, int stride,
                                  ZXing::BarcodeFormats formats, bool tryRotate)
{
    // Lum means one byte per pixel, and stride is the row length in bytes, so padded rows can be
    // read too.
    ZXing::ImageView view(pixels, width, height, ZXing::ImageFormat::Lum, stride);
    ZXing::DecodeHints hints;
    hints.setFormats(formats);
    hints.setTryHarder(true);
    hints.setTryRotate(tryRotate);
    const ZXing::Result r = ZXing::ReadBarcode(view, hints);
    // No readable symbol gives nullopt, which keeps "could not read" apart from a symbol with
    // empty content.
    if (!r.isValid())
        return std::nullopt;
    // Building the string from the byte range keeps embedded zero bytes that a C-string copy would
    // cut off.
    const auto& b = r.bytes();
    return Decoded{r.text(), std::string(b.begin(), b.end())};
}

std::optional<Decoded> decodeRow(const std::vector<std::uint8_t>& modules, ZXing::BarcodeFormat format, int scale)
{
    const int quiet = 10;
    // Width in pixels: 11 modules at scale 2 give (11 + 20) * 2 = 62, with 10 white modules on
    // each side.
    const int w = (static_cast<int>(modules.size()) + 2 * quiet) * scale;
    // The bars are painted only on rows 5 to 34, so the symbol is 30 pixels tall whatever the
    // scale, with white rows above and below.
    const int h = 40;
    std::vector<std::uint8_t> img(static_cast<std::size_t>(w * h), 255);
    for (int y = 5; y < h - 5; ++y)
        for (std::size_t i = 0; i < modules.size(); ++i)
            if (modules[i])
                for (int s = 0; s < scale; ++s)
                    img[static_cast<std::size_t>(y * w + (quiet + static_cast<int>(i)) * scale + s)] = 0;
    // The buffer has no padding, so the stride equals the width.
    return decodeGrey(img.data(), w, h, w, format);
}

std::optional<Decoded> decodeMatrix(int width, int height, const std::function<bool(int, int)>& dark,
                                    ZXing::BarcodeFormat format, int scale, int rowHeight)
{
    // Example: a 21 x 21 matrix at scale 3 with rowHeight 1 gives w = (21 + 12) * 3 = 99 and h =
    // 21 * 3 + 36 = 99. The vertical quiet zone is 6 * scale pixels no matter the row height.
    const int quiet = 6;
    const int w = (width + 2 * quiet) * scale;
    const int rowPx = scale * rowHeight;
    const int h = height * rowPx + 2 * quiet * scale;
    // The size is multiplied in size_t so that large images do not overflow int.
    std::vector<std::uint8_t> img(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 255);
    // dark is asked once per module, with x as the column and y as the row, and each dark module
    // fills a block of scale by rowPx pixels.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (dark(x, y))
                for (int py = 0; py < rowPx; ++py)
                    for (int px = 0; px < scale; ++px)
                        img[static_cast<std::size_t>((quiet * scale + y * rowPx + py) * w + (quiet + x) * scale + px)] = 0;
    return decodeGrey(img.data(), w, h, w, format);
}

} // namespace tessaryn::test
