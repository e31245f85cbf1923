#pragma once

#include "print/PrintLabelSettings.h"

#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QSize>

namespace tessaryn {

struct DrawObjectFields;

// Where things land on a printed label: the label and its printable area in
// dots, and an object's content mapped through its turn and mirror onto the
// label, as the render worker draws it.
class LabelGeometry {
public:
    explicit LabelGeometry(const PrintLabelSettings& label);

    // Where object coordinates start, in logical units: the margins, plus
    // the shift turned narrow labels get off the tape edge.
    QPoint origin() const { return m_origin; }
    QRect labelRect() const { return m_label; }
    QRect printableRect() const { return m_printable; }

    // The object's rectangle on the label, in dots.
    QRectF footprint(const DrawObjectFields& fields) const;
    // A rectangle in the object's content coordinates (logical units from
    // the content's top-left, unturned) on the label, in dots.
    QRectF toLabel(const DrawObjectFields& fields, const QRectF& content) const;

    // Width and height of the content in logical units: turned by 90 or 270
    // degrees the object's sides swap.
    static QSize contentSize(const DrawObjectFields& fields);
    static bool isTurned(const DrawObjectFields& fields);
    // Turns other than quarter turns draw onto a larger surface; their
    // content cannot be placed exactly.
    static bool isQuarterTurn(const DrawObjectFields& fields);

private:
    QPoint m_origin;
    QRect m_label;
    QRect m_printable;
};

} // namespace tessaryn
