#pragma once

#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QString>

namespace tessaryn {

// A text laid out the way TextRenderer draws it into a box, in dots, and
// whether the box costs it printed dots.
struct TextLayout {
    QRectF needed;    // the cells of its lines, aligned in the box
    QRectF ink;       // where its glyphs reach (the cells for several lines)
    bool cut = false; // the box clips dots the text would print

    // `font` at the printer's own size (TextRenderer::deviceFont), `box` in
    // dots, `objectFlags` the object's `alignment` bits (word break
    // included). `offset` is where the box lies on the label: glyphs land
    // differently a fraction of a dot further on.
    static TextLayout of(const QFont& font, const QRectF& box, int objectFlags, const QString& text, QPointF offset);

    // Half a dot either way is rounding of logical units to dots.
    static bool inside(const QRectF& outer, const QRectF& inner);
};

} // namespace tessaryn
