#pragma once

#include <string>
#include <string_view>

namespace tessaryn {

// The Code 128 set a "CODE128" barcode uses for its text:
// "C" for an even-length run of digits only, "A" when upper-case letters
// occur, otherwise "B". `text` is UTF-8.
//
// Mended: the original answered "A" for text holding both upper- and
// lower-case letters, a set that cannot encode lower case, so such text
// ("Cable-01") printed no barcode at all. We answer "B" in that case unless
// set A would in fact encode the text (possible only through the Code B
// function byte), so every text that encoded before keeps its symbol.
std::string ChooseCode128Set(std::string_view text);

} // namespace tessaryn
