#pragma once

#include <string>
#include <string_view>

namespace tessaryn {

// The Code 128 set a "CODE128" barcode uses for its text:
// "C" for an even-length run of digits only, "A" when upper-case letters
// occur, otherwise "B". `text` is UTF-8.
//
// Text holding both upper- and lower-case letters gets "B": set A cannot
// encode lower case, so such text ("Cable-01") would print no barcode at
// all. The answer stays "A" when set A does encode the text (possible only
// through the Code B function byte), so stored labels whose barcode printed
// keep exactly the same symbol.
std::string ChooseCode128Set(std::string_view text);

} // namespace tessaryn
