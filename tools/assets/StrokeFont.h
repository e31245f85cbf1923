#pragma once

#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QString>

namespace tessaryn {

// The few letters and digits the symbols need, drawn as strokes so that the
// generated pictures do not depend on the fonts of the machine.
class StrokeFont {
public:
    // Centreline of one glyph in a 10 × 14 cell (y downward); empty for a
    // character the font does not have.
    static QPainterPath glyph(QChar c);

    // Strokes `text` centred on `centre`, `height` pixels tall.
    static void draw(QPainter& painter, const QString& text, QPointF centre, double height, double penWidth);
};

} // namespace tessaryn
