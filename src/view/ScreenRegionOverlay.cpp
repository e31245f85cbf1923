/*
 * A full-screen dialog on which the user picks a rectangle over a frozen screenshot. It dims the
 * picture, shows the chosen region undimmed with a blue frame, and follows the cursor with a panel
 * giving position, size and colour. The mouse handlers build m_region in widget coordinates.
 * sourceRect scales those to the picture's pixels, which differ when the screenshot has more
 * pixels than the widget, so that selectedImage and colourAt read the right pixels. A double click
 * inside the region or Enter accepts; the right button or Escape rejects.
 */
#include "view/ScreenRegionOverlay.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace tessaryn {

ScreenRegionOverlay::ScreenRegionOverlay(const QPixmap& frozen, QWidget* parent)
    : QDialog(parent)
    , m_screen(frozen)
    , m_pixels(frozen.toImage())
{
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setCursor(Qt::CrossCursor);
    setMouseTracking(true);
    // The widget takes the picture's device-independent size, so on a scaled screen the pixmap
    // holds more pixels than the widget has.
    resize(frozen.deviceIndependentSize().toSize());
}

QRect ScreenRegionOverlay::sourceRect(const QRect& r) const
{
    // Example: a picture 3840 pixels wide on a widget 1920 wide gives sx 2, so widget x 100 reads
    // picture column 200. max(1, …) avoids dividing by zero before the widget has a size.
    const double sx = double(m_screen.width()) / std::max(1, width());
    const double sy = double(m_screen.height()) / std::max(1, height());
    return QRect(int(r.x() * sx), int(r.y() * sy), int(r.width() * sx), int(r.height() * sy));
}

QColor ScreenRegionOverlay::colourAt(QPoint at) const
{
    const QPoint source = sourceRect(QRect(at, QSize(1, 1))).topLeft();
    // Points outside the picture report white instead of reading out of range.
    return m_pixels.valid(source) ? m_pixels.pixelColor(source) : QColor(Qt::white);
}

bool ScreenRegionOverlay::acceptable() const
{
    const QRect r = region();
    // A drag that never grew past one pixel in either direction cannot be accepted.
    return r.width() > 1 && r.height() > 1;
}

QImage ScreenRegionOverlay::selectedImage() const
{
    // An empty intersection gives a null image, which grab treats as nothing chosen.
    const QRect r = sourceRect(region()).intersected(m_pixels.rect());
    if (r.isEmpty())
        return {};
    return m_pixels.copy(r);
}

QString ScreenRegionOverlay::panelText(QPoint at) const
{
    const QRect r = region();
    return QStringLiteral("%1, %2  %3 × %4  %5")
        .arg(at.x())
        .arg(at.y())
        .arg(r.width())
        .arg(r.height())
        .arg(colourAt(at).name());
}

void ScreenRegionOverlay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(rect(), m_screen);
    painter.fillRect(rect(), QColor(0, 0, 0, 90));
    const QRect r = region();
    if (!r.isEmpty()) {
        painter.drawPixmap(r, m_screen, sourceRect(r));
        painter.setPen(QPen(QColor(51, 114, 207), 1));
        painter.drawRect(r.adjusted(0, 0, -1, -1));
    }
    const QPoint at = mapFromGlobal(QCursor::pos());
    const QColor colour = colourAt(at);
    // The panel stays on screen near the right and bottom edges.
    QRect box(at + QPoint(16, 16), QSize(230, 22));
    // Example: near the right edge the box moves to end 16 pixels left of the cursor instead of
    // starting 16 pixels to its right.
    if (box.right() > width())
        box.moveRight(at.x() - 16);
    if (box.bottom() > height())
        box.moveBottom(at.y() - 16);
    painter.fillRect(box, QColor(255, 255, 225));
    painter.setPen(Qt::black);
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    painter.fillRect(QRect(box.right() - 20, box.top() + 3, 16, 16), colour);
    painter.drawText(box.adjusted(4, 0, -24, 0), Qt::AlignVCenter, panelText(at));
}

void ScreenRegionOverlay::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        reject();
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    // A new rectangle starts only once the mouse moves with the button
    // held: the clicks of a double click keep the one already drawn.
    m_pressAt = event->position().toPoint();
    m_dragging = false;
}

void ScreenRegionOverlay::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (event->buttons() & Qt::LeftButton) {
        // Movement of more than 2 pixels (Manhattan distance) turns a press into a drag and starts
        // a new zero-size region at the press point.
        if (!m_dragging && (at - m_pressAt).manhattanLength() > 2) {
            m_dragging = true;
            m_region = QRect(m_pressAt, QSize(0, 0));
        }
        if (m_dragging)
            m_region.setBottomRight(at);
    }
    // The widget repaints on every move, with or without a button held, so that the panel follows
    // the cursor.
    update();
}

void ScreenRegionOverlay::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Only a double click inside an acceptable region accepts. Since a press alone leaves m_region
    // unchanged, the rectangle survives the clicks.
    if (event->button() == Qt::LeftButton && acceptable() && region().contains(event->position().toPoint()))
        accept();
}

void ScreenRegionOverlay::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && acceptable())
        accept();
    else
        QDialog::keyPressEvent(event); // Escape rejects
}

} // namespace tessaryn
