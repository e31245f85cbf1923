#pragma once

#include <ZXing/BarcodeFormat.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tessaryn::test {

// The one way tests read symbols back with zxing-cpp: from module rows and
// matrices the encoders produce, and from grey images (see ReadSymbol.h for
// rendered QImages).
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

// Decodes an 8-bit grey image, trying hard; `tryRotate` also looks for
// symbols turned by a quarter or half turn.
std::optional<Decoded> decodeGrey(const std::uint8_t* pixels, int width, int height, int stride,
                                  ZXing::BarcodeFormats formats, bool tryRotate = false);

} // namespace tessaryn::test
