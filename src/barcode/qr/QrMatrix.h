#pragma once

#include <cstdint>
#include <vector>

namespace tessaryn::qr {

// The module matrix of a QR Code symbol (ISO/IEC 18004 7.7-7.10): function
// patterns, codeword placement, data masks with their penalty score, format
// and version information.

// Function patterns of one version and the order in which data modules are
// filled; built once per version and shared between threads.
struct MatrixTemplate {
    int size = 0;
    std::vector<std::uint8_t> modules;    // function modules as drawn (format area light)
    std::vector<std::uint8_t> isFunction;
    std::vector<std::uint16_t> dataOrder; // indices (row * size + column) in placement order
};

const MatrixTemplate& templateFor(int version);

// Fills `matrix` with the template, the codewords' bits in placement order
// under data mask `mask` (0-7), and the format information of level and mask.
void placeCodewords(const MatrixTemplate& t, const std::uint8_t* codewords, int codewordCount,
                    int level, int mask, std::vector<std::uint8_t>& matrix);

// The penalty score of a finished matrix (ISO/IEC 18004 7.8.3); lower is better.
int penalty(const std::vector<std::uint8_t>& matrix, int size);

} // namespace tessaryn::qr
