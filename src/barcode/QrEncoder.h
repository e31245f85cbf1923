#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace tessaryn {

// QR Code Model 2 (ISO/IEC 18004) as the program builds it: the program's segment
// classes and its two merging passes, version growth from the requested
// version, Reed-Solomon over GF(256), interleaving, function patterns, format
// and version information. The barcode object always asks for level M,
// version 1 with growth and mask 1.
//
// Text policy (DESIGN.md 5): the text is the program's UTF-8 and its bytes go
// into the symbol unchanged; non-ASCII text is therefore written as UTF-8
// bytes in byte mode. GBK double-byte characters are deliberately not put in
// Kanji mode: standard readers decode Kanji mode as Shift JIS, i.e. as the
// wrong characters. No ECI header is written, so symbols of stored labels
// stay the same; readers guess UTF-8 from the bytes.
class QrEncoder {
public:
    enum Level { LevelL = 0, LevelM = 1, LevelQ = 2, LevelH = 3 };
    enum Mode : std::uint8_t { Numeric = 0, Alphanumeric = 1, Byte = 2 };

    struct Segment {
        Mode mode;
        int count; // characters (bytes) in the segment
    };

    enum class Error { None, EmptyText, BadParameter, TooLong };

    // level 0-3 (L, M, Q, H); version 1-40 (0 or less: 1); grow: a larger
    // version may replace the requested one; mask 0-7, or -1 to choose by
    // the standard's penalty rules. Returns false for an empty text, text
    // needing more than version 40 holds, or a bit stream over 23648 bits;
    // the symbol then has no modules.
    bool encode(int level, int version, bool grow, int mask, std::string_view text);

    int moduleCount() const { return m_size; }
    int version() const { return m_version; }
    int level() const { return m_level; }
    int mask() const { return m_mask; }
    Error error() const { return m_error; }
    // Whether module (column, row) is dark.
    bool isDark(int column, int row) const
    {
        return m_modules[static_cast<std::size_t>(row * m_size + column)] != 0;
    }
    // Row by row, 1 = dark.
    const std::vector<std::uint8_t>& modules() const { return m_modules; }
    // Segments of the last encoding and the length of its data bit stream
    // (headers and data, without terminator and padding).
    const std::vector<Segment>& segments() const { return m_segments; }
    int dataBits() const { return m_dataBits; }

    // Segmentation and merging for one count-indicator group (0: versions 1-9,
    // 1: 10-26, 2: 27-40). Exposed for tests.
    static std::vector<Segment> segment(std::string_view bytes, int group);
    // Segment header plus data bits.
    static int bitLength(Mode mode, int count, int group);
    // Data codewords of a version at a level.
    static int dataCodewords(int version, int level);

private:
    void clear(Error e);

    std::vector<std::uint8_t> m_modules;
    std::vector<Segment> m_segments;
    int m_size = 0;
    int m_version = 0;
    int m_level = LevelM;
    int m_mask = 1;
    int m_dataBits = 0;
    Error m_error = Error::None;
};

} // namespace tessaryn
