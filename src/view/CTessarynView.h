#pragma once

#include "document/DocumentObserver.h"
#include "objects/ObjectView.h"
#include "view/ViewGeometry.h"

#include <QWidget>
#include <vector>

class QScrollBar;

namespace tessaryn {

class CDrawObj;
class CTessarynDoc;

// The editing view: the label as a sheet on a blue-grey canvas, with a
// horizontal ruler above, a vertical ruler in a strip at the left, a band at
// the top for the action toolbar and scroll bars when the label does not fit.
class CTessarynView : public QWidget, public ObjectView, public DocumentObserver {
    Q_OBJECT
public:
    explicit CTessarynView(CTessarynDoc& document, QWidget* parent = nullptr);
    ~CTessarynView() override;

    const ViewGeometry& geometry() const { return m_geometry; }
    // Shows "缩放比例不合法…" and keeps the old zoom for values outside 1 … 10000.
    bool setZoomScale(int zoom);
    const QString& rulerUnit() const { return m_rulerUnit; }
    void setRulerUnit(const QString& unit);
    bool designMode() const { return m_designMode; }
    void setDesignMode(bool on);
    int previewIndex() const { return m_previewIndex; }
    void setPreviewIndex(int index);
    const std::vector<CDrawObj*>& selection() const { return m_selection; }
    void select(CDrawObj* object);

    // ObjectView
    int zoom() const override { return m_geometry.zoom(); }
    QPoint toDevice(QPoint objectPoint) const override;
    QPoint toLogical(QPoint device) const override;
    void invalidateObject(CDrawObj* object) override;
    void startTextEditor(CDrawObj*) override {}

    // DocumentObserver
    void refreshView(bool rulerToo) override;
    void updateObject(CDrawObj*) override { update(); }
    void clearSelection() override;
    void dropFromSelection(CDrawObj* object) override;
    void labelSizeChanged() override { refreshView(true); }

    // Recalculates the bars from the document and the widget size.
    void recalcScrolling();
    QSize sizeHint() const override { return {900, 500}; }

signals:
    void zoomChanged(int zoom);
    void rulerUnitChanged(const QString& unit);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void syncLabel();
    void paintCanvas(QPainter& painter);
    void paintCaptions(QPainter& painter);
    void paintBackgroundPattern(QPainter& painter, const LogicalRect& frame);
    QRect clientRect() const;
    bool isRulerCorner(QPoint widgetPoint) const;

    CTessarynDoc& m_document;
    ViewGeometry m_geometry;
    QString m_rulerUnit = QStringLiteral("mm");
    bool m_designMode = true;
    int m_previewIndex = 0;
    std::vector<CDrawObj*> m_selection;
    QScrollBar* m_horizontal = nullptr;
    QScrollBar* m_vertical = nullptr;
};

} // namespace tessaryn
