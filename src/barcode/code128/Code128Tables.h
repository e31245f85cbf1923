#pragma once

#include <array>
#include <cstdint>

namespace tessaryn::code128 {

// Symbol character values of ISO/IEC 15417.
inline constexpr int kShift = 98;
inline constexpr int kCodeC = 99;
inline constexpr int kCodeB = 100; // FNC4 in set B
inline constexpr int kCodeA = 101; // FNC4 in set A
inline constexpr int kFnc1 = 102;
inline constexpr int kStartA = 103;
inline constexpr int kStartB = 104;
inline constexpr int kStartC = 105;
inline constexpr int kStop = 106;
inline constexpr int kValueCount = 107;

// Bar/space widths of every symbol character, bar first (ISO/IEC 15417
// Table 1); six elements of 11 modules, the stop character seven of 13.
extern const char* const kWidths[kValueCount];

// Modules of every symbol character, 1 = bar, left to right; 11 entries
// (13 for the stop character, the last two bars being its termination bar).
struct ModulePattern {
    std::array<std::uint8_t, 13> modules;
    std::uint8_t length;
};
const std::array<ModulePattern, kValueCount>& modulePatterns();

// Byte -> value tables of the program: -1 where the byte has no
// value in that set.
const std::array<std::int8_t, 256>& setAValues();
const std::array<std::int8_t, 256>& setBValues();

} // namespace tessaryn::code128
