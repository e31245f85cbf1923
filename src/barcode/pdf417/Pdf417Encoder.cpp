/*
 * Encodes text into a PDF417 symbol. compact turns the text into codewords, choosing numeric
 * compaction for runs of 13 or more digits, text compaction for text runs of five or more (or one
 * reaching the end), and byte compaction otherwise. encode then picks the error correction level,
 * columns and rows from the codeword count and aspect value, appends Reed-Solomon codewords over
 * GF(929), and packs each row's cluster patterns into an inverted bit matrix. Rows, columns,
 * level, data count, codewords and bits are kept as members; clear resets them all with an error
 * code. drawSize runs a temporary encoder to report a pixel size.
 */
#include "barcode/pdf417/Pdf417Encoder.h"

#include "barcode/Latin1Text.h"
#include "barcode/pdf417/Pdf417Tables.h"

#include <array>
#include <cmath>
#include <string>

namespace tessaryn {

namespace {

// Mode latches and shifts (ISO/IEC 15438 5.4).
constexpr int kLatchText = 900;
constexpr int kLatchByte = 901;
constexpr int kLatchNumeric = 902;
constexpr int kShiftByte = 913;
constexpr int kLatchByte6 = 924;
constexpr int kEci = 927;
constexpr int kPad = 900;
constexpr int kUtf8Eci = 26;

// Text compaction sub-modes and their special values (ISO/IEC 15438 5.4.1).
enum SubMode { Alpha, Lower, Mixed, Punct };
// 27, 28 and 29 mean different switches depending on the current sub-mode; encodeText's branches
// show which sub-mode each value is used in.
constexpr int kLl = 27, kMl = 28, kAs = 27, kAl = 28, kPl = 25, kPs = 29, kPal = 29;

struct TextTables {
    std::array<std::int8_t, 256> mixed{};
    std::array<std::int8_t, 256> punct{};
    TextTables()
    {
        mixed.fill(-1);
        punct.fill(-1);
        // The 25 characters take values 0-24 and space takes 26. Value 25 is left free because
        // Mixed uses it (kPl) to latch to punctuation.
        const char mixedChars[] = "0123456789&\r\t,:#-.$/+%*=^";
        for (int i = 0; mixedChars[i]; ++i)
            mixed[static_cast<unsigned char>(mixedChars[i])] = static_cast<std::int8_t>(i);
        mixed[' '] = 26;
        // The 29 characters take values 0-28; 29 is kept for kPal, the way back to Alpha.
        const char punctChars[] = ";<>@[\\]_`~!\r\t,:\n-.$/\"|*()?{}'";
        for (int i = 0; punctChars[i]; ++i)
            punct[static_cast<unsigned char>(punctChars[i])] = static_cast<std::int8_t>(i);
    }
};
const TextTables& textTables()
{
    static const TextTables t;
    return t;
}

bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool isUpper(unsigned char c) { return (c >= 'A' && c <= 'Z') || c == ' '; }
bool isLower(unsigned char c) { return (c >= 'a' && c <= 'z') || c == ' '; }
bool isText(unsigned char c) { return c == '\t' || c == '\n' || c == '\r' || (c >= 32 && c <= 126); }

std::size_t digitRun(std::string_view s, std::size_t p)
{
    std::size_t n = 0;
    while (p + n < s.size() && isDigit(static_cast<unsigned char>(s[p + n])))
        ++n;
    return n;
}

// Text characters from p, stopping before a run of 13 or more digits.
std::size_t textRun(std::string_view s, std::size_t p)
{
    std::size_t i = p;
    while (i < s.size()) {
        const std::size_t digits = digitRun(s, i);
        if (digits >= 13)
            break;
        if (digits > 0) {
            i += digits;
            continue;
        }
        if (!isText(static_cast<unsigned char>(s[i])))
            break;
        ++i;
    }
    return i - p;
}

// Bytes from p for byte compaction, stopping before a run of 13 or more
// digits or of 5 or more text characters.
std::size_t byteRun(std::string_view s, std::size_t p)
{
    std::size_t i = p;
    while (i < s.size()) {
        if (digitRun(s, i) >= 13)
            break;
        std::size_t t = 0;
        while (t < 5 && i + t < s.size() && isText(static_cast<unsigned char>(s[i + t])))
            ++t;
        if (t >= 5)
            break;
        ++i;
    }
    return i - p;
}

// Collects sub-mode values in v, then packs them in pairs as v[k] x 30 + v[k+1]. Starting in
// Alpha, "ab" gives 27, 0, 1; it is padded with 29 to an even length, giving codewords 810 and 59.
// Returns the sub-mode reached, so the next text segment continues from it.
SubMode encodeText(std::string_view s, std::size_t p, std::size_t count, SubMode sub, std::vector<int>& out)
{
    const auto& tt = textTables();
    std::vector<int> v;
    v.reserve(count * 2);
    std::size_t i = 0;
    while (i < count) {
        const auto ch = static_cast<unsigned char>(s[p + i]);
        switch (sub) {
        case Alpha:
            if (isUpper(ch)) {
                v.push_back(ch == ' ' ? 26 : ch - 'A');
                ++i;
            } else if (isLower(ch)) {
                sub = Lower;
                v.push_back(kLl);
            } else if (tt.mixed[ch] >= 0) {
                sub = Mixed;
                v.push_back(kMl);
            } else {
                // Every character that isText accepts is a letter, a space, or an entry in the
                // mixed or punctuation table, so this is the punctuation case.
                v.push_back(kPs);
                v.push_back(tt.punct[ch]);
                ++i;
            }
            break;
        case Lower:
            if (isLower(ch)) {
                v.push_back(ch == ' ' ? 26 : ch - 'a');
                ++i;
            } else if (ch >= 'A' && ch <= 'Z') {
                // A single capital inside Lower uses the 27 shift, and Lower stays in force
                // afterwards.
                v.push_back(kAs);
                v.push_back(ch - 'A');
                ++i;
            } else if (tt.mixed[ch] >= 0) {
                sub = Mixed;
                v.push_back(kMl);
            } else {
                v.push_back(kPs);
                v.push_back(tt.punct[ch]);
                ++i;
            }
            break;
        case Mixed:
            if (tt.mixed[ch] >= 0) {
                v.push_back(tt.mixed[ch]);
                ++i;
            } else if (ch >= 'A' && ch <= 'Z') {
                sub = Alpha;
                v.push_back(kAl);
            } else if (ch >= 'a' && ch <= 'z') {
                sub = Lower;
                v.push_back(kLl);
            } else if (i + 1 < count && tt.punct[static_cast<unsigned char>(s[p + i + 1])] >= 0) {
                sub = Punct;
                v.push_back(kPl);
            } else {
                v.push_back(kPs);
                v.push_back(tt.punct[ch]);
                ++i;
            }
            break;
        case Punct:
            if (tt.punct[ch] >= 0) {
                v.push_back(tt.punct[ch]);
                ++i;
            } else {
                sub = Alpha;
                v.push_back(kPal);
            }
            break;
        }
    }
    if (v.size() % 2)
        v.push_back(kPs);
    for (std::size_t k = 0; k < v.size(); k += 2)
        out.push_back(v[k] * 30 + v[k + 1]);
    return sub;
}

void encodeBytes(std::string_view s, std::size_t p, std::size_t count, std::vector<int>& out)
{
    // 924 marks a count that is a multiple of six, otherwise 901. Each six bytes form a 48-bit
    // big-endian number, below 900^5, written as five base-900 digits with the most significant
    // first. With seven bytes, the seventh goes out as one codeword of its own value.
    out.push_back(count % 6 == 0 ? kLatchByte6 : kLatchByte);
    std::size_t i = 0;
    for (; i + 6 <= count; i += 6) {
        std::uint64_t t = 0;
        for (std::size_t k = 0; k < 6; ++k)
            t = (t << 8) | static_cast<unsigned char>(s[p + i + k]);
        int cw[5];
        for (int k = 4; k >= 0; --k) {
            cw[k] = static_cast<int>(t % 900);
            t /= 900;
        }
        out.insert(out.end(), cw, cw + 5);
    }
    for (; i < count; ++i)
        out.push_back(static_cast<unsigned char>(s[p + i]));
}

void encodeNumeric(std::string_view s, std::size_t p, std::size_t count, std::vector<int>& out)
{
    // Each group of up to 44 digits gets a leading 1 and is converted to base 900 by repeated long
    // division of the decimal digit array. Each pass leaves the quotient in digits and yields the
    // next lowest codeword. For "000", the number 1000 gives 100 and then 1, pushed as 1, 100.
    for (std::size_t i = 0; i < count; i += 44) {
        const std::size_t len = std::min<std::size_t>(44, count - i);
        // "1" followed by the digits, in base 900.
        int digits[45];
        int nd = 0;
        digits[nd++] = 1;
        for (std::size_t k = 0; k < len; ++k)
            digits[nd++] = s[p + i + k] - '0';
        int cw[16];
        int ncw = 0;
        int start = 0;
        while (start < nd) {
            int rem = 0;
            for (int k = start; k < nd; ++k) {
                const int cur = rem * 10 + digits[k];
                digits[k] = cur / 900;
                rem = cur % 900;
            }
            cw[ncw++] = rem;
            while (start < nd && digits[start] == 0)
                ++start;
        }
        for (int k = ncw - 1; k >= 0; --k)
            out.push_back(cw[k]);
    }
}

// Generator polynomial coefficients a_0 .. a_(k-1) of prod (x - 3^j),
// j = 1 .. k, over GF(929) for k = 2^(level+1) (ISO/IEC 15438 Annex A).
const std::vector<int>& generator(int level)
{
    static const std::array<std::vector<int>, 9> table = [] {
        std::array<std::vector<int>, 9> t;
        // k runs from 2 (level 0) to 512 (level 8). Coefficients are kept modulo 929 as 0-928,
        // with 929 added before subtracting so that no value goes negative.
        for (int level = 0; level <= 8; ++level) {
            const int k = 2 << level;
            std::vector<int> g(static_cast<std::size_t>(k) + 1, 0);
            g[0] = 1; // g[i] is the coefficient of x^i
            int root = 1;
            for (int j = 1; j <= k; ++j) {
                root = root * 3 % 929;
                // multiply by (x - root)
                for (int i = j; i >= 1; --i)
                    g[static_cast<std::size_t>(i)] =
                        (g[static_cast<std::size_t>(i - 1)] + 929 - root * g[static_cast<std::size_t>(i)] % 929) % 929;
                g[0] = (929 - root * g[0] % 929) % 929;
            }
            g.pop_back(); // the leading 1
            t[static_cast<std::size_t>(level)] = std::move(g);
        }
        return t;
    }();
    return table[static_cast<std::size_t>(level)];
}

// Returns the highest level whose 2^(level+1) error correction codewords fit in remain. For
// example, 100 gives level 5 (64), and any value below 2 gives -1.
int maxPossibleLevel(int remain)
{
    for (int level = 8; level >= 0; --level)
        if (remain >= (2 << level))
            return level;
    return -1;
}

// 17-bit module patterns of the clusters, built once from the width table.
const std::array<std::array<std::uint32_t, 929>, 3>& clusterPatterns()
{
    static const auto patterns = [] {
        std::array<std::array<std::uint32_t, 929>, 3> p{};
        for (int c = 0; c < 3; ++c)
            for (int k = 0; k < 929; ++k) {
                std::uint32_t w = pdf417::kClusterWidths[c][k];
                int widths[8];
                // Each width entry is read as eight decimal digits, the most significant one being
                // the first element, a bar. The widths are then shifted in as bits with the most
                // significant bit first.
                for (int e = 7; e >= 0; --e) {
                    widths[e] = static_cast<int>(w % 10);
                    w /= 10;
                }
                std::uint32_t bits = 0;
                for (int e = 0; e < 8; ++e)
                    for (int m = 0; m < widths[e]; ++m)
                        bits = (bits << 1) | (e % 2 == 0 ? 1u : 0u);
                p[static_cast<std::size_t>(c)][static_cast<std::size_t>(k)] = bits;
            }
        return p;
    }();
    return patterns;
}

constexpr std::uint32_t kStartPattern = 0x1FEA8; // 11111111010101000, 17 modules
constexpr std::uint32_t kStopPattern = 0x3FA29;  // 111111101000101001, 18 modules

} // namespace

bool Pdf417Encoder::compact(std::string_view text, std::vector<int>& cw)
{
    cw.clear();
    cw.push_back(0); // the length codeword, filled in later
    std::string storage;
    std::string_view s = text;
    // Text that fits Latin-1 is encoded one byte per character. Otherwise the ECI 927 followed by
    // 26 is sent and the raw UTF-8 bytes are encoded. The length limit applies after this choice.
    if (!isAscii(text)) {
        if (utf8ToLatin1(text, storage)) {
            s = storage;
        } else {
            cw.push_back(kEci);
            cw.push_back(kUtf8Eci);
        }
    }
    if (s.size() > static_cast<std::size_t>(kMaxTextBytes))
        return false;

    enum { Text, Byte, Numeric } mode = Text;
    SubMode sub = Alpha;
    std::size_t p = 0;
    while (p < s.size()) {
        const std::size_t digits = digitRun(s, p);
        if (digits >= 13) {
            cw.push_back(kLatchNumeric);
            encodeNumeric(s, p, digits, cw);
            mode = Numeric;
            p += digits;
            continue;
        }
        const std::size_t t = textRun(s, p);
        // A short text run is still used when it ends the text. In the middle of the text, fewer
        // than five text characters go through byte compaction, which saves a latch back and
        // forth.
        if (t >= 5 || (t > 0 && p + t == s.size())) {
            if (mode != Text) {
                cw.push_back(kLatchText);
                mode = Text;
                sub = Alpha;
            }
            sub = encodeText(s, p, t, sub, cw);
            p += t;
            continue;
        }
        std::size_t b = byteRun(s, p);
        if (b == 0)
            b = 1;
        // A lone byte inside text mode uses shift 913 and leaves mode and sub-mode unchanged.
        // Longer runs latch to byte mode, and later text then needs 900.
        if (b == 1 && mode == Text) {
            cw.push_back(kShiftByte);
            cw.push_back(static_cast<unsigned char>(s[p]));
        } else {
            encodeBytes(s, p, b, cw);
            mode = Byte;
        }
        p += b;
        if (cw.size() > 928)
            return false;
    }
    return cw.size() <= 928;
}

void Pdf417Encoder::clear(Error e)
{
    m_bits.clear();
    m_codewords.clear();
    m_rows = m_columns = m_level = m_dataCount = 0;
    m_error = e;
}

bool Pdf417Encoder::encode(std::string_view text, double aspect)
{
    std::vector<int> cw;
    if (!compact(text, cw)) {
        clear(Error::TooLong);
        return false;
    }
    const int n = static_cast<int>(cw.size());

    // Step 2: provisional level.
    int level = n <= 40 ? 2 : n <= 160 ? 3 : n <= 320 ? 4 : 5;
    const int maxLevel = maxPossibleLevel(928 - n);
    if (maxLevel < 0) {
        clear(Error::TooLong);
        return false;
    }
    level = std::min(level, maxLevel);
    const int e = 2 << level;

    // Step 3: columns from the aspect value, in float arithmetic so that
    // stored labels keep the column count they printed with.
    float r = aspect > 0 ? static_cast<float>(3.0 / aspect) : 3.0f;
    r = std::min(1000.0f, std::max(0.001f, r));
    const float b = 73 * r - 4;
    // This is the positive root c of 17r c^2 + (73r - 4)c = 3(n + e). With aspect 3 (r = 1) and n
    // + e = 40, the root is (-69 + sqrt(12921)) / 34, about 1.31, so there is 1 column and 40
    // rows.
    const float c = (-b + static_cast<float>(std::sqrt(b * b + 4 * 17 * r * static_cast<float>(n + e) * 3.0f))) / (17 * 2 * r);
    int columns = static_cast<int>(c + 0.5f);
    columns = std::min(30, std::max(1, columns));

    // Step 4: rows.
    int rows = (n + e + columns - 1) / columns;
    if (rows < 3)
        rows = 3;
    if (rows > 90) {
        rows = 90;
        columns = (n + e + 89) / 90;
    }
    // When the chosen shape exceeds 928 codewords, it falls back to one of two fixed shapes that
    // both hold exactly 928.
    if (rows * columns > 928) {
        if (columns < 22) {
            columns = 16;
            rows = 58;
        } else {
            columns = 29;
            rows = 32;
        }
    }
    const int capacity = rows * columns;

    // Step 5: final level, pads, length codeword, error correction.
    level = std::min(8, maxPossibleLevel(capacity - n));
    const int k = 2 << level;
    const int dataTotal = capacity - k;
    cw.resize(static_cast<std::size_t>(dataTotal), kPad);
    // The length codeword counts itself, the data and the 900 pads, but not the error correction
    // codewords.
    cw[0] = dataTotal;
    const std::vector<int>& g = generator(level);
    std::vector<int> ecc(static_cast<std::size_t>(k), 0);
    // This is polynomial division by g in a shift register. The remainders are then emitted from
    // the highest position down and negated modulo 929.
    for (int i = 0; i < dataTotal; ++i) {
        const int t1 = (cw[static_cast<std::size_t>(i)] + ecc[static_cast<std::size_t>(k - 1)]) % 929;
        for (int j = k - 1; j >= 1; --j)
            ecc[static_cast<std::size_t>(j)] =
                (ecc[static_cast<std::size_t>(j - 1)] + 929 - t1 * g[static_cast<std::size_t>(j)] % 929) % 929;
        ecc[0] = (929 - t1 * g[0] % 929) % 929;
    }
    for (int j = k - 1; j >= 0; --j)
        cw.push_back(ecc[static_cast<std::size_t>(j)] ? 929 - ecc[static_cast<std::size_t>(j)] : 0);

    m_rows = rows;
    m_columns = columns;
    m_level = level;
    m_dataCount = n;
    m_error = Error::None;

    // Step 6: the bit matrix, written inverted (a set bit is light) as
    // The matrix is stored that way; padding bits at the end of a row come out set.
    const int stride = rowBytes();
    m_bits.resize(static_cast<std::size_t>(stride * rows));
    const auto& patterns = clusterPatterns();
    for (int y = 0; y < rows; ++y) {
        std::uint8_t* dst = m_bits.data() + static_cast<std::ptrdiff_t>(y) * stride;
        std::uint64_t acc = 0;
        int pending = 0;
        auto put = [&](std::uint32_t bits, int len) {
            acc = (acc << len) | bits;
            pending += len;
            while (pending >= 8) {
                pending -= 8;
                *dst++ = static_cast<std::uint8_t>(~(acc >> pending));
            }
        };
        const int cluster = y % 3;
        const int base = 30 * (y / 3);
        int left, right;
        // The row indicators rotate through three forms by cluster, each offset by 30 per group of
        // three rows. With 40 rows, 1 column and level 2, row 0 gets left 13 and right 0, row 1
        // gets 6 and 13, and row 2 gets 0 and 6.
        if (cluster == 0) {
            left = base + (rows - 1) / 3;
            right = base + columns - 1;
        } else if (cluster == 1) {
            left = base + level * 3 + (rows - 1) % 3;
            right = base + (rows - 1) / 3;
        } else {
            left = base + columns - 1;
            right = base + level * 3 + (rows - 1) % 3;
        }
        const auto& table = patterns[static_cast<std::size_t>(cluster)];
        put(kStartPattern, 17);
        put(table[static_cast<std::size_t>(left)], 17);
        // Row y takes codewords y x columns up to the end of that row. cw now holds exactly rows x
        // columns entries.
        const int* rowWords = cw.data() + static_cast<std::ptrdiff_t>(y) * columns;
        for (int x = 0; x < columns; ++x)
            put(table[static_cast<std::size_t>(rowWords[x])], 17);
        put(table[static_cast<std::size_t>(right)], 17);
        put(kStopPattern, 18);
        if (pending > 0)
            *dst = static_cast<std::uint8_t>(~(acc << (8 - pending)));
    }
    m_codewords = std::move(cw);
    return true;
}

Pdf417Encoder::Size Pdf417Encoder::drawSize(std::string_view text, double aspect, int moduleWidth)
{
    // Size comes from the encoder's width() and rows() multiplied by moduleWidth. A failed encode
    // returns a default Size.
    Pdf417Encoder enc;
    if (!enc.encode(text, aspect))
        return {};
    return {enc.width() * moduleWidth, enc.rows() * moduleWidth};
}

} // namespace tessaryn
