#pragma once

#include <string>
#include <string_view>

namespace tessaryn {

// The program's text is UTF-8. The 1-D encoders work on single bytes, as
// stored labels hold them; we take code points up to U+00FF as those bytes (so
// U+00CA is the FNC1 byte of Code 128) and refuse anything above, or text
// that is not valid UTF-8.
//
// Appends the bytes to `out` (cleared first). Returns false, leaving `out`
// unspecified, when a code point above U+00FF or a malformed sequence occurs.
bool utf8ToLatin1(std::string_view utf8, std::string& out);

// True when every byte is below 0x80 (no decoding needed).
bool isAscii(std::string_view text);

// True when the text is well-formed UTF-8 and holds only code points up to U+00FF.
bool isLatin1Representable(std::string_view utf8);

// Latin-1 bytes to UTF-8, the inverse of utf8ToLatin1 (used by tests and the CLI).
std::string latin1ToUtf8(std::string_view latin1);

} // namespace tessaryn
