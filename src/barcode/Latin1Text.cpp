#include "barcode/Latin1Text.h"

#include <cstdint>

namespace tessaryn {

bool isAscii(std::string_view text)
{
    for (unsigned char c : text)
        if (c >= 0x80)
            return false;
    return true;
}

bool utf8ToLatin1(std::string_view utf8, std::string& out)
{
    out.clear();
    out.reserve(utf8.size());
    const std::size_t n = utf8.size();
    for (std::size_t i = 0; i < n;) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
            ++i;
            continue;
        }
        // Only two-byte sequences C2 80 .. C3 BF stay within U+0080..U+00FF;
        // every other lead byte is either malformed or above U+00FF.
        if ((c != 0xC2 && c != 0xC3) || i + 1 >= n)
            return false;
        const auto d = static_cast<unsigned char>(utf8[i + 1]);
        if ((d & 0xC0) != 0x80)
            return false;
        out.push_back(static_cast<char>(((c & 0x1F) << 6) | (d & 0x3F)));
        i += 2;
    }
    return true;
}

bool isLatin1Representable(std::string_view utf8)
{
    std::string scratch;
    return utf8ToLatin1(utf8, scratch);
}

std::string latin1ToUtf8(std::string_view latin1)
{
    std::string out;
    out.reserve(latin1.size() * 2);
    for (unsigned char c : latin1) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

} // namespace tessaryn
