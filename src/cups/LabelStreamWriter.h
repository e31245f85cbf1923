#pragma once

#include "cups/LabelPage.h"

#include <cstdio>

namespace tessaryn {

// Writes the labels of a job in the stream the tessaryn backend reads
// (MIME type application/vnd.tessaryn-labels): a stream header, then per
// label a fixed header and its 1-bit lines.
//
//   "TESSARYN-LABELS\n"
//   per label: "LBL1", then eight big-endian 32-bit values: width, height,
//   direction, dots per mm, cross-tape dots, flags (1 heat-shrink tube,
//   2 mirror, 4 auto cut, 8 cut marks) and two reserved zeros; then height rows of
//   ceil(width / 8) bytes, first pixel in the most significant bit, 1 dark.
class LabelStreamWriter {
public:
    explicit LabelStreamWriter(std::FILE* out) : m_out(out) {}

    bool writeHeader();
    bool write(const LabelPage& page);

private:
    std::FILE* m_out;
};

} // namespace tessaryn
