#include "barcode/QrEncoder.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

namespace tessaryn {

namespace {

constexpr int kMaxBits = 23648; // 2956 bytes, the largest data capacity (version 40-L)

// ISO/IEC 18004 Table 9: error-correction codewords per block and number of
// blocks, by level (L, M, Q, H) and version (index 0 unused).
constexpr std::int8_t kEccPerBlock[4][41] = {
    {-1, 7, 10, 15, 20, 26, 18, 20, 24, 30, 18, 20, 24, 26, 30, 22, 24, 28, 30, 28, 28,
     28, 28, 30, 30, 26, 28, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
    {-1, 10, 16, 26, 18, 24, 16, 18, 22, 22, 26, 30, 22, 22, 24, 24, 28, 28, 26, 26, 26,
     26, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28},
    {-1, 13, 22, 18, 26, 18, 24, 18, 22, 20, 24, 28, 26, 24, 20, 30, 24, 28, 28, 26, 30,
     28, 30, 30, 30, 30, 28, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
    {-1, 17, 28, 22, 16, 22, 28, 26, 26, 24, 28, 24, 28, 22, 24, 24, 30, 28, 28, 26, 28,
     30, 24, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
};
constexpr std::int8_t kBlocks[4][41] = {
    {-1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 4, 4, 4, 4, 4, 6, 6, 6, 6, 7, 8,
     8, 9, 9, 10, 12, 12, 12, 13, 14, 15, 16, 17, 18, 19, 19, 20, 21, 22, 24, 25},
    {-1, 1, 1, 1, 2, 2, 4, 4, 4, 5, 5, 5, 8, 9, 9, 10, 10, 11, 13, 14, 16,
     17, 17, 18, 20, 21, 23, 25, 26, 28, 29, 31, 33, 35, 37, 38, 40, 43, 45, 47, 49},
    {-1, 1, 1, 2, 2, 4, 4, 6, 6, 8, 8, 8, 10, 12, 16, 12, 17, 16, 18, 21, 20,
     23, 23, 25, 27, 29, 34, 34, 35, 38, 40, 43, 45, 48, 51, 53, 56, 59, 62, 65, 68},
    {-1, 1, 1, 2, 4, 4, 4, 5, 6, 8, 8, 11, 11, 16, 16, 18, 16, 19, 21, 25, 25,
     25, 34, 30, 32, 35, 37, 40, 42, 45, 48, 51, 54, 57, 60, 63, 66, 70, 74, 77, 81},
};

// Character-count indicator lengths (numeric, alphanumeric, byte) of the
// three version groups 1-9, 10-26, 27-40.
constexpr int kCci[3][3] = {{10, 9, 8}, {12, 11, 16}, {14, 13, 16}};
constexpr int kGroupFirst[3] = {1, 10, 27};
constexpr int kGroupLast[3] = {9, 26, 40};
constexpr int kModeIndicator[3] = {0x1, 0x2, 0x4};
// Format information level bits (ISO/IEC 18004 Table 25): L 01, M 00, Q 11, H 10.
constexpr int kLevelBits[4] = {1, 0, 3, 2};

int groupOf(int version)
{
    return version <= 9 ? 0 : version <= 26 ? 1 : 2;
}

int rawDataModules(int ver)
{
    int result = (16 * ver + 128) * ver + 64;
    if (ver >= 2) {
        const int numAlign = ver / 7 + 2;
        result -= (25 * numAlign - 10) * numAlign - 55;
        if (ver >= 7)
            result -= 36;
    }
    return result;
}

// Alphanumeric values (ISO/IEC 18004 Table 5), -1 outside the set.
struct CharTables {
    std::array<std::int8_t, 256> alnum{};
    std::array<std::uint8_t, 256> cls{};
    CharTables()
    {
        alnum.fill(-1);
        const char* set = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";
        for (int i = 0; set[i]; ++i)
            alnum[static_cast<unsigned char>(set[i])] = static_cast<std::int8_t>(i);
        for (int b = 0; b < 256; ++b)
            cls[static_cast<std::size_t>(b)] = (b >= '0' && b <= '9') ? QrEncoder::Numeric
                                              : alnum[static_cast<std::size_t>(b)] >= 0 ? QrEncoder::Alphanumeric
                                                                                        : QrEncoder::Byte;
    }
};
const CharTables& charTables()
{
    static const CharTables t;
    return t;
}

// GF(256) with the polynomial 0x11D, and the generator polynomials of the
// degrees Table 9 uses, held as logarithms.
struct Gf256 {
    std::array<std::uint8_t, 512> exp{};
    std::array<int, 256> log{};
    std::array<std::array<std::uint8_t, 31>, 31> generatorLog{}; // [degree][i], coefficient of x^(degree-1-i)
    Gf256()
    {
        int x = 1;
        for (int i = 0; i < 255; ++i) {
            exp[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(x);
            log[static_cast<std::size_t>(x)] = i;
            x <<= 1;
            if (x & 0x100)
                x ^= 0x11D;
        }
        for (int i = 255; i < 512; ++i)
            exp[static_cast<std::size_t>(i)] = exp[static_cast<std::size_t>(i - 255)];
        for (int degree = 1; degree <= 30; ++degree) {
            // prod (x - a^i), i = 0 .. degree-1; coefficients high to low without the leading 1.
            std::array<std::uint8_t, 31> g{};
            g[static_cast<std::size_t>(degree - 1)] = 1;
            int root = 1;
            for (int i = 0; i < degree; ++i) {
                for (int j = 0; j < degree; ++j) {
                    g[static_cast<std::size_t>(j)] = mul(g[static_cast<std::size_t>(j)], static_cast<std::uint8_t>(root));
                    if (j + 1 < degree)
                        g[static_cast<std::size_t>(j)] ^= g[static_cast<std::size_t>(j + 1)];
                }
                root = mul(static_cast<std::uint8_t>(root), 2);
            }
            for (int j = 0; j < degree; ++j)
                generatorLog[static_cast<std::size_t>(degree)][static_cast<std::size_t>(j)] =
                    static_cast<std::uint8_t>(log[g[static_cast<std::size_t>(j)]]);
        }
    }
    std::uint8_t mul(std::uint8_t a, std::uint8_t b) const
    {
        if (a == 0 || b == 0)
            return 0;
        return exp[static_cast<std::size_t>(log[a] + log[b])];
    }
};
const Gf256& gf()
{
    static const Gf256 g;
    return g;
}

void reedSolomon(const std::uint8_t* data, int dataLen, int degree, std::uint8_t* ecc)
{
    const Gf256& f = gf();
    const auto& gen = f.generatorLog[static_cast<std::size_t>(degree)];
    std::memset(ecc, 0, static_cast<std::size_t>(degree));
    for (int i = 0; i < dataLen; ++i) {
        const std::uint8_t factor = data[i] ^ ecc[0];
        std::memmove(ecc, ecc + 1, static_cast<std::size_t>(degree - 1));
        ecc[degree - 1] = 0;
        if (factor == 0)
            continue;
        const int lf = f.log[factor];
        for (int j = 0; j < degree; ++j)
            ecc[j] ^= f.exp[static_cast<std::size_t>(gen[static_cast<std::size_t>(j)] + lf)];
    }
}

// Function patterns of one version and the order in which data modules are
// filled; built once per version and shared.
struct Template {
    int size = 0;
    std::vector<std::uint8_t> modules;     // function modules as drawn (format area light)
    std::vector<std::uint8_t> isFunction;
    std::vector<std::uint16_t> dataOrder;  // indices (row * size + column) in placement order
};

Template buildTemplate(int version)
{
    Template t;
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

const Template& templateFor(int version)
{
    static std::array<std::unique_ptr<Template>, 41> cache;
    static std::array<std::once_flag, 41> once;
    std::call_once(once[static_cast<std::size_t>(version)],
                   [version] { cache[static_cast<std::size_t>(version)] = std::make_unique<Template>(buildTemplate(version)); });
    return *cache[static_cast<std::size_t>(version)];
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

class BitWriter {
public:
    explicit BitWriter(std::uint8_t* buf) : m_buf(buf) {}
    void put(unsigned value, int bits)
    {
        for (int i = bits - 1; i >= 0; --i) {
            if ((value >> i) & 1)
                m_buf[m_pos >> 3] |= static_cast<std::uint8_t>(0x80 >> (m_pos & 7));
            ++m_pos;
        }
    }
    int position() const { return m_pos; }

private:
    std::uint8_t* m_buf;
    int m_pos = 0;
};

} // namespace

int QrEncoder::bitLength(Mode mode, int count, int group)
{
    const int cci = kCci[group][mode];
    switch (mode) {
    case Numeric: return 4 + cci + 10 * (count / 3) + (count % 3 == 1 ? 4 : count % 3 == 2 ? 7 : 0);
    case Alphanumeric: return 4 + cci + 11 * (count / 2) + 6 * (count % 2);
    default: return 4 + cci + 8 * count;
    }
}

int QrEncoder::dataCodewords(int version, int level)
{
    return rawDataModules(version) / 8 - kEccPerBlock[level][version] * kBlocks[level][version];
}

std::vector<QrEncoder::Segment> QrEncoder::segment(std::string_view bytes, int group)
{
    // Step 1: runs of one character class. No byte pair is taken as Kanji:
    // our text is UTF-8 (see the class comment).
    const auto& cls = charTables().cls;
    std::vector<Segment> s;
    for (unsigned char c : bytes) {
        const auto mode = static_cast<Mode>(cls[c]);
        if (s.empty() || s.back().mode != mode)
            s.push_back({mode, 1});
        else
            ++s.back().count;
    }
    auto len = [group](const Segment& g) { return bitLength(g.mode, g.count, group); };
    auto erase = [&s](std::size_t i) { s.erase(s.begin() + static_cast<std::ptrdiff_t>(i)); };

    // Step 2: numeric next to alphanumeric.
    for (std::size_t i = 0; i + 1 < s.size();) {
        const bool pair = (s[i].mode == Numeric && s[i + 1].mode == Alphanumeric) ||
                          (s[i].mode == Alphanumeric && s[i + 1].mode == Numeric);
        if (!pair) {
            ++i;
            continue;
        }
        const int apart = len(s[i]) + len(s[i + 1]);
        const int joined = bitLength(Alphanumeric, s[i].count + s[i + 1].count, group);
        if (apart <= joined) {
            ++i;
            continue;
        }
        int left = 0, right = 0;
        if (i >= 1 && s[i - 1].mode == Byte) {
            left = bitLength(Byte, s[i - 1].count + s[i].count, group) + len(s[i + 1]);
            if (left > joined + bitLength(Byte, s[i - 1].count, group))
                left = 0;
        }
        if (i + 2 < s.size() && s[i + 2].mode == Byte) {
            right = len(s[i]) + bitLength(Byte, s[i + 1].count + s[i + 2].count, group);
            if (right > joined + bitLength(Byte, s[i + 2].count, group))
                right = 0;
        }
        const int join = (left && right) ? (left < right ? -1 : 1) : left ? -1 : right ? 1 : 0;
        if (join == -1) {
            s[i - 1].count += s[i].count;
            erase(i);
        } else if (join == 1) {
            s[i + 1].mode = Byte;
            s[i + 1].count += s[i + 2].count;
            erase(i + 2);
        } else {
            if (i + 2 < s.size() && s[i + 2].mode == Alphanumeric) {
                s[i + 1].count += s[i + 2].count;
                erase(i + 2);
            }
            s[i].mode = Alphanumeric;
            s[i].count += s[i + 1].count;
            erase(i + 1);
            if (i >= 1 && s[i - 1].mode == Alphanumeric) {
                s[i - 1].count += s[i].count;
                erase(i);
            }
        }
    }

    // Step 3: towards byte mode.
    const int byteHeader = 4 + kCci[group][Byte];
    for (std::size_t a = 0; a + 1 < s.size();) {
        const int apart = len(s[a]) + len(s[a + 1]);
        int joined = bitLength(Byte, s[a].count + s[a + 1].count, group);
        if (a >= 1 && s[a - 1].mode == Byte)
            joined -= byteHeader;
        if (a + 2 < s.size() && s[a + 2].mode == Byte)
            joined -= byteHeader;
        if (apart <= joined) {
            ++a;
            continue;
        }
        if (a >= 1 && s[a - 1].mode == Byte) {
            s[a - 1].count += s[a].count;
            erase(a);
            --a;
        }
        if (a + 2 < s.size() && s[a + 2].mode == Byte) {
            s[a + 1].count += s[a + 2].count;
            erase(a + 2);
        }
        s[a].mode = Byte;
        s[a].count += s[a + 1].count;
        erase(a + 1);
        if (a >= 1)
            --a;
    }
    return s;
}

void QrEncoder::clear(Error e)
{
    m_modules.clear();
    m_segments.clear();
    m_size = 0;
    m_version = 0;
    m_dataBits = 0;
    m_error = e;
}

bool QrEncoder::encode(int level, int version, bool grow, int mask, std::string_view text)
{
    if (level < 0 || level > 3 || version > 40 || mask < -1 || mask > 7) {
        clear(Error::BadParameter);
        return false;
    }
    if (text.empty()) {
        clear(Error::EmptyText);
        return false;
    }
    // Nothing longer than the numeric capacity of version 40-L can fit.
    if (text.size() > 7089) {
        clear(Error::TooLong);
        return false;
    }
    if (version < 1)
        version = 1;
    m_level = level;

    // Step 5: version choice, group by group.
    int found = 0, bits = 0;
    std::vector<Segment> segs;
    for (int g = groupOf(version); g < 3 && !found; ++g) {
        segs = segment(text, g);
        bits = 0;
        for (const auto& s : segs)
            bits += bitLength(s.mode, s.count, g);
        if (bits > kMaxBits)
            continue;
        const int bytes = (bits + 7) / 8;
        for (int v = kGroupFirst[g]; v <= kGroupLast[g]; ++v)
            if (bytes <= dataCodewords(v, level)) {
                found = v;
                break;
            }
    }
    if (!found || (found > version && !grow)) {
        clear(Error::TooLong);
        return false;
    }
    // A larger requested version stays; it lies in the same group, so the
    // count indicators written above still apply.
    const int ver = std::max(found, version);
    const int group = groupOf(found);
    m_version = ver;
    m_segments = std::move(segs);
    m_dataBits = bits;
    m_error = Error::None;

    // Step 4 and 6: bit stream, terminator, pad codewords.
    const int capacity = dataCodewords(ver, level);
    const int totalCodewords = rawDataModules(ver) / 8;
    std::uint8_t codewords[3706 * 2];
    std::uint8_t* data = codewords;
    std::memset(data, 0, static_cast<std::size_t>(capacity));
    BitWriter w(data);
    const auto& alnum = charTables().alnum;
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    for (const auto& s : m_segments) {
        w.put(static_cast<unsigned>(kModeIndicator[s.mode]), 4);
        w.put(static_cast<unsigned>(s.count), kCci[group][s.mode]);
        int i = 0;
        switch (s.mode) {
        case Numeric:
            for (; i + 3 <= s.count; i += 3)
                w.put(static_cast<unsigned>((p[i] - '0') * 100 + (p[i + 1] - '0') * 10 + (p[i + 2] - '0')), 10);
            if (s.count - i == 2)
                w.put(static_cast<unsigned>((p[i] - '0') * 10 + (p[i + 1] - '0')), 7);
            else if (s.count - i == 1)
                w.put(static_cast<unsigned>(p[i] - '0'), 4);
            break;
        case Alphanumeric:
            for (; i + 2 <= s.count; i += 2)
                w.put(static_cast<unsigned>(alnum[p[i]] * 45 + alnum[p[i + 1]]), 11);
            if (i < s.count)
                w.put(static_cast<unsigned>(alnum[p[i]]), 6);
            break;
        default:
            for (; i < s.count; ++i)
                w.put(p[i], 8);
            break;
        }
        p += s.count;
    }
    // Terminator: up to four zero bits, already zero in the buffer.
    const int used = (std::min(capacity * 8, bits + 4) + 7) / 8;
    for (int i = used, pad = 0xEC; i < capacity; ++i, pad ^= 0xEC ^ 0x11)
        data[i] = static_cast<std::uint8_t>(pad);

    // Step 7: blocks, error correction, interleaving.
    const int numBlocks = kBlocks[level][ver];
    const int eccLen = kEccPerBlock[level][ver];
    const int numShort = numBlocks - totalCodewords % numBlocks;
    const int shortLen = totalCodewords / numBlocks; // data + ecc of a short block
    const int shortData = shortLen - eccLen;
    std::uint8_t* out = codewords + capacity;
    std::uint8_t ecc[81][30];
    for (int b = 0, off = 0; b < numBlocks; ++b) {
        const int dl = shortData + (b < numShort ? 0 : 1);
        reedSolomon(data + off, dl, eccLen, ecc[b]);
        off += dl;
    }
    int k = 0;
    for (int i = 0; i <= shortData; ++i)
        for (int b = 0; b < numBlocks; ++b) {
            if (i == shortData && b < numShort)
                continue;
            const int off = b * shortData + std::max(0, b - numShort);
            out[k++] = data[off + i];
        }
    for (int i = 0; i < eccLen; ++i)
        for (int b = 0; b < numBlocks; ++b)
            out[k++] = ecc[b][i];

    // Placement and masking over the shared function-pattern template.
    const Template& t = templateFor(ver);
    const int n = t.size;
    m_size = n;
    auto place = [&](int msk, std::vector<std::uint8_t>& m) {
        m = t.modules;
        const std::size_t nbits = static_cast<std::size_t>(totalCodewords) * 8;
        const std::size_t count = t.dataOrder.size();
        for (std::size_t i = 0; i < count; ++i) {
            const int idx = t.dataOrder[i];
            std::uint8_t bit = i < nbits ? static_cast<std::uint8_t>((out[i >> 3] >> (7 - (i & 7))) & 1) : 0;
            if (msk == 1) {
                if ((idx / n) % 2 == 0)
                    bit ^= 1;
            } else if (maskBit(msk, idx % n, idx / n)) {
                bit ^= 1;
            }
            m[static_cast<std::size_t>(idx)] = bit;
        }
        drawFormat(m, n, level, msk);
    };
    if (mask >= 0) {
        place(mask, m_modules);
        m_mask = mask;
    } else {
        int best = -1, bestScore = 0;
        std::vector<std::uint8_t> m;
        for (int msk = 0; msk < 8; ++msk) {
            place(msk, m);
            const int score = penalty(m, n);
            if (best < 0 || score < bestScore) {
                best = msk;
                bestScore = score;
                m_modules = m;
            }
        }
        m_mask = best;
    }
    return true;
}

} // namespace tessaryn
