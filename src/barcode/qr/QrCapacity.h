#pragma once

namespace tessaryn::qr {

// Sizes of QR Code symbols (ISO/IEC 18004 Table 9): how many codewords a
// version holds, how they split into blocks at each error-correction level,
// and the three version groups that share character-count indicator lengths.

constexpr int kMaxVersion = 40;
constexpr int kMaxBits = 23648; // 2956 bytes, the largest data capacity (version 40-L)
constexpr int kGroupFirst[3] = {1, 10, 27};
constexpr int kGroupLast[3] = {9, 26, 40};

// 0: versions 1-9, 1: 10-26, 2: 27-40.
inline int groupOf(int version)
{
    return version <= 9 ? 0 : version <= 26 ? 1 : 2;
}

// Modules left for data and error correction once the function patterns,
// format and version information are drawn.
int rawDataModules(int version);
int eccPerBlock(int level, int version);
int blockCount(int level, int version);
// Data codewords of a version at a level (level 0-3: L, M, Q, H).
int dataCodewords(int version, int level);

} // namespace tessaryn::qr
