#pragma once

#include <ZXing/BarcodeFormat.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tessaryn::test {

struct Decoded {
    std::string text;  // UTF-8, as zxing interprets the content
    std::string bytes; // the raw content bytes
};

// Paints a row of modules (1 = dark) with a 10-module quiet zone and decodes it.
std::optional<Decoded> decodeRow(const std::vector<std::uint8_t>& modules, ZXing::BarcodeFormat format,
                                 int scale = 2);

// Paints a width x height module matrix (dark(x, y)), each module `scale`
// pixels wide and `scale * rowHeight` high, with a quiet zone, and decodes it.
std::optional<Decoded> decodeMatrix(int width, int height, const std::function<bool(int, int)>& dark,
                                    ZXing::BarcodeFormat format, int scale = 3, int rowHeight = 1);

// Decodes an 8-bit grey image.
std::optional<Decoded> decodeGrey(const std::uint8_t* pixels, int width, int height, int stride,
                                  ZXing::BarcodeFormat format);

} // namespace tessaryn::test
