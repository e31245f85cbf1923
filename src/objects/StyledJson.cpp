/*
 * Writes a JSON value with jsoncpp's StyledWriter and then rescans the text once from left to
 * right. Escapes of code points from 0x80 up become UTF-8 bytes, and a valid surrogate pair
 * becomes one four-byte character. ASCII escapes, other backslash escapes and lone surrogates are
 * copied unchanged.
 */
#include "objects/StyledJson.h"

#include <json/writer.h>

namespace tessaryn {

namespace {

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The code unit of "\uXXXX" starting at pos, or -1.
int escapeAt(const std::string& s, size_t pos)
{
    // The escape needs six characters: a backslash, a 'u' and four hex digits.
    if (pos + 6 > s.size() || s[pos] != '\\' || s[pos + 1] != 'u')
        return -1;
    int value = 0;
    for (size_t i = pos + 2; i < pos + 6; ++i) {
        const int digit = hexValue(s[i]);
        if (digit < 0)
            return -1;
        value = value * 16 + digit;
    }
    return value;
}

void appendUtf8(std::string& out, char32_t cp)
{
    // For example, U+00E9 becomes the bytes 0xC3 0xA9.
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

} // namespace

std::string unescapeNonAscii(const std::string& json)
{
    std::string out;
    out.reserve(json.size());
    for (size_t i = 0; i < json.size();) {
        if (json[i] != '\\') {
            out += json[i++];
            continue;
        }
        const int unit = escapeAt(json, i);
        if (unit < 0x80) {
            // Not a \u escape, or one of ASCII: copy the escape whole so an
            // escaped backslash is never read as the start of another.
            out.append(json, i, std::min<size_t>(unit < 0 ? 2 : 6, json.size() - i));
            i += unit < 0 ? 2 : 6;
            continue;
        }
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            const int low = escapeAt(json, i + 6);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                appendUtf8(out, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(low) - 0xDC00));
                i += 12;
                continue;
            }
        }
        // This is a high surrogate without a valid low one after it, or a low surrogate on its
        // own.
        if (unit >= 0xD800 && unit <= 0xDFFF) {
            out.append(json, i, 6); // a lone surrogate stays escaped
        } else {
            appendUtf8(out, char32_t(unit));
        }
        i += 6;
    }
    return out;
}

QString styledJson(const Json::Value& value)
{
    Json::StyledWriter writer;
    return QString::fromStdString(unescapeNonAscii(writer.write(value)));
}

} // namespace tessaryn
