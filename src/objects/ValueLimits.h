#pragma once

namespace tessaryn {

// The longest text an object value or a data value may hold, in characters.
// Far beyond anything a label shows (a QR Code holds at most 7089 digits),
// and short enough that drawing a damaged file's value stays quick.
inline constexpr int kMaxValueChars = 65536;

} // namespace tessaryn
