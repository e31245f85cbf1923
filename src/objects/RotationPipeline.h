#pragma once

#include "objects/LogicalRect.h"

#include <QColor>
#include <functional>

class QPainter;

namespace tessaryn {

// Draws an object's content turned and mirrored. The content is drawn
// unturned on an off-screen surface filled with the key colour, the surface
// is turned counter-clockwise by `degree` and mirrored by `flip`, and copied
// onto the target leaving out every pixel of the key colour — including key
// coloured pixels the content drew itself.
class RotationPipeline {
public:
    static const QColor kKeyColour; // RGB(255, 0, 255)

    // Draws the content into `rect` of `painter` (logical units). `direct`
    // is true when nothing is turned: only then may text be anti-aliased,
    // since blended pixels must never meet the key colour.
    using Content = std::function<void(QPainter& painter, const LogicalRect& rect, bool direct)>;

    // `rect` is the object's rectangle on the target. degree turns counter-
    // clockwise; flip 1 swaps top and bottom, 2 left and right.
    static void draw(QPainter& painter, const LogicalRect& rect, int zoom, int degree, int flip,
                     const Content& content);
};

} // namespace tessaryn
