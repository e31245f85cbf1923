#include "preflight/AreaInspector.h"

#include "objects/CDrawObj.h"
#include "objects/KindCode.h"
#include "platform/Translator.h"

namespace tessaryn {

namespace {
// A line's rectangle has no width; half a dot either way is rounding.
constexpr qreal kTolerance = 0.5;

bool within(const QRectF& outer, const QRectF& inner)
{
    return inner.left() >= outer.left() - kTolerance && inner.top() >= outer.top() - kTolerance &&
           inner.right() <= outer.right() + kTolerance && inner.bottom() <= outer.bottom() + kTolerance;
}

bool meets(const QRectF& a, const QRectF& b)
{
    return a.left() < b.right() && b.left() < a.right() && a.top() < b.bottom() && b.top() < a.bottom();
}
} // namespace

void AreaInspector::checkJob(const CheckedObject& object) const
{
    const DrawObjectFields& f = object.object->fields();
    if (f.shape == kKindText || f.shape == kKindBarcode)
        return;
    const LabelGeometry& g = m_scope.geometry;
    const QRectF rect = g.footprint(f);
    if (within(QRectF(g.printableRect()), rect))
        return;
    // A line along an edge has an empty rectangle: give it a dot to meet with.
    const QRectF probe = rect.adjusted(0, 0, rect.width() > 0 ? 0 : 1, rect.height() > 0 ? 0 : 1);
    const QString message = meets(QRectF(g.labelRect()), probe)
        ? Translate(QStringLiteral("对象超出可打印区域"))
        : Translate(QStringLiteral("对象在标签之外，不会打印"));
    m_scope.add(object, PreflightFinding::Kind::OutsidePrintableArea, message, rect, nullptr);
}

} // namespace tessaryn
