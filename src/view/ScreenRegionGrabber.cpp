#include "view/ScreenRegionGrabber.h"

#include "platform/Translator.h"

#include <QDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QThread>

namespace tessaryn {

namespace {

class GrabDialog final : public QDialog {
public:
    explicit GrabDialog(const QPixmap& screen)
        : m_screen(screen)
        , m_pixels(screen.toImage())
    {
        setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        setCursor(Qt::CrossCursor);
        setMouseTracking(true);
    }

    QRect region() const { return m_region.normalized(); }

protected:
    void paintEvent(QPaintEvent*) override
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
        // Where the cursor is, the size of the rectangle and the colour below.
        const QPoint at = mapFromGlobal(QCursor::pos());
        const QPoint source = sourceRect(QRect(at, QSize(1, 1))).topLeft();
        const QColor colour = m_pixels.valid(source) ? m_pixels.pixelColor(source) : QColor(Qt::white);
        const QString info = QStringLiteral("%1, %2  %3 × %4  %5")
                                 .arg(at.x())
                                 .arg(at.y())
                                 .arg(r.width())
                                 .arg(r.height())
                                 .arg(colour.name());
        const QRect box(at + QPoint(16, 16), QSize(220, 22));
        painter.fillRect(box, QColor(255, 255, 225));
        painter.fillRect(QRect(box.right() - 20, box.top() + 3, 16, 16), colour);
        painter.setPen(Qt::black);
        painter.drawText(box.adjusted(4, 0, -24, 0), Qt::AlignVCenter, info);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::RightButton) {
            reject();
            return;
        }
        m_region = QRect(event->position().toPoint(), QSize(0, 0));
        update();
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (event->buttons() & Qt::LeftButton)
            m_region.setBottomRight(event->position().toPoint());
        update();
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        if (region().contains(event->position().toPoint()) && region().width() > 1 && region().height() > 1)
            accept();
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && region().width() > 1)
            accept();
        else
            QDialog::keyPressEvent(event);
    }

private:
    // The frozen picture may have more pixels than the window (scaled screens).
    QRect sourceRect(const QRect& r) const
    {
        const double sx = double(m_screen.width()) / std::max(1, width());
        const double sy = double(m_screen.height()) / std::max(1, height());
        return QRect(int(r.x() * sx), int(r.y() * sy), int(r.width() * sx), int(r.height() * sy));
    }

    QPixmap m_screen;
    QImage m_pixels; // for the colour under the cursor
    QRect m_region;
};

} // namespace

std::optional<QImage> ScreenRegionGrabber::grab()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return std::nullopt;
    QThread::msleep(200); // let the hidden window leave the screen
    const QPixmap frozen = screen->grabWindow(0);
    if (frozen.isNull())
        return std::nullopt;
    GrabDialog dialog(frozen);
    dialog.setGeometry(screen->geometry());
    dialog.setWindowTitle(Translate(QStringLiteral("图面捕捉")));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QRect r = dialog.region();
    const double sx = double(frozen.width()) / std::max(1, dialog.width());
    const double sy = double(frozen.height()) / std::max(1, dialog.height());
    const QImage picture = frozen.copy(QRect(int(r.x() * sx), int(r.y() * sy), int(r.width() * sx), int(r.height() * sy)))
                               .toImage();
    if (picture.isNull())
        return std::nullopt;
    return picture;
}

} // namespace tessaryn
