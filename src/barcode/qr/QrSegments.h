#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace tessaryn::qr {

// Splitting a text into numeric, alphanumeric and byte segments
// (ISO/IEC 18004 7.4 and Annex J) and writing them as the data bit stream.
//
// The text is the program's UTF-8 and its bytes go into the symbol as they
// are: no byte pair is taken as Kanji, because standard readers decode Kanji
// mode as Shift JIS and would show other characters.

enum Mode : std::uint8_t { Numeric = 0, Alphanumeric = 1, Byte = 2 };

struct Segment {
    Mode mode;
    int count; // characters (bytes) in the segment
    bool operator==(const Segment&) const = default;
};

// Segment header plus data bits, for one count-indicator group (0: versions
// 1-9, 1: 10-26, 2: 27-40).
int bitLength(Mode mode, int count, int group);
// Length of the character-count indicator.
int countIndicatorBits(Mode mode, int group);
// Runs of one character class, then the two merging passes that shorten the
// bit stream: numeric next to alphanumeric, then towards byte mode.
std::vector<Segment> segment(std::string_view bytes, int group);
// Writes the segments of `bytes` into `out` (zeroed, large enough), most
// significant bit first; returns the number of bits written.
int writeSegments(const std::vector<Segment>& segments, std::string_view bytes, int group, std::uint8_t* out);

} // namespace tessaryn::qr
