#pragma once

#include "view/editing/EditContext.h"

namespace tessaryn {

// Where the selection lies and how it is turned: stacking order, rotation,
// flips, alignment, nudging and suggested sizes.
namespace ArrangeCommands {

enum class Layer { Top, Bottom, Up, Down };
// Area alignment (Left2 ... Height2) and alignment to the head of the
// selection (Left ... Height) share these names.
enum class Align { Left, Middle, Right, Top, Center, Bottom, Width, Height };

// The head of the selection changes place in the drawing order.
bool moveLayer(const EditContext& ctx, Layer layer);
// Turns every selected object to 0, 90, 180 or 270 degrees, its box
// following its suggested size; false when nothing changed.
bool rotate(const EditContext& ctx, int angle);
// 0 none, 1 vertical, 2 horizontal; false when nothing changed.
bool flip(const EditContext& ctx, int mode);
// Against the printable area.
void alignToArea(const EditContext& ctx, Align align);
// Against the first selected object.
void alignToHead(const EditContext& ctx, Align align);
// Moves the selection one step; each repeat before a key-up (counter back
// to 0) moves one dot further than the last.
bool nudge(const EditContext& ctx, int dx, int dy, int& counter);
// Every selected object takes its suggested size.
bool autoSize(const EditContext& ctx);

} // namespace ArrangeCommands

} // namespace tessaryn
