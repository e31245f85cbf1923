#include "barcode/qr/QrMatrix.h"

#include "barcode/qr/QrCapacity.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <mutex>

namespace tessaryn::qr {

namespace {

// Format information level bits (ISO/IEC 18004 Table 25): L 01, M 00, Q 11, H 10.
constexpr int kLevelBits[4] = {1, 0, 3, 2};

MatrixTemplate buildTemplate(int version)
{
    MatrixTemplate t;
    const int n = version * 4 + 17;
    t.size = n;
    t.modules.assign(static_cast<std::size_t>(n * n), 0);
    t.isFunction.assign(static_cast<std::size_t>(n * n), 0);
    auto set = [&](int x, int y, bool dark) {
        t.modules[static_cast<std::size_t>(y * n + x)] = dark ? 1 : 0;
        t.isFunction[static_cast<std::size_t>(y * n + x)] = 1;
    };
    for (int i = 0; i < n; ++i) {
        set(6, i, i % 2 == 0);
        set(i, 6, i % 2 == 0);
    }
    const int centres[3][2] = {{3, 3}, {n - 4, 3}, {3, n - 4}};
    for (const auto& c : centres)
        for (int dy = -4; dy <= 4; ++dy)
            for (int dx = -4; dx <= 4; ++dx) {
                const int x = c[0] + dx, y = c[1] + dy;
                if (x < 0 || y < 0 || x >= n || y >= n)
                    continue;
                const int dist = std::max(std::abs(dx), std::abs(dy));
                set(x, y, dist != 2 && dist != 4);
            }
    if (version > 1) {
        const int numAlign = version / 7 + 2;
        const int step = version == 32 ? 26 : (version * 4 + numAlign * 2 + 1) / (numAlign * 2 - 2) * 2;
        std::vector<int> pos(static_cast<std::size_t>(numAlign));
        pos[0] = 6;
        for (int i = numAlign - 1, p = n - 7; i >= 1; --i, p -= step)
            pos[static_cast<std::size_t>(i)] = p;
        for (int i = 0; i < numAlign; ++i)
            for (int j = 0; j < numAlign; ++j) {
                if ((i == 0 && j == 0) || (i == 0 && j == numAlign - 1) || (i == numAlign - 1 && j == 0))
                    continue;
                for (int dy = -2; dy <= 2; ++dy)
                    for (int dx = -2; dx <= 2; ++dx)
                        set(pos[static_cast<std::size_t>(i)] + dx, pos[static_cast<std::size_t>(j)] + dy,
                            std::max(std::abs(dx), std::abs(dy)) != 1);
            }
    }
    // Format information areas (filled per symbol) and the dark module.
    for (int i = 0; i <= 8; ++i) {
        if (i != 6) {
            set(8, i, false);
            set(i, 8, false);
        }
    }
    for (int i = 0; i < 8; ++i) {
        set(n - 1 - i, 8, false);
        set(8, n - 1 - i, false);
    }
    set(8, n - 8, true);
    // Version information (ISO/IEC 18004 Annex D): BCH(18, 6) with 0x1F25.
    if (version >= 7) {
        int rem = version;
        for (int i = 0; i < 12; ++i)
            rem = (rem << 1) ^ ((rem >> 11) * 0x1F25);
        const long bits = static_cast<long>(version) << 12 | rem;
        for (int i = 0; i < 18; ++i) {
            const bool bit = ((bits >> i) & 1) != 0;
            const int a = n - 11 + i % 3, b = i / 3;
            set(a, b, bit);
            set(b, a, bit);
        }
    }
    // Placement order: two-module columns from the right, upwards and
    // downwards in turn, skipping the vertical timing pattern.
    t.dataOrder.reserve(static_cast<std::size_t>(rawDataModules(version)));
    for (int right = n - 1; right >= 1; right -= 2) {
        if (right == 6)
            right = 5;
        const bool upward = ((right + 1) & 2) == 0;
        for (int vert = 0; vert < n; ++vert) {
            const int y = upward ? n - 1 - vert : vert;
            for (int j = 0; j < 2; ++j) {
                const int x = right - j;
                if (!t.isFunction[static_cast<std::size_t>(y * n + x)])
                    t.dataOrder.push_back(static_cast<std::uint16_t>(y * n + x));
            }
        }
    }
    return t;
}

bool maskBit(int mask, int x, int y)
{
    switch (mask) {
    case 0: return (x + y) % 2 == 0;
    case 1: return y % 2 == 0;
    case 2: return x % 3 == 0;
    case 3: return (x + y) % 3 == 0;
    case 4: return (x / 3 + y / 2) % 2 == 0;
    case 5: return x * y % 2 + x * y % 3 == 0;
    case 6: return (x * y % 2 + x * y % 3) % 2 == 0;
    default: return ((x + y) % 2 + x * y % 3) % 2 == 0;
    }
}

void drawFormat(std::vector<std::uint8_t>& m, int n, int level, int mask)
{
    // BCH(15, 5) with 0x537, masked with 0x5412 (ISO/IEC 18004 7.9).
    const int data = kLevelBits[level] << 3 | mask;
    int rem = data;
    for (int i = 0; i < 10; ++i)
        rem = (rem << 1) ^ ((rem >> 9) * 0x537);
    const int bits = (data << 10 | rem) ^ 0x5412;
    auto set = [&](int x, int y, int i) { m[static_cast<std::size_t>(y * n + x)] = static_cast<std::uint8_t>((bits >> i) & 1); };
    for (int i = 0; i <= 5; ++i)
        set(8, i, i);
    set(8, 7, 6);
    set(8, 8, 7);
    set(7, 8, 8);
    for (int i = 9; i < 15; ++i)
        set(14 - i, 8, i);
    for (int i = 0; i < 8; ++i)
        set(n - 1 - i, 8, i);
    for (int i = 8; i < 15; ++i)
        set(8, n - 15 + i, i);
}

} // namespace

const MatrixTemplate& templateFor(int version)
{
    static std::array<std::unique_ptr<MatrixTemplate>, kMaxVersion + 1> cache;
    static std::array<std::once_flag, kMaxVersion + 1> once;
    std::call_once(once[static_cast<std::size_t>(version)], [version] {
        cache[static_cast<std::size_t>(version)] = std::make_unique<MatrixTemplate>(buildTemplate(version));
    });
    return *cache[static_cast<std::size_t>(version)];
}

void placeCodewords(const MatrixTemplate& t, const std::uint8_t* codewords, int codewordCount,
                    int level, int mask, std::vector<std::uint8_t>& m)
{
    const int n = t.size;
    m = t.modules;
    const std::size_t nbits = static_cast<std::size_t>(codewordCount) * 8;
    const std::size_t count = t.dataOrder.size();
    for (std::size_t i = 0; i < count; ++i) {
        const int idx = t.dataOrder[i];
        std::uint8_t bit = i < nbits ? static_cast<std::uint8_t>((codewords[i >> 3] >> (7 - (i & 7))) & 1) : 0;
        if (mask == 1) { // the barcode object's mask: rows alternate, no per-module arithmetic
            if ((idx / n) % 2 == 0)
                bit ^= 1;
        } else if (maskBit(mask, idx % n, idx / n)) {
            bit ^= 1;
        }
        m[static_cast<std::size_t>(idx)] = bit;
    }
    drawFormat(m, n, level, mask);
}

int penalty(const std::vector<std::uint8_t>& m, int n)
{
    int score = 0;
    auto at = [&](int x, int y) { return m[static_cast<std::size_t>(y * n + x)]; };
    for (int pass = 0; pass < 2; ++pass) {
        for (int a = 0; a < n; ++a) {
            int run = 1;
            for (int b = 1; b <= n; ++b) {
                const bool same = b < n && (pass ? at(a, b) == at(a, b - 1) : at(b, a) == at(b - 1, a));
                if (same) {
                    ++run;
                } else {
                    if (run >= 5)
                        score += 3 + run - 5;
                    run = 1;
                }
            }
            // Finder-like 1:1:3:1:1 with four light modules on one side.
            for (int b = 0; b + 11 <= n; ++b) {
                static const std::uint8_t p1[11] = {1, 0, 1, 1, 1, 0, 1, 0, 0, 0, 0};
                static const std::uint8_t p2[11] = {0, 0, 0, 0, 1, 0, 1, 1, 1, 0, 1};
                bool m1 = true, m2 = true;
                for (int k = 0; k < 11 && (m1 || m2); ++k) {
                    const std::uint8_t v = pass ? at(a, b + k) : at(b + k, a);
                    m1 = m1 && v == p1[k];
                    m2 = m2 && v == p2[k];
                }
                score += (m1 ? 40 : 0) + (m2 ? 40 : 0);
            }
        }
    }
    int dark = 0;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            dark += at(x, y);
            if (x + 1 < n && y + 1 < n) {
                const auto c = at(x, y);
                if (c == at(x + 1, y) && c == at(x, y + 1) && c == at(x + 1, y + 1))
                    score += 3;
            }
        }
    const int total = n * n;
    const int k = (std::abs(dark * 20 - total * 10) + total - 1) / total - 1;
    return score + k * 10;
}

} // namespace tessaryn::qr
