#pragma once

#include "objects/LogicalRect.h"

#include <QColor>
#include <QPen>
#include <optional>

class QPainter;

namespace tessaryn {

struct DrawObjectFields;

// The outline pen of text and shapes: the stored style and width, square line
// ends, in the colour of this drawing. A pen narrower than one dot draws
// nothing, so none is made.
class ObjectPen {
public:
    static constexpr int kMinimumWidth = 100;

    static std::optional<QPen> make(const DrawObjectFields& fields, const QColor& colour);
    static Qt::PenStyle style(int penStyle);

    // The rectangle an outline is drawn on: right and bottom are exclusive
    // edges, so the outline runs one device pixel inside them and stays
    // within the object, as the pixels of the object itself do.
    static QRectF outlineRect(const QPainter& painter, const LogicalRect& rect);
};

} // namespace tessaryn
