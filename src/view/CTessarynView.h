#pragma once

#include "document/DocumentObserver.h"
#include "document/PreviewIndex.h"
#include "objects/ObjectView.h"
#include "view/Selection.h"
#include "view/ViewGeometry.h"
#include "view/editing/EditCommands.h"
#include "view/tools/ToolBox.h"
#include "view/tools/ToolView.h"

#include <QTimer>
#include <QWidget>
#include <optional>
#include <vector>

class QScrollBar;

namespace tessaryn {

class CDrawObj;
class CTessarynDoc;
class CTextEdit;
class UndoHistory;

// The editing view: the label as a sheet on a blue-grey canvas, with a
// horizontal ruler above, a vertical ruler in a strip at the left, a band at
// the top for the action toolbar and scroll bars when the label does not fit.
class CTessarynView : public QWidget, public ToolView, public DocumentObserver {
    Q_OBJECT
public:
    explicit CTessarynView(CTessarynDoc& document, QWidget* parent = nullptr);
    ~CTessarynView() override;

    const ViewGeometry& geometry() const { return m_geometry; }
    // Shows "缩放比例不合法…" and keeps the old zoom for values outside 1 … 10000.
    // A zoom set this way is the user's: it stays until the next label.
    bool setZoomScale(int zoom);
    // Zooms so the whole label fits the canvas, and keeps it fitted as the
    // window changes size until a zoom is set by hand.
    void zoomToFit();
    bool fitsZoom() const { return m_fitting; }
    // The millimetre grid on the label and snapping of moves and resizes to
    // it (Alt held while dragging moves freely).
    bool showGrid() const { return m_showGrid; }
    void setShowGrid(bool on);
    bool snapToGrid() const { return m_snapToGrid; }
    void setSnapToGrid(bool on) { m_snapToGrid = on; }
    const QString& rulerUnit() const { return m_rulerUnit; }
    void setRulerUnit(const QString& unit);
    bool designMode() const { return m_designMode; }
    void setDesignMode(bool on);
    int previewIndex() const { return m_previewIndex.current(); }
    void resetPreviewIndex() { m_previewIndex.reset(); update(); }
    void setPreviewIndex(int index);
    const std::vector<CDrawObj*>& selection() const { return m_selection.objects(); }
    // Adds the object to the selection.
    void select(CDrawObj* object);
    // Makes the object the only selection (none for null).
    void selectOnly(CDrawObj* object);

    // The selection in the order objects were selected.
    Selection& selectionModel() override { return m_selection; }
    // The mouse tools and the current draw shape.
    ToolBox& tools() { return m_tools; }
    short drawShape() const { return m_tools.drawShape(); }
    // The DrawShape member: sets the tool without telling the toolbar page.
    void setDrawShape(short shape);
    // An insert command: the tool and the text type for new objects; the
    // toolbar page redraws its buttons. A negative text type keeps the
    // current one.
    void insertCommand(short shape, short textType);
    // Remembered per insert group, so the toolbar shows the last choice.
    short lastTextType() const { return m_lastTextType; }
    short lastDrawShape() const { return m_lastShapeOfGroup; }
    short lastBarcodeTextType() const { return m_lastBarcodeTextType; }
    // Ends what the current tool was doing and returns to selection.
    void cancelTool();
    UndoHistory& history();
    // Every editing command, its rule and the internal clipboard.
    EditCommands& commands() { return m_commands; }
    // Runs a command by number when its rule holds (menus, keys, pages).
    bool runCommand(int id);
    // Menus 314 (objects) and 340 (table cells) for a device point.
    int contextMenuFor(QPoint device);

    // ObjectView
    int zoom() const override { return m_geometry.zoom(); }
    QPoint toDevice(QPoint objectPoint) const override;
    QPoint toLogical(QPoint device) const override;
    void invalidateObject(CDrawObj* object) override;
    // Opens the in-place editor over a text or barcode object.
    void startTextEditor(CDrawObj* object) override;
    CTextEdit* textEditor() const { return m_editor; }
    // Scrolls the label sideways by device pixels (the editor keeps its caret in sight).
    void scrollHorizontally(int pixels);

    // ToolView
    CTessarynDoc& document() override { return m_document; }
    bool insideLabel(QPoint device) const override;
    void setToolCursor(Qt::CursorShape shape) override;
    void setMouseCapture(bool on) override { m_capture = on; }
    bool hasMouseCapture() const override { return m_capture; }
    void setRubberBand(std::optional<QRect> band) override;
    void invalidateAll() override { update(); }
    void drawShapeChanged() override;
    void announceLater(CDrawObj* object) override;
    int gridStep() const override;
    QPoint gridOrigin() const override;

    // DocumentObserver
    void refreshView(bool rulerToo) override;
    void updateObject(CDrawObj*) override { update(); }
    void clearSelection() override;
    void dropFromSelection(CDrawObj* object) override;
    // Another label: the record preview starts again at the first.
    void labelOpening() override { m_previewIndex.reset(); }
    void labelCreated() override { m_previewIndex.reset(); }
    void labelSizeChanged() override;
    // New and opened labels open fitted to the canvas.
    void labelReplaced() override { zoomToFit(); }

    // Recalculates the bars from the document and the widget size.
    void recalcScrolling();
    QSize sizeHint() const override { return {900, 500}; }

signals:
    void zoomChanged(int zoom);
    void rulerUnitChanged(const QString& unit);
    // The control object's events.
    void selectionChanged();
    void drawShapeChangedSignal();
    // Undo, redo, the clipboard or the selection changed: menus refresh
    // what they enable.
    void editStateChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void syncLabel();
    void paintCanvas(QPainter& painter);
    void paintCaptions(QPainter& painter);
    void paintGrid(QPainter& painter, const LogicalRect& labelRect);
    // Sets the fitted zoom for the widget's present size.
    void applyFit();
    void paintBackgroundPattern(QPainter& painter, const LogicalRect& frame);
    QRect clientRect() const;
    bool isRulerCorner(QPoint widgetPoint) const;
    void onSelectionChanged();
    void onTimer();
    // The device rectangle an object may paint, handles included.
    QRect objectDeviceRect(const CDrawObj* object) const;

    CTessarynDoc& m_document;
    ViewGeometry m_geometry;
    QString m_rulerUnit = QStringLiteral("mm");
    bool m_designMode = true;
    PreviewIndex m_previewIndex;
    Selection m_selection;
    ToolBox m_tools;
    EditCommands m_commands{m_document, m_selection, this, &m_tools};
    bool m_capture = false;
    bool m_fitting = false;
    bool m_showGrid = false;
    bool m_snapToGrid = false;
    std::optional<QRect> m_band;
    QRect m_dirty; // the area being repainted, client pixels
    QTimer m_timer;
    bool m_historyShown = false;
    int m_shownIndex = -1;
    short m_lastTextType = 0;
    short m_lastShapeOfGroup = 3;
    short m_lastBarcodeTextType = 0;
    QScrollBar* m_horizontal = nullptr;
    QScrollBar* m_vertical = nullptr;
    CTextEdit* m_editor = nullptr;
};

} // namespace tessaryn
