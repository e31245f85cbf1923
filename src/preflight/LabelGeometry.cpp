/*
 * Turns print label settings into rectangles in printer dots and places an object's content on the
 * label the way the render worker draws it. Positions stay in logical units, shifted by the origin
 * the constructor works out, until dots() divides them by 100 at the end. The static helpers read
 * only an object's own turn, mirror and position.
 */
#include "preflight/LabelGeometry.h"

#include "objects/DrawObjectFields.h"
#include "print/RenderWorker.h"

#include <QTransform>

namespace tessaryn {

namespace {

int turnOf(const DrawObjectFields& f)
{
    // Brings any stored degree into 0..359: -90 gives (-90 + 360) % 360 = 270, and 450 gives 90.
    return ((f.degree % 360) + 360) % 360;
}

QRectF dots(const QRectF& logical)
{
    return QRectF(logical.x() / 100.0, logical.y() / 100.0, logical.width() / 100.0, logical.height() / 100.0);
}

} // namespace

LabelGeometry::LabelGeometry(const PrintLabelSettings& label)
{
    // The same shift RenderWorker::drawForPrint asks the renderer for.
    const int padding = RenderWorker::crossTapePadding(label);
    m_origin = QPoint(label.leftMargin, label.topMargin);
    // Only a label with a non-zero direction gets the cross-tape shift.
    if (label.direction != 0)
        m_origin += QPoint(padding / 4 * 100, 0);
    m_label = QRect(0, 0, label.widthDots(), label.heightDots());
    // Margins and sizes are in logical units; dividing by 100 gives dots, as dots() does.
    m_printable = QRect(label.leftMargin / 100, label.topMargin / 100,
                        (label.width - label.leftMargin - label.rightMargin) / 100,
                        (label.height - label.topMargin - label.bottomMargin) / 100);
}

bool LabelGeometry::isTurned(const DrawObjectFields& f)
{
    return turnOf(f) != 0 || f.flip != 0;
}

bool LabelGeometry::isQuarterTurn(const DrawObjectFields& f)
{
    // An unturned object (0) also counts as a quarter turn.
    return turnOf(f) % 90 == 0;
}

QSize LabelGeometry::contentSize(const DrawObjectFields& f)
{
    const LogicalRect r = f.position.normalized();
    const int turn = turnOf(f);
    if (turn == 90 || turn == 270)
        return {r.height(), r.width()};
    return {r.width(), r.height()};
}

QRectF LabelGeometry::footprint(const DrawObjectFields& f) const
{
    // In floating point: a damaged label's coordinates may lie near the
    // limits of an int.
    return dots(f.position.normalized().toRectF().translated(m_origin));
}

QRectF LabelGeometry::toLabel(const DrawObjectFields& f, const QRectF& content) const
{
    const QRectF r = f.position.normalized().toRectF().translated(m_origin);
    QRectF placed = content;
    if (isTurned(f)) {
        // As the rotation pipeline does it: turn counter-clockwise, move the
        // turned surface back to the object's corner, then mirror.
        const QSize size = contentSize(f);
        QTransform t;
        t.rotate(-turnOf(f));
        const QRectF whole = t.mapRect(QRectF(0, 0, size.width(), size.height()));
        // Example: an object 300 wide and 100 high turned 90 has 100x300 content, which turned by
        // -90 spans (0,-100)-(300,0); shifting by whole's top-left brings it back to 0,0 at
        // 300x100, so the content's top-left corner lands at the object's bottom-left.
        placed = t.mapRect(content).translated(-whole.topLeft());
        if (f.flip == 1)
            placed = QRectF(placed.left(), whole.height() - placed.bottom(), placed.width(), placed.height());
        else if (f.flip == 2)
            placed = QRectF(whole.width() - placed.right(), placed.top(), placed.width(), placed.height());
    }
    return dots(placed.translated(r.topLeft()));
}

} // namespace tessaryn
