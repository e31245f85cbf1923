#pragma once

#include <cstdint>

namespace tessaryn::qr {

// Reed-Solomon error correction over GF(256) with the polynomial 0x11D
// (ISO/IEC 18004 7.5.2): the `degree` error-correction codewords of one
// block of `dataLen` data codewords. degree is 1-30.
void reedSolomon(const std::uint8_t* data, int dataLen, int degree, std::uint8_t* ecc);

} // namespace tessaryn::qr
