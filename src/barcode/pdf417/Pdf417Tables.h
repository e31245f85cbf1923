#pragma once

#include <cstdint>

namespace tessaryn::pdf417 {

// Bar-space widths of the three codeword clusters (ISO/IEC 15438 Annex B).
extern const std::uint32_t kClusterWidths[3][929];

} // namespace tessaryn::pdf417
