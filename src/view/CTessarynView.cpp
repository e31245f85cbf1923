/*
 * Shows a label document for editing: the label on a shaded canvas, rulers, an optional grid, the
 * objects, selection handles and two scroll bars. A ViewGeometry holds zoom, scroll position and
 * the conversions between device, client, logical and object coordinates; syncLabel copies the
 * document's label settings into it before every scroll recalculation, fit and paint. Mouse input
 * goes to the drawing tools, keys and the context menu to the edit commands, and changes reach the
 * window through update and the editStateChanged, selectionChanged and zoomChanged signals. A 100
 * ms timer ticks the document and reports changes in its undo history.
 */
#include "view/CTessarynView.h"

#include "objects/ColourMode.h"

#include "document/CTessarynDoc.h"
#include "objects/CDrawObj.h"
#include "objects/KindCode.h"
#include "view/tools/CDrawTool.h"
#include "view/tools/CPolyTool.h"
#include "platform/Folders.h"
#include "platform/Translator.h"
#include "platform/UiHost.h"
#include "objects/BackgroundPatterns.h"
#include "objects/CDrawTable.h"
#include "view/LabelTitle.h"
#include "view/RulerPainter.h"
#include "view/ScreenRegionGrabber.h"
#include "view/editor/CTextEdit.h"
#include "view/editing/ClipboardCommands.h"
#include "objects/TextTypeCode.h"

#include <QContextMenuEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QScrollBar>

namespace tessaryn {

namespace {

// Also the base colour of the label's shadow in paintCanvas, whose palest step equals it.
const QColor kCanvas(199, 209, 226);
const QColor kTapeBand(214, 220, 233);
const QColor kMarginFrame(206, 206, 206);
// Pixel width of each scroll bar, and the side of the corner square filled where both bars meet.
constexpr int kBarThickness = 16;

QColor labelColour(const QString& text, const QColor& fallback)
{
    // A name QColor cannot parse gives the fallback instead.
    const QColor colour(text);
    return colour.isValid() ? colour : fallback;
}

QRectF toRectF(const LogicalRect& r)
{
    // Normalised so a rectangle with swapped corners still fills the area it spans.
    return r.normalized().toRectF();
}

} // namespace

CTessarynView::CTessarynView(CTessarynDoc& document, QWidget* parent)
    : QWidget(parent)
    , m_document(document)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    m_horizontal = new QScrollBar(Qt::Horizontal, this);
    m_vertical = new QScrollBar(Qt::Vertical, this);
    // A bar value is the scroll offset divided by 100, so value 12 sets an offset of 1200; the
    // other axis is kept.
    connect(m_horizontal, &QScrollBar::valueChanged, this, [this](int value) {
        m_geometry.setScroll(value * 100, m_geometry.scrollY());
        update();
    });
    connect(m_vertical, &QScrollBar::valueChanged, this, [this](int value) {
        m_geometry.setScroll(m_geometry.scrollX(), value * 100);
        update();
    });
    // The view holds the document by reference and is removed as an observer in its destructor, so
    // the document must outlive it.
    m_document.addObserver(this);
    syncLabel();
    setMouseTracking(true);
    connect(&m_selection, &Selection::changed, this, &CTessarynView::onSelectionChanged);
    // Drives the undo countdown: a snapshot ten ticks after the last change.
    m_timer.setInterval(100);
    connect(&m_timer, &QTimer::timeout, this, &CTessarynView::onTimer);
    m_timer.start();
    m_editor = new CTextEdit(*this);
    // The top-level window is hidden while the screen is grabbed, so the capture does not show the
    // editor itself, and is shown again before the picture is returned.
    m_commands.setScreenGrabber([this] {
        QWidget* frame = window();
        frame->hide();
        const std::optional<QImage> picture = ScreenRegionGrabber::grab();
        frame->show();
        return picture;
    });
}

CTessarynView::~CTessarynView()
{
    m_document.removeObserver(this);
}

void CTessarynView::syncLabel()
{
    const LabelSettings& s = m_document.labelSettings();
    // Each call copies the seven settings afresh, so the geometry never works from a stale label
    // size or resolution.
    m_geometry.setLabel({s.width, s.height, s.leftMargin, s.topMargin, s.rightMargin, s.bottomMargin, s.dpi});
}

QRect CTessarynView::clientRect() const
{
    // The client area starts after the ruler strip and stops before any visible bar; a widget 800
    // wide with the vertical bar shown gets a right edge of 783.
    const int right = width() - (m_vertical->isVisible() ? kBarThickness : 0);
    const int bottom = height() - (m_horizontal->isVisible() ? kBarThickness : 0);
    return QRect(QPoint(ViewGeometry::kRulerStripPixels, 0), QPoint(right - 1, bottom - 1));
}

void CTessarynView::recalcScrolling()
{
    syncLabel();
    // Two passes: showing one bar can take the room that hides the other.
    for (int pass = 0; pass < 2; ++pass) {
        m_geometry.setClientSize(clientRect().size());
        const ViewGeometry::ScrollBars bars = m_geometry.recalcScrolling();
        m_horizontal->setVisible(bars.horizontalShown);
        m_vertical->setVisible(bars.verticalShown);
    }
    const ViewGeometry::ScrollBars& bars = m_geometry.scrollBars();
    const LogicalRect usable = m_geometry.usableClientRect();
    // The blockers keep setRange and setValue from firing valueChanged, which would write the
    // rounded bar value back into the geometry's scroll.
    const QSignalBlocker blockH(m_horizontal);
    const QSignalBlocker blockV(m_vertical);
    m_horizontal->setRange(0, bars.horizontalMax);
    // A line step is a tenth of the usable size and a page step the size less 2000, both in bar
    // units of 100; a usable width of 50000 gives 50 and 480. max keeps both at least 1 in a tiny
    // view.
    m_horizontal->setSingleStep(std::max(1, usable.width() / 10 / 100));
    m_horizontal->setPageStep(std::max(1, (usable.width() - 2000) / 100));
    m_horizontal->setValue(m_geometry.scrollX() / 100);
    m_vertical->setRange(0, bars.verticalMax);
    m_vertical->setSingleStep(std::max(1, usable.height() / 10 / 100));
    m_vertical->setPageStep(std::max(1, (usable.height() - 2000) / 100));
    m_vertical->setValue(m_geometry.scrollY() / 100);
    // The horizontal bar starts after the ruler strip and leaves the corner free when the vertical
    // bar is shown.
    m_horizontal->setGeometry(ViewGeometry::kRulerStripPixels, height() - kBarThickness,
                              width() - ViewGeometry::kRulerStripPixels - (bars.verticalShown ? kBarThickness : 0),
                              kBarThickness);
    m_vertical->setGeometry(width() - kBarThickness, 0, kBarThickness,
                            height() - (bars.horizontalShown ? kBarThickness : 0));
}

bool CTessarynView::setZoomScale(int zoom)
{
    // An invalid zoom only shows a message; zoom, scroll and fitting mode stay as they were.
    if (!ViewGeometry::isValidZoom(zoom)) {
        UiHost::current().messageBox(Translate(QStringLiteral("缩放比例不合法，必须在(1 %- 10000%)之间")),
                                     Translate(QStringLiteral("提示信息")), UiHost::Icon::Information);
        return false;
    }
    // An explicit zoom ends fitting mode, so later resizes no longer refit the label.
    m_fitting = false;
    m_geometry.setZoom(zoom);
    recalcScrolling();
    update();
    emit zoomChanged(zoom);
    return true;
}

void CTessarynView::zoomToFit()
{
    m_fitting = true;
    applyFit();
}

void CTessarynView::applyFit()
{
    syncLabel();
    // With no bars shown: a fitted label needs none.
    const QSize client(width() - ViewGeometry::kRulerStripPixels, height());
    if (client.width() <= 0 || client.height() <= 0)
        return; // fitted once the widget has its size
    const int zoom = m_geometry.fitZoom(client);
    // zoomChanged is emitted only when the fitted zoom differs from the previous one, while the
    // scroll is always reset to the origin.
    const bool changed = zoom != m_geometry.zoom();
    m_geometry.setZoom(zoom);
    m_geometry.setScroll(0, 0);
    recalcScrolling();
    update();
    if (changed)
        emit zoomChanged(zoom);
}

void CTessarynView::labelSizeChanged()
{
    // In fitting mode a new label size is fitted again before scrolling is recalculated.
    if (m_fitting)
        applyFit();
    refreshView(true);
}

void CTessarynView::setShowGrid(bool on)
{
    m_showGrid = on;
    update();
}

int CTessarynView::gridStep() const
{
    // Returns 0 when snapping is off; m_showGrid only affects drawing, so a visible grid does not
    // snap by itself.
    return m_snapToGrid ? m_geometry.gridStep() : 0;
}

QPoint CTessarynView::gridOrigin() const
{
    // The grid counts from the label's edge, as the rulers do.
    const LabelSettings& s = m_document.labelSettings();
    // The label's left and top margins negated, so grid lines fall on the label edge rather than
    // on the printable area.
    return {-s.leftMargin, -s.topMargin};
}

void CTessarynView::setRulerUnit(const QString& unit)
{
    // Any unit other than "px" is stored as "mm".
    m_rulerUnit = unit == QStringLiteral("px") ? unit : QStringLiteral("mm");
    update();
    emit rulerUnitChanged(m_rulerUnit);
}

void CTessarynView::setDesignMode(bool on)
{
    m_designMode = on;
    // Switching mode in either direction resets the preview record.
    m_previewIndex.reset();
    update();
}

void CTessarynView::setPreviewIndex(int index)
{
    // Repaints only when SetPreviewIndex accepts the index for the document's current row count.
    if (!m_previewIndex.SetPreviewIndex(index, m_document.records().RowCount()))
        return;
    update();
}

void CTessarynView::select(CDrawObj* object)
{
    // select passes true and selectOnly false to the same tool call.
    CDrawTool::select(*this, object, true);
}

void CTessarynView::selectOnly(CDrawObj* object)
{
    CDrawTool::select(*this, object, false);
}

void CTessarynView::onSelectionChanged()
{
    update();
    // The document is told about selection changes too, as LabelChange::Selection.
    m_document.labelChanged(LabelChange::Selection);
    emit selectionChanged();
    emit editStateChanged();
}

void CTessarynView::onTimer()
{
    m_document.TimerTick();
    const UndoHistory& h = m_document.history();
    const bool pending = h.pending();
    // Signals only when the history index or the pending flag differs from what was last reported,
    // not on every tick.
    if (h.index() != m_shownIndex || pending != m_historyShown) {
        m_shownIndex = h.index();
        m_historyShown = pending;
        emit editStateChanged();
    }
}

UndoHistory& CTessarynView::history()
{
    return m_document.history();
}

void CTessarynView::setDrawShape(short shape)
{
    // A polygon half drawn ends here; other tools hold nothing between presses.
    if (shape != m_tools.drawShape() && m_tools.polyTool().underConstruction())
        cancelTool();
    m_tools.setDrawShape(shape);
}

void CTessarynView::insertCommand(short shape, short textType)
{
    setFocus();
    setDrawShape(shape);
    if (textType >= 0) // the symbol command keeps the text type
        m_tools.setTextType(textType);
    // Each group remembers its last choice; shapes outside these groups leave the remembered
    // values untouched.
    if (shape == kKindText)
        m_lastTextType = textType;
    else if (shape == kKindBarcode)
        m_lastBarcodeTextType = textType;
    else if (shape == kKindLine || shape == kKindRectangle || shape == kKindRoundRect || shape == kKindEllipse
             || shape == kKindPolygon)
        m_lastShapeOfGroup = shape;
    // The toolbar rebuilds its checked buttons so the chosen tool shows as pressed.
    UiHost::current().callPageFunction(QStringLiteral("toolbar"), QStringLiteral("buildButtonCheckState"), {});
}

bool CTessarynView::runCommand(int id)
{
    setFocus();
    const bool ran = m_commands.run(id);
    // Repaints and reports edit state whether or not the command ran.
    update();
    emit editStateChanged();
    return ran;
}

void CTessarynView::keyPressEvent(QKeyEvent* event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_Left: runCommand(EditCommands::kNudgeLeft); return;
    case Qt::Key_Right: runCommand(EditCommands::kNudgeRight); return;
    case Qt::Key_Up: runCommand(EditCommands::kNudgeUp); return;
    case Qt::Key_Down: runCommand(EditCommands::kNudgeDown); return;
    case Qt::Key_Delete: runCommand(EditCommands::kDelete); return;
    case Qt::Key_Escape:
        // A polygon being drawn ends as a double click would end it.
        if (m_tools.polyTool().underConstruction())
            m_tools.polyTool().doubleClick(*this, {});
        else
            cancelTool();
        return;
    case Qt::Key_A:
        if (ctrl) {
            runCommand(EditCommands::kAddAll);
            return;
        }
        break;
    case Qt::Key_Y:
        if (ctrl) {
            runCommand(EditCommands::kRedo);
            return;
        }
        break;
    default:
        break;
    }
    // Keys not handled above, including A and Y without Ctrl, go to QWidget.
    QWidget::keyPressEvent(event);
}

void CTessarynView::keyReleaseEvent(QKeyEvent* event)
{
    // Held keys repeat with releases in between; only a real release
    // starts the nudge steps over.
    if (!event->isAutoRepeat())
        m_commands.keyReleased();
    QWidget::keyReleaseEvent(event);
}

int CTessarynView::contextMenuFor(QPoint device)
{
    const QPoint p = toLogical(device);
    CDrawObj* under = CDrawTool::objectUnder(*this, p);
    // Right-clicking an unselected object selects it alone, and repaint draws that at once rather
    // than after the modal menu has closed.
    if (under && !m_selection.contains(under)) {
        selectOnly(under);
        repaint();
    }
    // The cell menu is chosen only when the clicked object is the single selection, is a table and
    // contains the point.
    const bool cells = under && m_selection.single() == under && under->shape() == kKindTable && under->containsPoint(p);
    return cells ? 340 : 314;
}

void CTessarynView::contextMenuEvent(QContextMenuEvent* event)
{
    // A menu opened from the keyboard appears at the widget's centre.
    const QPoint device = event->reason() == QContextMenuEvent::Mouse ? event->pos() : rect().center();
    const int menuId = contextMenuFor(device);
    using E = EditCommands;
    // A zero entry stands for a separator in both lists.
    static const std::vector<int> kObjects = {E::kCut,     E::kCopy,      E::kPaste,      E::kDelete,  0,
                                              E::kSelectAll, 0,           E::kToTop,      E::kToBottom, E::kLayerUp,
                                              E::kLayerDown, 0,           E::kAutoSize,   E::kMirror,   0,
                                              E::kProperties};
    static const std::vector<int> kCells = {E::kRowBefore, E::kRowAfter,       0,        E::kColumnBefore,
                                            E::kColumnAfter, 0,                E::kDeleteRows, E::kDeleteColumns,
                                            0,             E::kMerge,          E::kSplit, 0,
                                            E::kCellProperties, E::kProperties};
    QMenu menu(window());
    for (int id : menuId == 340 ? kCells : kObjects) {
        if (id == 0) {
            menu.addSeparator();
            continue;
        }
        const EditCommands::Command* command = m_commands.find(id);
        // In the cell menu the properties entry gets its own translated title instead of the
        // command's text.
        QString text = Translate(menuId == 340 && id == E::kProperties ? QStringLiteral("表格属性") : command->text);
        // Entries run through runCommand, so they get focus, a repaint and an edit-state signal
        // like keyboard commands.
        QAction* action = menu.addAction(text, this, [this, id] { runCommand(id); });
        action->setEnabled(command->enabled());
    }
    menu.exec(mapToGlobal(device));
}

void CTessarynView::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    update(); // handles show the active state
}

void CTessarynView::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

void CTessarynView::cancelTool()
{
    // The rubber band is dropped before the tools cancel, so a cancelled drag leaves no outline
    // behind.
    m_band.reset();
    m_tools.cancel(*this);
    setCursor(Qt::ArrowCursor);
    update();
}

void CTessarynView::drawShapeChanged()
{
    UiHost::current().drawShapeChanged();
    emit drawShapeChangedSignal();
}

void CTessarynView::announceLater(CDrawObj* object)
{
    // After the release has been handled: the object is initialised and
    // recorded once the tools are done with it, unless it is gone by then.
    const QString guid = object->fields().guid;
    QMetaObject::invokeMethod(
        this,
        [this, object, guid] {
            const auto& objects = m_document.objectList();
            if (std::find(objects.begin(), objects.end(), object) == objects.end() || object->fields().guid != guid)
                return;
            object->announceCreated(this);
            // Pictures, boxes and symbols are chosen as soon as they are drawn;
            // a picture or symbol left without one goes again.
            const short kind = object->shape();
            if (kind == kKindImage || kind == kKindBox || kind == kKindSymbol) {
                // The list is captured before the properties dialog so objects it adds can be
                // found afterwards.
                const std::vector<CDrawObj*> before = m_document.objectList();
                object->editProperties();
                // Further symbols chosen with it join the selection.
                for (CDrawObj* added : std::vector<CDrawObj*>(m_document.objectList())) {
                    if (std::find(before.begin(), before.end(), added) == before.end())
                        select(added);
                }
                // A picture or symbol whose value is still empty after its dialog is taken out of
                // the selection and the document and removed; a box is kept either way.
                if (kind != kKindBox && object->fields().value.isEmpty()) {
                    m_selection.remove(object);
                    m_document.RemoveObject(object);
                    object->remove();
                    update();
                    return;
                }
            }
            // Labels that mirror automatically get the copy at once; a static
            // text is mirrored once its text has been typed.
            const DrawObjectFields& f = object->fields();
            // A static text is excluded here because it is mirrored only once its text has been
            // typed.
            if (m_document.labelSettings().autoMirror && !(f.shape == kKindText && f.textType == kTextStatic))
                ClipboardCommands::mirrorObject(m_commands.context(), object);
            // A new static text is typed into at once.
            if (f.shape == kKindText && f.textType == kTextStatic && m_selection.single() == object)
                startTextEditor(object);
            update();
            emit editStateChanged();
        },
        Qt::QueuedConnection);
}

bool CTessarynView::insideLabel(QPoint device) const
{
    // The ruler strip is subtracted before the client-to-logical conversion, as in toLogical.
    const QPoint logical = m_geometry.clientToLogical(device - QPoint(ViewGeometry::kRulerStripPixels, 0));
    return m_geometry.labelRect().contains(logical);
}

void CTessarynView::setToolCursor(Qt::CursorShape shape)
{
    // The cursor is set only when it changes, since mouse moves call this repeatedly.
    if (cursor().shape() != shape)
        setCursor(shape);
}

void CTessarynView::setRubberBand(std::optional<QRect> band)
{
    // Both the old and the new band are repainted, each grown by 2 pixels so the dotted outline is
    // fully covered.
    if (m_band)
        update(m_band->adjusted(-2, -2, 2, 2));
    m_band = band;
    if (m_band)
        update(m_band->adjusted(-2, -2, 2, 2));
}

QRect CTessarynView::objectDeviceRect(const CDrawObj* object) const
{
    LogicalRect r = object->position().normalized();
    if (object->fields().degree != 0) {
        // Turned content is composed in a square from the top-left corner.
        const int side = std::max(r.width(), r.height());
        r.right = r.left + side;
        r.bottom = r.top + side;
    }
    const QPoint a = toDevice(r.topLeft());
    const QPoint b = toDevice(r.bottomRight());
    // Handles, the edit frame and thick pens reach a few pixels further.
    const int penPixels = std::abs(object->fields().penWidth.x()) * zoom() / 10000;
    const int grow = 12 + penPixels;
    return QRect(a, b).normalized().adjusted(-grow, -grow, grow, grow);
}

QPoint CTessarynView::toDevice(QPoint objectPoint) const
{
    // Object point to logical to client, then shifted right past the ruler strip; toLogical runs
    // the same chain backwards.
    return m_geometry.logicalToClient(m_geometry.objectToLogical(objectPoint))
           + QPoint(ViewGeometry::kRulerStripPixels, 0);
}

QPoint CTessarynView::toLogical(QPoint device) const
{
    return m_geometry.logicalToObject(m_geometry.clientToLogical(device - QPoint(ViewGeometry::kRulerStripPixels, 0)));
}

void CTessarynView::invalidateObject(CDrawObj* object)
{
    // A null object repaints the whole widget.
    if (object)
        update(objectDeviceRect(object));
    else
        update();
}

void CTessarynView::refreshView(bool)
{
    // The flag is ignored: scrolling is always recalculated and the whole view repainted.
    recalcScrolling();
    update();
}

void CTessarynView::startTextEditor(CDrawObj* object)
{
    m_editor->begin(object);
}

void CTessarynView::scrollHorizontally(int pixels)
{
    if (pixels == 0 || !m_horizontal->isVisible())
        return;
    // The bar counts hundredths of a dot; a device pixel is 10000 / zoom of them.
    const int steps = pixels * 100 / std::max(1, zoom());
    // With a zoom of 200, 10 pixels move the bar 5 steps; 1 pixel at a zoom of 400 rounds to 0 and
    // is forced to one step in its direction.
    m_horizontal->setValue(m_horizontal->value() + (steps == 0 ? (pixels > 0 ? 1 : -1) : steps));
}

void CTessarynView::clearSelection()
{
    // The objects are about to go: an open editor lets go of its object.
    m_editor->abandon();
    // The objects are about to go (undo, open): the polygon tool lets go too.
    if (m_tools.drawShape() != 1 || m_capture)
        cancelTool();
    // The editor and tools let go before the selection is cleared, so neither is left holding an
    // object that is about to go.
    m_selection.clear();
    update();
}

void CTessarynView::dropFromSelection(CDrawObj* object)
{
    // The editor is abandoned only when it is editing the object that leaves the selection.
    if (m_editor->object() == object)
        m_editor->abandon();
    m_selection.remove(object);
    update();
}

void CTessarynView::resizeEvent(QResizeEvent*)
{
    // The fit comes first so the scroll bars are then computed for the fitted zoom.
    if (m_fitting)
        applyFit();
    recalcScrolling();
}

bool CTessarynView::isRulerCorner(QPoint p) const
{
    // The ruler thickness and the top band are converted to client pixels; the corner is the
    // square below the band and left of the ruler's inner edge.
    const int thickness = m_geometry.logicalToClient({m_geometry.rulerThickness(), 0}).x();
    const int band = m_geometry.logicalToClient({0, m_geometry.topBandHeight()}).y();
    return p.x() < thickness && p.y() >= band && p.y() < band + thickness;
}

namespace {

ToolInput toolInput(const QMouseEvent* event)
{
    return {event->position().toPoint(), event->modifiers(), event->buttons()};
}

} // namespace

void CTessarynView::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::LeftButton && isRulerCorner(point)) {
        // A left click in the ruler corner toggles between millimetres and pixels instead of
        // reaching the tools.
        setRulerUnit(m_rulerUnit == QStringLiteral("mm") ? QStringLiteral("px") : QStringLiteral("mm"));
        return;
    }
    // Other buttons and clicks on the ruler strip go to QWidget and never reach the tools.
    if (event->button() != Qt::LeftButton || point.x() < ViewGeometry::kRulerStripPixels) {
        QWidget::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    m_tools.mouseDown(*this, toolInput(event));
}

void CTessarynView::mouseMoveEvent(QMouseEvent* event)
{
    // Mouse tracking is on, so tools also see moves with no button held.
    m_tools.mouseMove(*this, toolInput(event));
}

void CTessarynView::mouseReleaseEvent(QMouseEvent* event)
{
    // Only left-button releases reach the tools, matching the presses they were given.
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_tools.mouseUp(*this, toolInput(event));
}

void CTessarynView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || event->position().toPoint().x() < ViewGeometry::kRulerStripPixels)
        return;
    setFocus(Qt::MouseFocusReason);
    // A double click inside a text or barcode types into it; on the frame
    // around a text it opens the properties as before.
    if (!(event->modifiers() & Qt::ShiftModifier) && m_tools.drawShape() == 1) {
        const QPoint p = toLogical(event->position().toPoint());
        CDrawObj* only = m_selection.single();
        // Only a single selected object that the editor accepts qualifies, and the point must be
        // inside it but off its edit frame.
        if (only && CTextEdit::canEdit(only) && only->containsPoint(p) && !only->hitEditFrame(p, this)) {
            startTextEditor(only);
            return;
        }
    }
    // Everything else, including Shift double clicks and other tools, goes to the tools.
    m_tools.doubleClick(*this, toolInput(event));
}

void CTessarynView::paintEvent(QPaintEvent* event)
{
    syncLabel();
    const QRect client = clientRect();
    QPainter painter(this);
    painter.save();
    // The canvas is painted in client coordinates, with its origin moved past the ruler strip.
    painter.translate(client.topLeft());
    const QRect dirty = event->rect().intersected(client).translated(-client.topLeft());
    painter.setClipRect(dirty);
    // The repainted area is stored in client coordinates for paintCanvas and paintGrid to skip
    // work outside it.
    m_dirty = dirty;
    paintCanvas(painter);
    painter.restore();
    // The rubber band is drawn after the restore, in widget coordinates, so it is neither shifted
    // nor clipped to the client.
    if (m_band) {
        QPen pen(Qt::black);
        pen.setStyle(Qt::DotLine);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(*m_band);
    }

    painter.save();
    painter.setClipRect(0, 0, ViewGeometry::kRulerStripPixels, client.height());
    RulerPainter(m_geometry, m_rulerUnit).paintVertical(painter, client.height());
    painter.restore();
    // The square where the two bars meet is filled so old canvas pixels do not show there.
    if (m_horizontal->isVisible() && m_vertical->isVisible())
        painter.fillRect(width() - kBarThickness, height() - kBarThickness, kBarThickness, kBarThickness,
                         palette().window());
}

void CTessarynView::paintCanvas(QPainter& painter)
{
    // Layers are painted bottom up: white, canvas, tape band, shadow, label, margin frame and
    // pattern, grid, captions, objects, the negative, handles and finally the horizontal ruler.
    const QSize size = m_geometry.clientSize();
    const LabelSettings& label = m_document.labelSettings();
    const LogicalRect labelRect = m_geometry.labelRect();
    const QColor background = labelColour(label.bkcolor, Qt::white);
    const int pixel = std::max(1, m_geometry.logicalPerPixel());
    const LogicalRect client{0, 0, m_geometry.clientToLogical({size.width(), size.height()}).x(),
                             m_geometry.clientToLogical({size.width(), size.height()}).y()};
    const int canvasTop = m_geometry.rulerThickness() + m_geometry.topBandHeight();

    painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    painter.save();
    painter.scale(m_geometry.pixelsPerLogical(), m_geometry.pixelsPerLogical());
    // The canvas colour starts below the ruler and the top band, which stay white.
    painter.fillRect(toRectF({0, canvasTop, client.right, client.bottom}), kCanvas);
    // A tape whose width is automatic shows a band across the whole canvas, horizontal when
    // direction is 0 and vertical otherwise.
    if (label.autoWidth) {
        if (label.direction == 0)
            painter.fillRect(toRectF({0, labelRect.top, client.right, labelRect.bottom}), kTapeBand);
        else
            painter.fillRect(toRectF({labelRect.left, canvasTop, labelRect.right, client.bottom}), kTapeBand);
    }
    for (int k = 5; k >= 1; --k) {
        // k from 5 down to 1 gives fades 0, 10, 40, 90 and 160: the outermost step, 5 pixels off,
        // is the canvas colour itself and the innermost is (39, 49, 66), each step painted over
        // the one before.
        const int fade = 10 * (5 - k) * (5 - k);
        const QColor shade(std::max(0, 199 - fade), std::max(0, 209 - fade), std::max(0, 226 - fade));
        painter.fillRect(toRectF(labelRect.translated(k * pixel, k * pixel)), shade);
    }
    painter.fillRect(toRectF(labelRect), background);

    // The label is shrunk by its four margins and then grown by 100 logical units on each side.
    const LogicalRect frame = labelRect.inflated(-label.leftMargin, -label.topMargin, -label.rightMargin,
                                                 -label.bottomMargin)
                                  .inflated(100, 100, 100, 100);
    painter.fillRect(toRectF(frame), background);
    QPen dotted(kMarginFrame);
    dotted.setStyle(Qt::DotLine);
    dotted.setWidthF(0); // cosmetic: one pixel at any zoom
    painter.setPen(dotted);
    painter.drawRect(toRectF(frame));
    if (!label.background.isEmpty())
        paintBackgroundPattern(painter, frame);
    painter.restore();
    if (m_showGrid)
        paintGrid(painter, labelRect);

    paintCaptions(painter);

    // Objects, clipped to the usable area (or the label when asked).
    painter.save();
    const LogicalRect usable = m_geometry.usableClientRect();
    const LogicalRect clip = m_document.clipToLabel() ? labelRect : usable;
    // Objects are never drawn over the ruler or the top band, whatever the clip rectangle says.
    const int floor = m_geometry.rulerThickness() + 100;
    const LogicalRect bounded{std::max(clip.left, floor), std::max(clip.top, std::max(floor, canvasTop)), clip.right,
                              clip.bottom};
    painter.scale(m_geometry.pixelsPerLogical(), m_geometry.pixelsPerLogical());
    painter.setClipRect(toRectF(bounded));
    const QPoint origin = m_geometry.printableOrigin();
    // Only objects that reach the area being repainted are drawn.
    const QRect dirty = m_dirty.translated(ViewGeometry::kRulerStripPixels, 0);
    for (CDrawObj* object : m_document.objectList()) {
        if (dirty.intersects(objectDeviceRect(object)))
            object->draw(painter, origin, zoom(), m_designMode, false, m_previewIndex.current(), m_selection.contains(object));
    }
    if (ColourMode::printsNegative(label.colormode)) {
        // A white-on-black label shows as it prints: the label, its
        // background and objects, as their negative; the handles stay as
        // they are.
        painter.save();
        painter.setClipRect(toRectF({std::max(labelRect.left, bounded.left), std::max(labelRect.top, bounded.top),
                                     labelRect.right, labelRect.bottom}));
        // A white fill in difference mode inverts everything already drawn inside the label.
        painter.setCompositionMode(QPainter::CompositionMode_Difference);
        painter.fillRect(toRectF(labelRect), Qt::white);
        painter.restore();
    }
    // Handles are drawn in state 2 while the view has focus and state 1 otherwise.
    const int state = hasFocus() ? 2 : 1;
    for (CDrawObj* object : m_selection.objects()) {
        if (object->isTextOrTable())
            object->drawEditFrame(painter, origin, zoom());
        object->drawTracker(painter, origin, state, zoom());
    }
    painter.restore();

    RulerPainter(m_geometry, m_rulerUnit).paintHorizontal(painter, size.width());
}

void CTessarynView::paintCaptions(QPainter& painter)
{
    const LabelSettings& label = m_document.labelSettings();
    const LogicalRect r = m_geometry.labelRect();
    // Title and size caption sit at fixed logical offsets above the label, so their positions
    // follow the zoom while the text stays 12 pixels high.
    const QPoint titleTopLeft = m_geometry.logicalToClient({r.left - 4500, r.top - 4500});
    const QPoint sizeTopLeft = m_geometry.logicalToClient({r.left - 4500, r.top - 3000});
    const QPoint labelBottom = m_geometry.logicalToClient({r.left, r.top - 1000});
    painter.setPen(Qt::white);
    // The window's own font: these are the window's words, not the label's,
    // and a family named here would load a font the desktop may not use.
    QFont font = this->font();
    font.setPixelSize(12);
    painter.setFont(font);
    const int right = m_geometry.clientSize().width();
    painter.drawText(QRect(titleTopLeft, QPoint(right, labelBottom.y())), Qt::AlignLeft | Qt::AlignTop,
                     LabelTitle::of(m_document));
    // The size across the tape's direction divided by 100 and by dpi: a height of 12000 at dpi 12
    // gives 10; a dpi of 0 gives 0 instead of dividing.
    const int cross = label.dpi > 0 ? (label.direction == 0 ? label.height : label.width) / 100 / label.dpi : 0;
    QString caption = QString::number(cross) + Translate(QStringLiteral("毫米"));
    if (label.hotThrink)
        caption += Translate(QStringLiteral("  热缩管"));
    painter.drawText(QRect(sizeTopLeft, QPoint(right, labelBottom.y())), Qt::AlignLeft | Qt::AlignTop, caption);

    const int records = m_document.records().RowCount();
    // The preview counter appears only outside design mode and when there are records, showing the
    // current index plus one over the total.
    if (!m_designMode && records > 0) {
        QFont bold = this->font();
        bold.setBold(true);
        bold.setPixelSize(16);
        painter.setFont(bold);
        // On the size caption's line, after it: the two never overlap,
        // whatever the zoom or the caption's language.
        const int afterSize = sizeTopLeft.x() + QFontMetrics(font).horizontalAdvance(caption) + 12;
        const QPoint a(std::max(m_geometry.logicalToClient({r.left, 0}).x(), afterSize), sizeTopLeft.y());
        // b is kept at least one pixel right of a, so the text rectangle never has a negative
        // width.
        const QPoint b(std::max(right, a.x() + 1), labelBottom.y());
        painter.drawText(QRect(a, b), Qt::AlignLeft | Qt::AlignTop,
                         Translate(QStringLiteral("预览")) + QStringLiteral("：") + QString::number(m_previewIndex.current() + 1)
                             + QStringLiteral(" / ") + QString::number(records));
    }
}

void CTessarynView::paintGrid(QPainter& painter, const LogicalRect& labelRect)
{
    // Drawn in pixels so every line is one sharp pixel wide; every fifth
    // line from the edge a little darker, as on squared paper.
    const int step = m_geometry.gridStep();
    const QPoint a = m_geometry.logicalToClient({labelRect.left, labelRect.top});
    const QPoint b = m_geometry.logicalToClient({labelRect.right, labelRect.bottom});
    const QColor minor(190, 205, 230);
    const QColor major(140, 165, 210);
    painter.save();
    // Lines are clipped both to the label and to the area being repainted.
    painter.setClipRect(QRect(a, b).intersected(m_dirty), Qt::IntersectClip);
    int index = 0;
    for (int x = labelRect.left; x <= labelRect.right; x += step, ++index) {
        const int px = m_geometry.logicalToClient({x, 0}).x();
        // The count starts at the label edge, so the first line and every fifth one after it are
        // darker.
        painter.setPen(index % 5 == 0 ? major : minor);
        painter.drawLine(px, a.y(), px, b.y());
    }
    index = 0;
    for (int y = labelRect.top; y <= labelRect.bottom; y += step, ++index) {
        const int py = m_geometry.logicalToClient({0, y}).y();
        painter.setPen(index % 5 == 0 ? major : minor);
        painter.drawLine(a.x(), py, b.x(), py);
    }
    painter.restore();
}

void CTessarynView::paintBackgroundPattern(QPainter& painter, const LogicalRect& frame)
{
    // A name that would leave the background folder draws nothing.
    const QString path = BackgroundPatterns::patternPath(m_document.labelSettings().background);
    QImage pattern(path);
    // An empty path or an image that fails to load draws no pattern.
    if (path.isEmpty() || pattern.isNull())
        return;
    const QColor colour = labelColour(m_document.labelSettings().color, Qt::black);
    // Each pattern pixel covers 100 by 100 logical units, so an 8 by 8 pattern tiles every 800
    // units.
    const int w = pattern.width() * 100;
    const int h = pattern.height() * 100;
    for (int y = 0; y < pattern.height(); ++y) {
        for (int x = 0; x < pattern.width(); ++x) {
            // Only pixels whose grey level is 0 are painted; an 8 by 8 pattern's pixel at (2, 3)
            // fills squares starting at left + 200, top + 300, every 800 units, while a square
            // fits inside the frame.
            if (qGray(pattern.pixel(x, y)) != 0)
                continue;
            for (int cy = frame.top + y * 100; cy + 100 <= frame.bottom; cy += h)
                for (int cx = frame.left + x * 100; cx + 100 <= frame.right; cx += w)
                    painter.fillRect(QRectF(cx, cy, 100, 100), colour);
        }
    }
}

} // namespace tessaryn
