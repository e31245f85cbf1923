#pragma once

#include "cups/LabelPage.h"
#include "print/PrinterLimits.h"

#include <QString>
#include <cstdio>
#include <optional>

namespace tessaryn {

// Reads the stream LabelStreamWriter writes. The stream comes from a filter
// that may have been fed anything, or from anyone allowed to print, so every
// label is checked against the printer's limits (PrinterLimits) before memory
// is taken for it.
class LabelStreamReader {
public:
    // Largest label side in dots (a 10 m tube at 8 dots per mm).
    static constexpr int kMaxSide = PrinterLimits::kMostLabelLines;

    explicit LabelStreamReader(std::FILE* in) : m_in(in) {}

    // False when the stream does not start with the header.
    bool readHeader();
    // The next label; nothing at the end of the stream or on damage
    // (then error() says what is wrong).
    std::optional<LabelPage> next();
    QString error() const { return m_error; }

private:
    std::optional<LabelPage> fail(const char* text);

    std::FILE* m_in;
    QString m_error;
};

} // namespace tessaryn
