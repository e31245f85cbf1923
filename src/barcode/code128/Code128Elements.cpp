// Code 128 (ISO/IEC 15417) into the element list: the values a text gives in
// its start set, the check value, and the module patterns.
#include "barcode/CBarElements.h"

#include "barcode/code128/Code128Tables.h"
#include "barcode/Latin1Text.h"

#include <cstring>
#include <string>

namespace tessaryn {

namespace {

using namespace code128;

// Most symbol characters that fit: start + data + check (11 each) + stop (13).
constexpr int kMaxCode128Values = (CBarElements::kCapacity - 13) / 11 - 2;

bool isSpaceChar(unsigned char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Reads the two characters at `pos` the way atoi reads them: leading blanks,
// an optional sign, digits to the first non-digit; no digits gives 0. The
// second character may lie past the end and then reads as a terminating zero,
// so an odd-length digit run keeps the elements stored labels printed.
int readPair(std::string_view bytes, std::size_t pos)
{
    unsigned char c[2] = {static_cast<unsigned char>(bytes[pos]),
                          pos + 1 < bytes.size() ? static_cast<unsigned char>(bytes[pos + 1]) : static_cast<unsigned char>(0)};
    int i = 0;
    while (i < 2 && c[i] != 0 && isSpaceChar(c[i]))
        ++i;
    bool negative = false;
    if (i < 2 && (c[i] == '+' || c[i] == '-')) {
        negative = c[i] == '-';
        ++i;
    }
    int value = 0;
    while (i < 2 && c[i] >= '0' && c[i] <= '9') {
        value = value * 10 + (c[i] - '0');
        ++i;
    }
    return negative ? -value : value;
}

// Walks the text as the byte and set-switch passes do and collects the data
// values. Returns the number of values, or -1 when a byte has no value, a set
// C number falls outside 0-106 or the symbol would not fit the list.
int collectValues(std::string_view bytes, int codeSet, std::uint8_t* values)
{
    const auto& tableA = setAValues();
    const auto& tableB = setBValues();
    int set = codeSet;
    int n = 0;
    const std::size_t len = bytes.size();
    for (std::size_t pos = 0; pos < len;) {
        if (n >= kMaxCode128Values)
            return -1;
        const auto byte = static_cast<unsigned char>(bytes[pos]);
        if (set == CBarElements::SetC) {
            const int a = tableA[byte];
            if (a == kCodeA || a == kCodeB || a == kFnc1) {
                values[n++] = static_cast<std::uint8_t>(a);
                if (a == kCodeA)
                    set = CBarElements::SetA;
                else if (a == kCodeB)
                    set = CBarElements::SetB;
                ++pos;
                continue;
            }
            const int v = readPair(bytes, pos);
            if (v < 0 || v >= kValueCount)
                return -1;
            values[n++] = static_cast<std::uint8_t>(v);
            pos += 2;
            continue;
        }
        const int v = (set == CBarElements::SetA ? tableA : tableB)[byte];
        if (v < 0)
            return -1;
        values[n++] = static_cast<std::uint8_t>(v);
        ++pos;
        if (set == CBarElements::SetA) {
            if (v == kCodeB)
                set = CBarElements::SetB;
            else if (v == kCodeC)
                set = CBarElements::SetC;
        } else {
            if (v == kCodeA)
                set = CBarElements::SetA;
            else if (v == kCodeC)
                set = CBarElements::SetC;
        }
    }
    return n;
}

} // namespace

int CBarElements::code128CheckValue(std::string_view bytes, int codeSet)
{
    if (codeSet < SetA || codeSet > SetC)
        return -1;
    std::uint8_t values[kMaxCode128Values + 1];
    const int n = collectValues(bytes, codeSet, values);
    if (n < 0)
        return -1;
    int sum = kStartA + codeSet;
    for (int i = 0; i < n; ++i)
        sum += values[i] * (i + 1);
    return sum % 103;
}

bool CBarElements::encodeCode128(std::string_view text, int codeSet)
{
    if (isAscii(text))
        return encodeCode128Bytes(text, codeSet);
    std::string bytes;
    if (!utf8ToLatin1(text, bytes)) {
        reset();
        return false;
    }
    return encodeCode128Bytes(bytes, codeSet);
}

bool CBarElements::encodeCode128Bytes(std::string_view bytes, int codeSet)
{
    reset();
    if (codeSet < SetA || codeSet > SetC)
        return false;
    // A set C pair is the most text one symbol character takes: anything
    // longer than this cannot fit and is refused before walking it.
    if (bytes.size() > static_cast<std::size_t>(2 * kMaxCode128Values))
        return false;

    // Everything is checked before the first element is written, so a
    // failing text never leaves a partial symbol behind.
    std::uint8_t values[kMaxCode128Values + 1];
    const int n = collectValues(bytes, codeSet, values);
    if (n < 0)
        return false;
    const int start = kStartA + codeSet;
    int sum = start;
    for (int i = 0; i < n; ++i)
        sum += values[i] * (i + 1);

    const auto& patterns = modulePatterns();
    std::uint8_t* out = m_flags.data();
    auto append = [&](int value) {
        const ModulePattern& p = patterns[static_cast<std::size_t>(value)];
        std::memcpy(out, p.modules.data(), p.length);
        out += p.length;
    };
    append(start);
    for (int i = 0; i < n; ++i)
        append(values[i]);
    append(sum % 103);
    append(kStop);
    m_count = static_cast<int>(out - m_flags.data());
    return true;
}

} // namespace tessaryn
