/*
 * Picks a Code 128 start set by sorting each byte into digit, upper, lower or other; mixed-case
 * text keeps set A only when set A yields a check value.
 */
#include "barcode/code128/ChooseCode128Set.h"

#include "barcode/CBarElements.h"
#include "barcode/Latin1Text.h"

namespace tessaryn {

std::string ChooseCode128Set(std::string_view text)
{
    bool digit = false, upper = false, lower = false, other = false;
    for (unsigned char c : text) {
        if (c >= '0' && c <= '9')
            digit = true;
        else if (c >= 'A' && c <= 'Z')
            upper = true;
        else if (c >= 'a' && c <= 'z')
            lower = true;
        else
            other = true;
    }
    if (digit && !upper && !lower && !other && text.size() % 2 == 0)
        return "C";
    if (upper) {
        if (!lower)
            return "A";
        // The mend: keep "A" only where set A really encodes the text.
        std::string bytes;
        // A negative check value means some Latin-1 byte has no set A value; a text that does not
        // convert to Latin-1 also falls to B.
        if (utf8ToLatin1(text, bytes) && CBarElements::code128CheckValue(bytes, CBarElements::SetA) >= 0)
            return "A";
        return "B";
    }
    return "B";
}

} // namespace tessaryn
