#pragma once

#include "view/editing/EditContext.h"

#include <array>

namespace tessaryn {

// Font size steps of the selected text objects.
namespace FontCommands {

inline constexpr std::array<short, 37> kSizes = {5,  6,  7,  8,  9,  10, 11, 12,  14,  16,  18,  20,  22,
                                                 24, 26, 28, 32, 36, 40, 44, 48, 52,  56,  60,  64,  68,
                                                 72, 80, 88, 96, 104, 112, 120, 128, 136, 144, 152};

// Each one false (and no history entry) when no text changed.
bool bigger(const EditContext& ctx);
bool smaller(const EditContext& ctx);
// The largest font whose text fits the printable area; the object then
// covers that area from where its top-left corner stands.
bool maximum(const EditContext& ctx);

} // namespace FontCommands

} // namespace tessaryn
