#include "barcode/qr/QrSegments.h"

#include <array>
#include <cstddef>

namespace tessaryn::qr {

namespace {

// Character-count indicator lengths (numeric, alphanumeric, byte) of the
// three version groups 1-9, 10-26, 27-40.
constexpr int kCci[3][3] = {{10, 9, 8}, {12, 11, 16}, {14, 13, 16}};
constexpr int kModeIndicator[3] = {0x1, 0x2, 0x4};

// Alphanumeric values (ISO/IEC 18004 Table 5), -1 outside the set, and the
// character class of every byte.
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
            cls[static_cast<std::size_t>(b)] = (b >= '0' && b <= '9') ? Numeric
                                              : alnum[static_cast<std::size_t>(b)] >= 0 ? Alphanumeric
                                                                                        : Byte;
    }
};

const CharTables& charTables()
{
    static const CharTables t;
    return t;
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

int countIndicatorBits(Mode mode, int group)
{
    return kCci[group][mode];
}

int bitLength(Mode mode, int count, int group)
{
    const int cci = kCci[group][mode];
    switch (mode) {
    case Numeric: return 4 + cci + 10 * (count / 3) + (count % 3 == 1 ? 4 : count % 3 == 2 ? 7 : 0);
    case Alphanumeric: return 4 + cci + 11 * (count / 2) + 6 * (count % 2);
    default: return 4 + cci + 8 * count;
    }
}

std::vector<Segment> segment(std::string_view bytes, int group)
{
    // Step 1: runs of one character class.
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

int writeSegments(const std::vector<Segment>& segments, std::string_view bytes, int group, std::uint8_t* out)
{
    BitWriter w(out);
    const auto& alnum = charTables().alnum;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    for (const auto& s : segments) {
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
    return w.position();
}

} // namespace tessaryn::qr
