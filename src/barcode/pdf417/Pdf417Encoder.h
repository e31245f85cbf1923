#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace tessaryn {

// PDF417 (ISO/IEC 15438) with the program's parameters: automatic
// error-correction level, columns and rows from the object's aspect value,
// pad codewords, and the bit matrix stored inverted (a set bit is light).
// Compaction: numeric for digit runs of 13 or more, text for printable ASCII
// runs, byte compaction for the rest.
//
// Text policy: the text is UTF-8. When every code point is at most U+00FF the
// symbol holds those code points as bytes, the program's bytes, with no ECI
// (readers take ISO 8859-1 by default). Other text would fail under a strict
// byte reading; we write it as UTF-8 behind ECI 000026 so readers show the
// right characters (GBK bytes with no ECI would be decoded by readers as the
// wrong characters).
class Pdf417Encoder {
public:
    struct Size {
        int width = 0;
        int height = 0;
    };
    enum class Error { None, TooLong };

    static constexpr int kMaxTextBytes = 5420;

    // `aspect` is the barcode object's `ratio` value A (r = 3 / A; A <= 0 acts as 1).
    bool encode(std::string_view text, double aspect);

    int rows() const { return m_rows; }
    int dataColumns() const { return m_columns; }
    int width() const { return m_rows ? 17 * m_columns + 69 : 0; } // modules
    int errorLevel() const { return m_level; }
    Error error() const { return m_error; }
    // Data codewords including the length codeword, before padding (n).
    int dataCodewordCount() const { return m_dataCount; }
    // Every codeword of the symbol in order: length, data, pads, error correction.
    const std::vector<int>& codewords() const { return m_codewords; }

    // Row by row, ceil(width / 8) bytes a row, most significant bit first,
    // inverted: a set bit is a light module.
    int rowBytes() const { return (width() + 7) / 8; }
    const std::vector<std::uint8_t>& bits() const { return m_bits; }
    bool isDark(int x, int y) const
    {
        return ((m_bits[static_cast<std::size_t>(y * rowBytes() + (x >> 3))] >> (7 - (x & 7))) & 1) == 0;
    }

    // The size query of the barcode object: the drawn area at module width w (rows one
    // module high), or an empty size when the text does not encode.
    static Size drawSize(std::string_view text, double aspect, int moduleWidth);

    // The compaction step alone: data codewords with a
    // placeholder length codeword first. Exposed for tests.
    static bool compact(std::string_view text, std::vector<int>& codewords);

private:
    void clear(Error e);

    std::vector<std::uint8_t> m_bits;
    std::vector<int> m_codewords;
    int m_rows = 0;
    int m_columns = 0;
    int m_level = 0;
    int m_dataCount = 0;
    Error m_error = Error::None;
};

} // namespace tessaryn
