#pragma once

#include <QString>
#include <cstdint>

namespace tessaryn {

// Counts a text like an odometer: only the countable characters (decimal
// digits, or ASCII letters) turn, every other character stays where it is and
// passes the carry on. Long serial numbers such as "CAB-000123-X" use it, so
// the text may be of any length.
class OdometerCounter {
public:
    enum class Countable {
        Digits,  // '0'..'9'
        Letters, // 'a'..'z' and 'A'..'Z', each keeping its case
    };

    // A counter never grows beyond this many characters by overflowing; past
    // it the overflow digits are no longer added (the countable characters
    // still turn). Only absurd counts on a counter with few countable
    // characters come near it.
    static constexpr qsizetype kMaxLength = 4096;

    // One step up. When the carry runs off the front, "1" is put before the
    // text (999 -> 1000, ZZ -> 1AA, A-9 -> 1A-0); a text with no countable
    // character at all gets "0001" appended instead (A-B -> A-B0001).
    static QString addOne(const QString& text, Countable countable);

    // One step down; a borrow running off the front is dropped, so the length
    // never changes (000 -> 999, AA -> ZZ).
    static QString subtractOne(const QString& text, Countable countable);

    // `steps` single steps at once: up for a positive count, down for a
    // negative one. Gives the same text as that many addOne/subtractOne calls,
    // without taking time proportional to the count.
    static QString advance(const QString& text, std::int64_t steps, Countable countable);
};

} // namespace tessaryn
