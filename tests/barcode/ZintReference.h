#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace tessaryn::test {

// A symbol libzint encoded, as a module matrix (1 = dark, row by row).
struct ZintSymbol {
    bool ok = false;
    int width = 0;
    int rows = 0;
    std::vector<std::uint8_t> modules;
    bool isDark(int x, int y) const { return modules[static_cast<std::size_t>(y * width + x)] != 0; }
};

// QR Code at level M with mask 1, version chosen by zint, bytes as given.
ZintSymbol zintQrLevelMMask1(std::string_view data);

} // namespace tessaryn::test
