#pragma once

#include <QString>
#include <cstdint>

namespace tessaryn {

// Whole numbers written in a base from 2 to 36, as serial numbers store them.
class BaseNumber {
public:
    // Reads `text` digit by digit: the running value is multiplied by `base`
    // and the digit added, in 32-bit arithmetic that wraps. A decimal digit
    // counts as itself and an ASCII letter of either case as 10 + its place in
    // the alphabet — even when that is not below the base, so "G" read in base
    // 16 adds 16. Any other character makes the whole result -1. Empty text
    // reads as 0; an unsupported base gives 0.
    static std::int32_t read(const QString& text, int base);

    // Writes `value` unsigned in `base` with upper-case letters ("0" for 0).
    // An unsupported base gives empty text.
    static QString write(std::uint32_t value, int base);

    // C's strtol in base 10 with a 32-bit long: leading blanks, an optional
    // sign, then as many decimal digits as follow; no digits reads as 0 and a
    // number out of range saturates at the nearest 32-bit limit.
    static std::int32_t readDecimalPrefix(const QString& text);
};

} // namespace tessaryn
