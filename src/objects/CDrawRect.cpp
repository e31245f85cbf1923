#include "objects/CDrawRect.h"

#include "objects/KeyboardModifiers.h"
#include "objects/KindCode.h"
#include "objects/ObjectHost.h"

#include <QPainter>
#include <QPainterPath>

namespace tessaryn {

namespace {
// A new object drawn as a mere click gets this size.
constexpr int kDefaultNewWidth = 5000;
constexpr int kDefaultNewHeight = 3000;
} // namespace

CDrawRect::CDrawRect(const LogicalRect& position, short shape)
    : CDrawObj(position)
{
    m_fields.shape = shape;
    m_fields.roundness = QPoint(1600, 1600);
}

void CDrawRect::announceCreated(ObjectView* view)
{
    layoutNew(view);
    CDrawObj::announceCreated(view);
    notifyPages("callback_SelectionChanged");
}

int CDrawRect::handleCount() const
{
    switch (m_fields.shape) {
    case kKindLine: return 2;
    case kKindRoundRect: return 9;
    default: return 8;
    }
}

QPoint CDrawRect::handlePoint(int handle, int zoom) const
{
    if (m_fields.shape == kKindLine && handle == 2)
        handle = 5;
    if (m_fields.shape == kKindRoundRect && handle == 9) {
        const LogicalRect r = m_fields.position.normalized();
        return {r.right - m_fields.roundness.x() / 2, r.bottom - m_fields.roundness.y() / 2};
    }
    return CDrawObj::handlePoint(handle, zoom);
}

Qt::CursorShape CDrawRect::handleCursor(int handle) const
{
    if (m_fields.shape == kKindLine && handle == 2)
        handle = 5;
    if (m_fields.shape == kKindRoundRect && handle == 9)
        return Qt::SizeAllCursor;
    return CDrawObj::handleCursor(handle);
}

void CDrawRect::draw(QPainter& painter, QPoint origin, int zoom, bool designMode, bool printing, int recordIndex,
                     bool)
{
    if (!m_fields.visible)
        return;
    const LogicalRect target = m_fields.position.translated(origin.x(), origin.y());
    drawContent(painter, target, zoom, designMode, printing, recordIndex);
}

void CDrawRect::drawContent(QPainter&, const LogicalRect&, int, bool, bool, int)
{
}

bool CDrawRect::intersects(const LogicalRect& band) const
{
    const LogicalRect rect = band.normalized();
    const LogicalRect pos = m_fields.position.normalized();
    switch (m_fields.shape) {
    case kKindRoundRect: {
        QPainterPath path;
        path.addRoundedRect(pos.toRectF(), m_fields.roundness.x() / 2.0, m_fields.roundness.y() / 2.0);
        return path.intersects(rect.toRectF());
    }
    case kKindEllipse: {
        QPainterPath path;
        path.addEllipse(pos.toRectF());
        return path.intersects(rect.toRectF());
    }
    case kKindPolygon:
        return true;
    default:
        break;
    }
    if (m_fields.shape < kKindText || m_fields.shape > kKindTable)
        return true;
    LogicalRect grown = pos;
    if (isTextOrTable())
        grown = pos.inflated(700, 700, 800, 800);
    else if (m_fields.shape == kKindLine)
        grown = pos.inflated(100, 100, 100, 100);
    return rect.contains(grown.topLeft()) || rect.contains(grown.bottomRight()) || rect.overlaps(grown);
}

void CDrawRect::moveHandleTo(int handle, QPoint point, ObjectView* view)
{
    if (m_fields.locked)
        return;
    if (m_fields.shape == kKindLine && handle == 2)
        handle = 5;
    if (m_fields.shape == kKindRoundRect && handle == 9) {
        // The corner handle may only make the corners smaller than half
        // the rectangle: it stays between the centre and the far corner.
        const LogicalRect r = m_fields.position.normalized();
        const int x = std::max(std::min(point.x(), r.right - 1), r.left + r.width() / 2);
        const int y = std::max(std::min(point.y(), r.bottom - 1), r.top + r.height() / 2);
        m_fields.roundness = QPoint((r.right - x) * 2, (r.bottom - y) * 2);
        markModified();
        invalidate();
        return;
    }
    CDrawObj::moveHandleTo(handle, point, view);
}

CDrawObj* CDrawRect::clone(ObjectHost* document) const
{
    auto* copy = new CDrawRect(m_fields.position.translated(1000, 1000), m_fields.shape);
    copyTo(*copy);
    if (document)
        document->addObject(copy);
    return copy;
}

void CDrawRect::layoutNew(ObjectView*)
{
    LogicalRect& r = m_fields.position;
    if ((m_fields.shape == kKindBox || m_fields.shape == kKindTable) && m_document) {
        const LabelSettings& label = m_document->labelSettings();
        r = {0, 0, label.printableWidth(), label.printableHeight()};
        if (m_fields.shape == kKindBox && m_fields.box.startsWith(QStringLiteral("B3")))
            r.bottom = r.top + boxLeftPieceHeight();
    } else if (r.isEmpty()) {
        r.right = r.left + kDefaultNewWidth;
        r.bottom = r.top + kDefaultNewHeight;
    }
    invalidate();
    markModified();
}

void CDrawRect::afterResize(bool ctrlWidth)
{
    const Qt::KeyboardModifiers modifiers = currentModifiers();
    const bool ctrlOrShift = modifiers & (Qt::ControlModifier | Qt::ShiftModifier);
    LogicalRect& r = m_fields.position;
    switch (m_fields.shape) {
    case kKindText:
        fitTextToRect(ctrlWidth, modifiers);
        break;
    case kKindBarcode:
        fitBarcodeToRect();
        break;
    case kKindLine:
        if (ctrlOrShift) {
            if (std::abs(r.width()) > std::abs(r.height()))
                r.bottom = r.top;
            else
                r.right = r.left;
        }
        break;
    case kKindRectangle:
    case kKindRoundRect:
    case kKindEllipse:
        if (ctrlOrShift)
            r.bottom = r.top + r.width();
        break;
    case kKindImage:
        if (ctrlOrShift) {
            const QSize size = pictureSize();
            if (size.width() > 0 && size.height() > 0)
                r.bottom = r.top + int(r.width() / (double(size.width()) / size.height()));
        }
        break;
    case kKindBox:
        if (m_fields.box.startsWith(QStringLiteral("B3")))
            r.bottom = r.top + boxLeftPieceHeight();
        break;
    default:
        break;
    }
}

bool CDrawRect::canAutoSize() const
{
    switch (m_fields.shape) {
    case kKindText:
    case kKindBarcode:
    case kKindImage:
    case kKindSymbol:
        return true;
    case kKindBox:
        return m_fields.box.startsWith(QStringLiteral("B8"));
    default:
        return false;
    }
}

void CDrawRect::fitTextToRect(bool, Qt::KeyboardModifiers)
{
}

void CDrawRect::fitBarcodeToRect()
{
}

QSize CDrawRect::pictureSize() const
{
    return {};
}

int CDrawRect::boxLeftPieceHeight() const
{
    return m_fields.position.height();
}

} // namespace tessaryn
