// Code 39 (ISO/IEC 16388) into the element list: narrow and wide elements,
// framed with "*".
#include "barcode/CBarElements.h"

#include "barcode/Latin1Text.h"

#include <array>
#include <cstring>
#include <string>

namespace tessaryn {

namespace {

// ISO/IEC 16388, Table 1: the 44 characters of Code 39 with their nine
// elements (bar, space, ... bar; w wide, n narrow) and the narrow
// inter-character gap as the tenth element.
struct Code39Char {
    char ch;
    const char* pattern;
};
constexpr Code39Char kCode39[] = {
    {'0', "nnnwwnwnnn"}, {'1', "wnnwnnnnwn"}, {'2', "nnwwnnnnwn"}, {'3', "wnwwnnnnnn"},
    {'4', "nnnwwnnnwn"}, {'5', "wnnwwnnnnn"}, {'6', "nnwwwnnnnn"}, {'7', "nnnwnnwnwn"},
    {'8', "wnnwnnwnnn"}, {'9', "nnwwnnwnnn"}, {'A', "wnnnnwnnwn"}, {'B', "nnwnnwnnwn"},
    {'C', "wnwnnwnnnn"}, {'D', "nnnnwwnnwn"}, {'E', "wnnnwwnnnn"}, {'F', "nnwnwwnnnn"},
    {'G', "nnnnnwwnwn"}, {'H', "wnnnnwwnnn"}, {'I', "nnwnnwwnnn"}, {'J', "nnnnwwwnnn"},
    {'K', "wnnnnnnwwn"}, {'L', "nnwnnnnwwn"}, {'M', "wnwnnnnwnn"}, {'N', "nnnnwnnwwn"},
    {'O', "wnnnwnnwnn"}, {'P', "nnwnwnnwnn"}, {'Q', "nnnnnnwwwn"}, {'R', "wnnnnnwwnn"},
    {'S', "nnwnnnwwnn"}, {'T', "nnnnwnwwnn"}, {'U', "wwnnnnnnwn"}, {'V', "nwwnnnnnwn"},
    {'W', "wwwnnnnnnn"}, {'X', "nwnnwnnnwn"}, {'Y', "wwnnwnnnnn"}, {'Z', "nwwnwnnnnn"},
    {'-', "nwnnnnwnwn"}, {'.', "wwnnnnwnnn"}, {' ', "nwwnnnwnnn"}, {'*', "nwnnwnwnnn"},
    {'$', "nwnwnwnnnn"}, {'/', "nwnwnnnwnn"}, {'+', "nwnnnwnwnn"}, {'%', "nnnwnwnwnn"},
};
static_assert(sizeof(kCode39) / sizeof(kCode39[0]) == 44);

// Per byte: its ten element flags, or a zero first flag (a character always
// starts with a bar) when the byte is not in the table. Lower case maps to
// the upper-case pattern, the encoder's upper-casing.
using ElementRow = std::array<std::uint8_t, 10>;
const std::array<ElementRow, 256>& code39Rows()
{
    static const auto rows = [] {
        std::array<ElementRow, 256> t{};
        for (const auto& c : kCode39) {
            ElementRow row{};
            for (int j = 0; j < 10; ++j) {
                std::uint8_t f = (j % 2 == 0) ? CBarElements::ElementBar : 0;
                if (c.pattern[j] == 'w')
                    f |= CBarElements::ElementWide;
                row[static_cast<std::size_t>(j)] = f;
            }
            t[static_cast<unsigned char>(c.ch)] = row;
            if (c.ch >= 'A' && c.ch <= 'Z')
                t[static_cast<unsigned char>(c.ch - 'A' + 'a')] = row;
        }
        return t;
    }();
    return rows;
}

} // namespace

bool CBarElements::encodeCode39(std::string_view text)
{
    if (isAscii(text))
        return encodeCode39Bytes(text);
    std::string bytes;
    if (!utf8ToLatin1(text, bytes)) {
        reset();
        return false;
    }
    return encodeCode39Bytes(bytes);
}

bool CBarElements::encodeCode39Bytes(std::string_view bytes)
{
    reset();
    if (bytes.size() > static_cast<std::size_t>(kMaxCode39Text))
        return false;
    const auto& rows = code39Rows();
    // Checked in full before anything is written.
    for (unsigned char c : bytes)
        if (rows[c][0] == 0)
            return false;
    std::uint8_t* out = m_flags.data();
    const ElementRow& star = rows[static_cast<unsigned char>('*')];
    std::memcpy(out, star.data(), 10);
    out += 10;
    for (unsigned char c : bytes) {
        std::memcpy(out, rows[c].data(), 10);
        out += 10;
    }
    std::memcpy(out, star.data(), 10);
    out += 10;
    m_count = static_cast<int>(out - m_flags.data());
    m_wideCount = 3 * (static_cast<int>(bytes.size()) + 2); // three wide elements a character
    return true;
}

} // namespace tessaryn
