#pragma once

#include <QDialog>
#include <QImage>
#include <QPixmap>

namespace tessaryn {

// The frozen desktop over the whole screen: the user drags a rectangle
// (drags again to start over), a small panel beside the cursor shows where
// it is, the rectangle's size and the colour under it. A double click
// inside the rectangle or Enter takes it; Escape or a right click cancels.
class ScreenRegionOverlay final : public QDialog {
    Q_OBJECT
public:
    explicit ScreenRegionOverlay(const QPixmap& frozen, QWidget* parent = nullptr);

    // The rectangle in overlay coordinates.
    QRect region() const { return m_region.normalized(); }
    // The part of the frozen picture the rectangle covers; null while empty.
    QImage selectedImage() const;
    // The text of the panel for a cursor position.
    QString panelText(QPoint at) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The frozen picture may have more pixels than the overlay (scaled screens).
    QRect sourceRect(const QRect& r) const;
    QColor colourAt(QPoint at) const;
    bool acceptable() const;

    QPixmap m_screen;
    QImage m_pixels; // for the colour under the cursor
    QRect m_region;
    QPoint m_pressAt;
    bool m_dragging = false;
};

} // namespace tessaryn
