#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tessaryn {

// EAN-13 and EAN-8 (ISO/IEC 15420): module strings, check digits,
// widths with quiet zones and what a drawing needs (guard modules and the
// groups of human-readable digits). Painting is the barcode object's job.
//
// Texts are UTF-8; code points up to U+00FF are read one byte each (a
// non-digit reads as digit 0, so stored labels keep their symbol). Text with a code point
// above U+00FF fails: an empty module string.
class CEAN_UPC {
public:
    // One group of human-readable digits and where its top-left corner goes,
    // in modules from the first bar module (x0); negative is left of it.
    struct TextGroup {
        int moduleOffset;
        std::string text;
    };

    static constexpr int kEan13Modules = 95;
    static constexpr int kEan8Modules = 67;

    // 95 characters of '0' (space) and '1' (bar), or "" on failure.
    std::string encodeEAN13(std::string_view text) const;
    // 67 characters, or "" on failure.
    std::string encodeEAN8(std::string_view text) const;
    // "EAN13" or "EAN8"; any other type gives "".
    std::string encode(std::string_view text, std::string_view type) const;

    // The digit filter on the text as given: "0".."9", or "" on failure.
    std::string checkDigit(std::string_view text) const;

    // (module string length + 2 x quiet zone) x module width: 113 w for
    // EAN-13, 81 w for EAN-8; other types give the EAN-8 quiet zones (14 w).
    int width(int moduleWidth, std::string_view text, std::string_view type) const;

    // Quiet zone of one side in modules: 9 (EAN-13), 7 (EAN-8 and others).
    static int quietZone(std::string_view type);

    // Whether module i is a guard module, drawn 4 modules longer.
    static bool isGuardModule(int i, std::string_view type);

    // The human-readable groups for `text` (the caller's text, to which the
    // check digit is appended): EAN-13 first digit at -8, characters 1-6 at
    // 4 and the last six at 51; EAN-8 first four at 4 and last four at 37.
    std::vector<TextGroup> textGroups(std::string_view text, std::string_view type) const;

    // The byte-level encoder behind encode(): writes the '0'/'1' modules of
    // `bytes` (code points up to U+00FF, one byte each) to `out` (room for 95)
    // and returns their count, 0 for a type other than EAN13 / EAN8.
    static int encodeBytes(std::string_view bytes, std::string_view type, char* out);
    // textGroups() for text already in bytes.
    static std::vector<TextGroup> textGroupsOfBytes(std::string_view bytes, std::string_view type);

private:
    static char checkDigitOfBytes(std::string_view bytes);
    static void encode13(std::string_view bytes, char* out);
    static void encode8(std::string_view bytes, char* out);
};

} // namespace tessaryn
