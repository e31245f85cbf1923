/*
 * Turns EAN-13 and EAN-8 digit texts into strings of '0'/'1' modules, computes the modulo-10 check
 * digit, and reports widths, guard modules and the groups of human-readable digits. The public
 * text methods first convert UTF-8 to one byte per character through toBytes. They then hand the
 * bytes to static byte-level helpers (encode13, encode8, checkDigitOfBytes, textGroupsOfBytes),
 * which callers already holding bytes can use directly. digitOf reads any non-digit byte as 0, so
 * odd input still yields a full-length symbol; only a failed conversion or an unknown type gives
 * an empty result.
 */
#include "barcode/ean/CEAN_UPC.h"

#include "barcode/Latin1Text.h"

#include <cstring>

namespace tessaryn {

namespace {

// ISO/IEC 15420: guards, the parity patterns selected by the leading digit of
// an EAN-13 ('0' number set A, '1' number set B), and number sets A, B, C.
constexpr const char* kCentreGuard = "01010";
constexpr const char* kEndGuard = "101";
// For EAN-13 there is one character per left-half digit: '0' picks number set A and '1' picks set
// B. The character indexes the second dimension of kDigits, whose three columns are sets A, B and
// C.
constexpr const char* kParity[10] = {"000000", "001011", "001101", "001110", "010011",
                                     "011001", "011100", "010101", "010110", "011010"};
constexpr const char* kDigits[10][3] = {
    {"0001101", "0100111", "1110010"}, {"0011001", "0110011", "1100110"},
    {"0010011", "0011011", "1101100"}, {"0111101", "0100001", "1000010"},
    {"0100011", "0011101", "1011100"}, {"0110001", "0111001", "1001110"},
    {"0101111", "0000101", "1010000"}, {"0111011", "0010001", "1000100"},
    {"0110111", "0001001", "1001000"}, {"0001011", "0010111", "1110100"},
};

int digitOf(char c)
{
    return (c >= '0' && c <= '9') ? c - '0' : 0;
}

bool toBytes(std::string_view text, std::string& bytes)
{
    if (isAscii(text)) {
        bytes.assign(text);
        return true;
    }
    return utf8ToLatin1(text, bytes);
}

bool isEan13(std::string_view type) { return type == "EAN13"; }
bool isEan8(std::string_view type) { return type == "EAN8"; }

} // namespace

char CEAN_UPC::checkDigitOfBytes(std::string_view bytes)
{
    // Weights run from the right, starting with 3 on the last byte. For "1234567", the digits 7,
    // 5, 3, 1 sum to 16 (x3 = 48) and 6, 4, 2 sum to 12, giving 60. 60 % 10 is 0, so check becomes
    // 10 and then '0'.
    int sum3 = 0, sum1 = 0;
    bool three = true;
    for (auto it = bytes.rbegin(); it != bytes.rend(); ++it) {
        (three ? sum3 : sum1) += digitOf(*it);
        three = !three;
    }
    int check = 10 - ((3 * sum3 + sum1) % 10);
    if (check == 10)
        check = 0;
    return static_cast<char>('0' + check);
}

void CEAN_UPC::encode13(std::string_view bytes, char* out)
{
    // Padded with a 6 and zeros, or cut, to 12 characters.
    char d[12];
    // Short input is continued from kPad[0], so "12345" becomes "123456000000". Input longer than
    // 12 is cut, and any 13th character given is ignored: the check digit below is computed from
    // d.
    static const char kPad[] = "6000000000000";
    for (int i = 0; i < 12; ++i)
        d[i] = static_cast<std::size_t>(i) < bytes.size() ? bytes[static_cast<std::size_t>(i)]
                                                          : kPad[static_cast<std::size_t>(i) - bytes.size()];
    auto put = [&](const char* s, int n) {
        std::memcpy(out, s, static_cast<std::size_t>(n));
        out += n;
    };
    put(kEndGuard, 3);
    // The leading digit is not drawn as bars. It only chooses the A/B mix of the next six digits;
    // '0' keeps all six in set A.
    const char* parity = kParity[digitOf(d[0])];
    for (int i = 1; i <= 6; ++i)
        put(kDigits[digitOf(d[i])][parity[i - 1] - '0'], 7);
    put(kCentreGuard, 5);
    for (int i = 7; i <= 11; ++i)
        put(kDigits[digitOf(d[i])][2], 7);
    // For exactly 12 digits, even indices get weight 1 and odd indices weight 3. This is the same
    // right-to-left weighting that checkDigitOfBytes applies.
    int sum1 = 0, sum3 = 0;
    for (int i = 0; i < 12; i += 2) {
        sum1 += digitOf(d[i]);
        sum3 += digitOf(d[i + 1]);
    }
    int check = 10 - ((3 * sum3 + sum1) % 10);
    if (check == 10)
        check = 0;
    put(kDigits[check][2], 7);
    put(kEndGuard, 3);
}

void CEAN_UPC::encode8(std::string_view bytes, char* out)
{
    char d[8];
    // Padded with '0' or cut to seven digits. The check digit then makes eight, giving 3 + 4x7 + 5
    // + 4x7 + 3 = 67 modules.
    for (int i = 0; i < 7; ++i)
        d[i] = static_cast<std::size_t>(i) < bytes.size() ? bytes[static_cast<std::size_t>(i)] : '0';
    d[7] = checkDigitOfBytes(std::string_view(d, 7));
    auto put = [&](const char* s, int n) {
        std::memcpy(out, s, static_cast<std::size_t>(n));
        out += n;
    };
    put(kEndGuard, 3);
    for (int i = 0; i < 4; ++i)
        put(kDigits[digitOf(d[i])][0], 7);
    put(kCentreGuard, 5);
    for (int i = 4; i < 8; ++i)
        put(kDigits[digitOf(d[i])][2], 7);
    put(kEndGuard, 3);
}

std::string CEAN_UPC::encodeEAN13(std::string_view text) const
{
    std::string bytes;
    if (!toBytes(text, bytes))
        return {};
    std::string out(kEan13Modules, '0');
    encode13(bytes, out.data());
    return out;
}

std::string CEAN_UPC::encodeEAN8(std::string_view text) const
{
    std::string bytes;
    if (!toBytes(text, bytes))
        return {};
    std::string out(kEan8Modules, '0');
    encode8(bytes, out.data());
    return out;
}

std::string CEAN_UPC::encode(std::string_view text, std::string_view type) const
{
    if (isEan13(type))
        return encodeEAN13(text);
    if (isEan8(type))
        return encodeEAN8(text);
    return {};
}

std::string CEAN_UPC::checkDigit(std::string_view text) const
{
    std::string bytes;
    if (!toBytes(text, bytes))
        return {};
    return std::string(1, checkDigitOfBytes(bytes));
}

int CEAN_UPC::quietZone(std::string_view type)
{
    return isEan13(type) ? 9 : 7;
}

int CEAN_UPC::width(int moduleWidth, std::string_view text, std::string_view type) const
{
    const int modules = static_cast<int>(encode(text, type).size());
    // For EAN-13 this is (95 + 18) x moduleWidth. For an unknown type, encode returns "", so the
    // result is just 14 x moduleWidth.
    return (modules + 2 * quietZone(type)) * moduleWidth;
}

bool CEAN_UPC::isGuardModule(int i, std::string_view type)
{
    // Guard indexes: EAN-13 uses 0-2, 45-49 (after 3 + 6x7 modules) and 92-94. EAN-8 uses 0-2,
    // 31-35 and 64-66.
    if (isEan13(type))
        return i < 3 || (i > 44 && i < 50) || i > 91;
    if (isEan8(type))
        return i < 3 || (i > 30 && i < 36) || i > 63;
    return false;
}

// out must have room for 95 characters whatever the type. Nothing is written for other types.
int CEAN_UPC::encodeBytes(std::string_view bytes, std::string_view type, char* out)
{
    if (isEan13(type)) {
        encode13(bytes, out);
        return kEan13Modules;
    }
    if (isEan8(type)) {
        encode8(bytes, out);
        return kEan8Modules;
    }
    return 0;
}

std::vector<CEAN_UPC::TextGroup> CEAN_UPC::textGroups(std::string_view text, std::string_view type) const
{
    std::string bytes;
    if (!toBytes(text, bytes))
        return {};
    return textGroupsOfBytes(bytes, type);
}

std::vector<CEAN_UPC::TextGroup> CEAN_UPC::textGroupsOfBytes(std::string_view bytes, std::string_view type)
{
    std::vector<TextGroup> groups;
    if (!isEan13(type) && !isEan8(type))
        return groups;
    // The caller's text with its check digit, not the padded encoder text.
    std::string full;
    full.reserve(bytes.size() + 1);
    full.append(bytes);
    full.push_back(checkDigitOfBytes(bytes));
    // Substrings are cut at Latin-1 byte offsets. Each piece is turned back into UTF-8 only when
    // some byte is non-ASCII, so no multi-byte character is split.
    const bool ascii = isAscii(full);
    auto piece = [&](std::size_t from, std::size_t n) {
        if (from >= full.size())
            return std::string();
        const std::string_view v = std::string_view(full).substr(from, n);
        return ascii ? std::string(v) : latin1ToUtf8(v);
    };
    // Takes the final n characters, or the whole text when it is shorter. For "400638133393", full
    // is "4006381333931", so the three groups are "4", "006381" and "333931".
    auto last = [&](std::size_t n) { return piece(full.size() >= n ? full.size() - n : 0, n); };
    groups.reserve(3);
    if (isEan13(type)) {
        groups.push_back({-8, piece(0, 1)});
        groups.push_back({4, piece(1, 6)});
        groups.push_back({51, last(6)});
    } else {
        groups.push_back({4, piece(0, 4)});
        groups.push_back({37, last(4)});
    }
    return groups;
}

} // namespace tessaryn
