/*
 * Gives every drawing object its default behaviour: eight resize handles around the rectangle in
 * m_fields.position, handle squares and a hatched edit frame whose sizes are divided by the zoom,
 * hit tests, moving, copying and lookups of mirror objects by guid. Changes run through moveTo,
 * which invalidates the old and the new place, calls afterResize when the size changed, marks the
 * document edited and reports a position change. Each call to the document is skipped when
 * m_document is null, so an object without a document still moves and draws. Subclasses override
 * the virtual hooks, which here do nothing or return empty values.
 */
#include "objects/CDrawObj.h"

#include "objects/KindCode.h"
#include "objects/ObjectHost.h"
#include "objects/ObjectPen.h"
#include "objects/ObjectRecord.h"
#include "objects/ObjectView.h"
#include "platform/Settings.h"

#include <QMargins>
#include <QPainter>
#include <QPainterPath>

namespace tessaryn {

namespace {

// Handle squares and the edit frame keep their size on screen whatever the
// zoom: these are their sizes in logical units at 100 % (pixels × 10000).
constexpr int kHandleOuter = 70000;
// Each size is divided by the zoom: at zoom 100 the outer square is 700 units wide and starts 300
// units left of and above its handle point.
constexpr int kHandleOuterOffset = 30000;
constexpr int kHandleInner = 50000;
constexpr int kHandleInnerOffset = 20000;
constexpr int kEditFrameLeadingEdge = 70000;
constexpr int kEditFrameTrailingEdge = 80000;
// The hit box around a handle spans this many device pixels on each side, six pixels square in
// all.
constexpr int kHandleHitRadius = 3; // device pixels
// One dot in logical units; outlineReach pulls the exclusive right and bottom edges of a frame in
// by this much.
constexpr int kDotUnits = 100;

// How far an object's outline reaches past its rectangle: the pen is drawn
// centred on the edge, so the outer half of a thick frame lies outside. The
// right and bottom edges of a frame are exclusive: its outline there runs
// one dot further in.
QMargins outlineReach(const DrawObjectFields& f)
{
    // Only these kinds, and plain boxes, reach past their rectangle; every other kind gets no
    // margin.
    switch (f.shape) {
    case kKindText:
    case kKindLine:
    case kKindRectangle:
    case kKindRoundRect:
    case kKindEllipse:
    case kKindPolygon:
    case kKindTable:
        break;
    case kKindBox:
        if (f.box.isEmpty()) // a plain frame; named boxes draw their pieces inside
            break;
        return {};
    default:
        return {};
    }
    // Only the x part of penWidth counts as the stroke width.
    const int width = f.penWidth.x();
    if (!f.penEnabled || width < ObjectPen::kMinimumWidth || ObjectPen::style(f.penStyle) == Qt::NoPen)
        return {};
    // Half the width, rounded up: a pen 301 units wide reaches 151 units out.
    const int leading = (width + 1) / 2;
    // Lines and polygons are stroked on their points, with nothing moved in.
    const bool onPoints = f.shape == kKindLine || f.shape == kKindPolygon;
    // For a frame 301 units wide the trailing reach is 151 − 100 = 51; thin frames clamp to 0
    // rather than going negative.
    const int trailing = onPoints ? leading : std::max(0, leading - kDotUnits);
    // QMargins takes left, top, right, bottom, so the leading reach goes on left and top.
    return {leading, leading, trailing, trailing};
}

// A zoom of zero or below is read as 100 so the divisions by zoom never divide by zero.
int safeZoom(int zoom)
{
    return zoom > 0 ? zoom : 100;
}

// An 8×8 tile whose grey pixels lie where (x + y) is a multiple of 4, giving two diagonal lines
// per tile that join across tiles.
QImage hatchPattern()
{
    // Diagonal hatch, one line every four pixels.
    QImage image(8, 8, QImage::Format_RGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            image.setPixel(x, y, ((x + y) % 4 == 0) ? qRgb(128, 128, 128) : qRgb(255, 255, 255));
    return image;
}

} // namespace

// The new object gets a fresh guid and a font name chosen by the current language.
CDrawObj::CDrawObj(const LogicalRect& position)
{
    m_fields.position = position;
    m_fields.guid = NewGuidText();
    m_fields.fontname = CurrentLanguage() == QStringLiteral("Chinese") ? QStringLiteral("黑体")
                                                                       : QStringLiteral("Arial");
}

CDrawObj::~CDrawObj() = default;

// The view is not used; the document records a change named after this object's kind.
void CDrawObj::announceCreated(ObjectView*)
{
    if (m_document)
        m_document->recordChange(QStringLiteral("新建") + kindName());
}

// Corners and edge midpoints, numbered clockwise from the top-left corner.
int CDrawObj::handleCount() const
{
    return 8;
}

// The zoom matters only for text and tables, whose handles move out with the edit frame.
QPoint CDrawObj::handlePoint(int handle, int zoom) const
{
    LogicalRect r = m_fields.position;
    if (isTextOrTable()) {
        // Handles of text and tables sit outside their edit frame.
        const int grow = 40000 / safeZoom(zoom);
        r = r.inflated(grow, grow, grow, grow);
    }
    // Integer division: a rectangle from 0 to 5 puts its middle handles at 2.
    const int cx = r.left + r.width() / 2;
    const int cy = r.top + r.height() / 2;
    switch (handle) {
    case 1: return {r.left, r.top};
    case 2: return {cx, r.top};
    case 3: return {r.right, r.top};
    case 4: return {r.right, cy};
    case 5: return {r.right, r.bottom};
    case 6: return {cx, r.bottom};
    case 7: return {r.left, r.bottom};
    case 8: return {r.left, cy};
    // An unknown handle number falls back to the top-left corner.
    default: return {r.left, r.top};
    }
}

// Opposite handles share a cursor: 1 and 5 the falling diagonal, 3 and 7 the rising one, 2 and 6
// vertical, 4 and 8 horizontal.
Qt::CursorShape CDrawObj::handleCursor(int handle) const
{
    switch (handle) {
    case 1:
    case 5: return Qt::SizeFDiagCursor;
    case 2:
    case 6: return Qt::SizeVerCursor;
    case 3:
    case 7: return Qt::SizeBDiagCursor;
    case 4:
    case 8: return Qt::SizeHorCursor;
    default: return Qt::ArrowCursor;
    }
}

// The base draws nothing; each kind paints itself in its subclass.
void CDrawObj::draw(QPainter&, QPoint, int, bool, bool, int, bool)
{
}

void CDrawObj::drawTracker(QPainter& painter, QPoint origin, int state, int zoom) const
{
    if (state != 1 && state != 2)
        return;
    zoom = safeZoom(zoom);
    // Locked objects get grey squares, others blue.
    const QColor outer = m_fields.locked ? QColor(84, 84, 84) : QColor(1, 62, 153);
    const QColor inner = m_fields.locked ? QColor(130, 130, 130) : QColor(51, 114, 207);
    const int outerSide = kHandleOuter / zoom;
    const int innerSide = kHandleInner / zoom;
    // Uses the virtual handleCount and handlePoint, so a subclass's own handles, such as a
    // polygon's vertices, get squares too.
    for (int n = 1; n <= handleCount(); ++n) {
        const QPoint p = handlePoint(n, zoom) + origin;
        // The outer square first, then the smaller inner one over it, giving a two-tone mark.
        painter.fillRect(QRect(p.x() - kHandleOuterOffset / zoom, p.y() - kHandleOuterOffset / zoom, outerSide,
                               outerSide),
                         outer);
        painter.fillRect(QRect(p.x() - kHandleInnerOffset / zoom, p.y() - kHandleInnerOffset / zoom, innerSide,
                               innerSide),
                         inner);
    }
}

void CDrawObj::drawEditFrame(QPainter& painter, QPoint origin, int zoom) const
{
    if (!isTextOrTable())
        return;
    zoom = safeZoom(zoom);
    // Normalized so a rectangle dragged leftward or upward still gives a proper ring.
    const LogicalRect inner = m_fields.position.translated(origin.x(), origin.y()).normalized();
    const int lead = kEditFrameLeadingEdge / zoom;
    const int trail = kEditFrameTrailingEdge / zoom;
    // At zoom 100 the frame is 700 units wide on the left and top and 800 on the right and bottom.
    const LogicalRect outer = inner.inflated(lead, lead, trail, trail);
    QPainterPath ring;
    // With odd-even filling the inner rectangle cuts a hole, so only the ring between the two is
    // painted.
    ring.setFillRule(Qt::OddEvenFill);
    ring.addRect(outer.toRectF());
    ring.addRect(inner.toRectF());
    QBrush brush(hatchPattern());
    // The pattern is drawn in device pixels whatever the zoom.
    const qreal scale = painter.transform().m11();
    if (scale > 0)
        brush.setTransform(QTransform::fromScale(1.0 / scale, 1.0 / scale));
    painter.fillPath(ring, brush);
}

void CDrawObj::moveTo(const LogicalRect& rect, ObjectView* view, Qt::KeyboardModifiers modifiers)
{
    // A locked object ignores the move entirely: no redraw, no modified mark, no report.
    if (m_fields.locked)
        return;
    // Sizes are compared before the position is overwritten, so a plain move never calls
    // afterResize.
    const bool resized = rect.width() != m_fields.position.width() || rect.height() != m_fields.position.height();
    // The old place is invalidated before the position changes and the new one after, through the
    // view when one is given, else through the document.
    if (view)
        view->invalidateObject(this);
    else if (m_document)
        m_document->updateObject(this);
    m_fields.position = rect;
    if (view)
        view->invalidateObject(this);
    else if (m_document)
        m_document->updateObject(this);
    // afterResize runs after both places were invalidated.
    if (resized)
        afterResize(true, modifiers);
    markModified();
    reportChange(LabelChange::Position);
}

int CDrawObj::hitTest(QPoint point, const ObjectView* view, bool selected) const
{
    // Invisible objects are never hit, selected or not.
    if (!m_fields.visible)
        return 0;
    // Unselected: 1 when the point lies in the normalized rectangle grown by the outline's reach.
    if (!selected) {
        // The whole stroke counts, and a line drawn leftward or upward too.
        const QMargins reach = outlineReach(m_fields);
        const LogicalRect area =
            m_fields.position.normalized().inflated(reach.left(), reach.top(), reach.right(), reach.bottom());
        return area.contains(point) ? 1 : 0;
    }
    // Handle tests work in device pixels, so without a view nothing is hit.
    if (!view)
        return 0;
    const QPoint devicePoint = view->toDevice(point);
    // Counting down, so where handles overlap on a tiny object the highest-numbered one wins.
    for (int n = handleCount(); n >= 1; --n) {
        const QPoint h = view->toDevice(handlePoint(n, view->zoom()));
        // The box runs from three pixels before the handle to two pixels after it.
        const QRect hit(h.x() - kHandleHitRadius, h.y() - kHandleHitRadius, 2 * kHandleHitRadius,
                        2 * kHandleHitRadius);
        // Left and top inclusive, right and bottom exclusive.
        if (devicePoint.x() >= hit.left() && devicePoint.x() < hit.left() + hit.width()
            && devicePoint.y() >= hit.top() && devicePoint.y() < hit.top() + hit.height())
            return n;
    }
    return 0;
}

bool CDrawObj::hitEditFrame(QPoint point, const ObjectView* view) const
{
    if (!isTextOrTable())
        return false;
    // Without a view the frame is measured at zoom 100.
    const int zoom = safeZoom(view ? view->zoom() : 100);
    const int lead = kEditFrameLeadingEdge / zoom;
    const int trail = kEditFrameTrailingEdge / zoom;
    // Hit when the point lies in the grown frame but not in the object's own rectangle.
    const LogicalRect frame = m_fields.position.inflated(lead, lead, trail, trail);
    return frame.contains(point) && !m_fields.position.contains(point);
}

bool CDrawObj::containsPoint(QPoint point) const
{
    return m_fields.position.contains(point);
}

bool CDrawObj::intersects(const LogicalRect& rect) const
{
    // Kinds the base knows nothing about are always caught by the band.
    (void)rect;
    return true;
}

void CDrawObj::moveHandleTo(int handle, QPoint point, ObjectView* view, Qt::KeyboardModifiers modifiers)
{
    if (m_fields.locked)
        return;
    LogicalRect r = m_fields.position;
    // Corner handles move two edges, middle handles one; dragging past the opposite edge leaves
    // right below left or bottom above top.
    switch (handle) {
    case 1: r.left = point.x(); r.top = point.y(); break;
    case 2: r.top = point.y(); break;
    case 3: r.right = point.x(); r.top = point.y(); break;
    case 4: r.right = point.x(); break;
    case 5: r.right = point.x(); r.bottom = point.y(); break;
    case 6: r.bottom = point.y(); break;
    case 7: r.left = point.x(); r.bottom = point.y(); break;
    case 8: r.left = point.x(); break;
    // An unknown handle changes nothing.
    default: return;
    }
    // Goes through moveTo, so the redraw, afterResize and modified mark happen as for any move.
    moveTo(r, view, modifiers);
}

void CDrawObj::open(ObjectView*)
{
    editProperties();
}

void CDrawObj::editProperties()
{
    reportChange(LabelChange::Properties);
}

CDrawObj* CDrawObj::clone(ObjectHost* document) const
{
    // The copy sits 1000 units right and down from the original; copyTo keeps that place and the
    // copy's own guid. Without a document the caller owns the copy.
    auto* copy = new CDrawObj(m_fields.position.translated(1000, 1000));
    copyTo(*copy);
    if (document)
        document->AddObject(copy);
    return copy;
}

void CDrawObj::copyTo(CDrawObj& target) const
{
    // Everything but the identity and the place: the copy keeps its own
    // guid, mirror links and rectangle.
    const LogicalRect position = target.m_fields.position;
    const QString guid = target.m_fields.guid;
    target.m_fields = m_fields;
    target.m_fields.position = position;
    target.m_fields.guid = guid;
    // The copy starts with no mirror links in either direction.
    target.m_fields.guid_mirror_to.clear();
    target.m_fields.guid_mirror_from.clear();
}

void CDrawObj::remove()
{
    // The object must have been made with new, and no pointer to it may be used after this call.
    delete this;
}

void CDrawObj::layoutNew(ObjectView*)
{
}

void CDrawObj::beginEdit(QPoint)
{
}

Json::Value CDrawObj::toJson(int recordIndex) const
{
    return ObjectRecord::write(*this, recordIndex);
}

QSize CDrawObj::suggestedSizeFor(const ObjectView*, const QString&, bool) const
{
    return {};
}

QSize CDrawObj::suggestedSize(const ObjectView*) const
{
    return {};
}

void CDrawObj::afterPropertyChange()
{
    reportChange(LabelChange::Position);
}

void CDrawObj::afterResize(bool, Qt::KeyboardModifiers)
{
}

bool CDrawObj::canAutoSize() const
{
    return false;
}

QString CDrawObj::resolvedValue(int, bool) const
{
    return m_fields.value;
}

void CDrawObj::setValue(const QString& value)
{
    // An unchanged value returns at once: no cache drop, redraw or modified mark.
    if (value == m_fields.value)
        return;
    m_fields.value = value;
    // The cached QR symbol was derived from the old value.
    discardQrCache();
    markModified();
    invalidate();
}

QString CDrawObj::summary() const
{
    return {};
}

QString CDrawObj::kindName() const
{
    return tessaryn::kindName(m_fields.shape);
}

bool CDrawObj::isTextOrTable() const
{
    return m_fields.shape == kKindText || m_fields.shape == kKindTable;
}

CDrawObj* CDrawObj::findByGuid(const QString& guid) const
{
    // An empty guid never matches, and without a document there is nothing to search.
    if (guid.isEmpty() || !m_document)
        return nullptr;
    // Linear search of the document's objects; with duplicate guids the first in the list wins.
    for (CDrawObj* object : m_document->objectList()) {
        if (object->m_fields.guid == guid)
            return object;
    }
    return nullptr;
}

CDrawObj* CDrawObj::findMirrorTarget() const
{
    return findByGuid(m_fields.guid_mirror_to);
}

CDrawObj* CDrawObj::findMirrorSource() const
{
    return findByGuid(m_fields.guid_mirror_from);
}

void CDrawObj::invalidate()
{
    if (m_document)
        m_document->updateObject(this);
}

void CDrawObj::autoSize(const ObjectView* view, const QString* text)
{
    const QSize size = text ? suggestedSizeFor(view, *text, false) : suggestedSize(view);
    LogicalRect& r = m_fields.position;
    // Degrees 0 and 180 keep width and height; any other degree swaps them, so a suggested
    // 3000×1000 at 90 degrees gives a rectangle 1000 wide and 3000 tall.
    const bool upright = m_fields.degree == 0 || m_fields.degree == 180;
    // Only right and bottom move; the top-left corner stays put.
    r.right = r.left + (upright ? size.width() : size.height());
    r.bottom = r.top + (upright ? size.height() : size.width());
    // With a given text, a sizing trial, the object is not redrawn.
    if (!text)
        invalidate();
}

void CDrawObj::markModified()
{
    if (m_document)
        m_document->markEdited();
}

void CDrawObj::reportChange(LabelChange change)
{
    if (m_document)
        m_document->labelChanged(change);
}

} // namespace tessaryn
