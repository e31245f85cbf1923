#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tessaryn {

// An encoded one-dimensional symbol as a list of bar and space elements
// (ISO/IEC 15417). Code 128 fills it with single-module elements, Code 39 with
// narrow and wide ones. The list only describes the symbol; painting it is
// the barcode object's business.
class CBarElements {
public:
    static constexpr int kCapacity = 4096;

    enum ElementFlag : std::uint8_t {
        ElementBar = 1,  // dark; clear means space
        ElementWide = 2, // wide ratio modules wide; clear means one module
        ElementLong = 4, // reaches the long bottom edge (no encoder sets it)
    };

    enum CodeSet { SetA = 0, SetB = 1, SetC = 2 };

    CBarElements() { reset(); }

    // Clears every flag, count 0, wide ratio 3. Every use begins with it.
    // (Flags past the count read as 0 through element(); the storage itself
    // is only written where elements are appended, which keeps encoding
    // cheap: the list is 4 KB.)
    void reset();

    // Code 128 (ISO/IEC 15417) in the start set `codeSet` (0 A, 1 B, 2 C).
    // `text` is UTF-8; code points up to U+00FF are the bytes of the Code 128 tables.
    // Resets the list first. On failure the list stays empty.
    bool encodeCode128(std::string_view text, int codeSet);
    // The same for text already in bytes (code points up to U+00FF).
    bool encodeCode128Bytes(std::string_view bytes, int codeSet);

    // Code 39 (ISO/IEC 16388), framed with "*", no check character.
    bool encodeCode39(std::string_view text);
    bool encodeCode39Bytes(std::string_view bytes);

    // Sum over the elements of (wide ratio if wide else 1) x module width.
    int totalWidth(int moduleWidth) const;

    int count() const { return m_count; }
    int wideRatio() const { return m_wideRatio; }
    // Flag byte of element i; 0 for any i at or past the count.
    std::uint8_t element(int i) const
    {
        return i >= 0 && i < m_count ? m_flags[static_cast<std::size_t>(i)] : std::uint8_t(0);
    }
    // The count() valid flag bytes.
    const std::uint8_t* elements() const { return m_flags.data(); }

    // The symbol as a row of modules, 1 = dark, appended to `out`.
    void appendModules(std::vector<std::uint8_t>& out) const;

    // The Code 128 check value of a byte text in a start set, or -1 when the
    // text does not encode (the set-switch pass). Exposed for tests.
    static int code128CheckValue(std::string_view bytes, int codeSet);

    // Longest byte text the list can hold for Code 39 (407 characters).
    static constexpr int kMaxCode39Text = kCapacity / 10 - 2;

private:
    std::array<std::uint8_t, kCapacity> m_flags; // valid up to m_count
    int m_count = 0;
    int m_wideRatio = 3;
    int m_wideCount = 0; // elements with ElementWide, so widths need no walk
};

} // namespace tessaryn
