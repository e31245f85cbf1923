#pragma once

#include <cstddef>
#include <string>

namespace tessaryn::test {

// n bytes of the kind of text cable labels carry: letters of both cases,
// digits and punctuation, so encoders switch between their modes.
inline std::string mixedText(std::size_t n)
{
    const std::string piece = "Label 0042: heat-shrink tube, 3.2mm BLACK/WHITE x 1000; ";
    std::string s;
    while (s.size() < n)
        s += piece;
    s.resize(n);
    return s;
}

} // namespace tessaryn::test
