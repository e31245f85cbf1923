#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tessaryn {

// One encoded symbol as modules, the shared result of BarcodeEncoder: a row
// of modules for the 1-D symbologies, a module matrix for PDF417 and QR.
// Nothing here draws; the barcode object and the CLI paint it their way.
struct SymbolModules {
    enum class Kind { None, Linear, Matrix };

    // A group of EAN human-readable digits, `moduleOffset` modules from the
    // first bar module (negative: left of it).
    struct TextGroup {
        int moduleOffset = 0;
        std::string text;
    };

    Kind kind = Kind::None;
    std::string type;                 // the concrete type encoded ("CODE128B" for "CODE128")
    int width = 0;                    // modules
    int height = 0;                   // modules (1 for a linear symbol)
    std::vector<std::uint8_t> dark;   // width x height, row by row, 1 = dark
    // Linear EAN only: 1 where the bar is a guard bar that reaches 4 modules lower.
    std::vector<std::uint8_t> guard;
    // EAN only: quiet zone the symbology asks for on each side, and the digits.
    int quietZone = 0;
    std::vector<TextGroup> textGroups;
    std::string error;                // why encoding failed (English, for logs and the CLI)

    bool ok() const { return kind != Kind::None; }
    bool isDark(int x, int y) const { return dark[static_cast<std::size_t>(y * width + x)] != 0; }
};

} // namespace tessaryn
