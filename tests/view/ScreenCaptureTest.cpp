/*
 * Tests screen capture from the grab through to the stored label. A frameless window with a known
 * red, blue and green picture is frozen, and a region is dragged over it in the overlay; the
 * pixels taken must match the window's own grab. Other cases check that Escape, a click without
 * dragging, a cancelled grab or an empty image leave nothing behind. They also check that a grab
 * with no display or screenshot service to reach posts one message. The last case checks that a
 * captured image becomes a picture object stored inside the saved label file and read back from
 * it.
 */
#include "document/CTessarynDoc.h"
#include "document/LabelFile.h"
#include "objects/CDrawRect.h"
#include "objects/KindCode.h"
#include "support/ScriptedUiHost.h"
#include "support/TempRoot.h"
#include "view/CTessarynView.h"
#include "view/ScreenRegionGrabber.h"
#include "view/ScreenRegionOverlay.h"

#include <QApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest/QtTest>

using namespace tessaryn;

namespace {

// A window with a known picture: red, a blue band and a green square.
class PatternWindow final : public QWidget {
public:
    PatternWindow()
    {
        setWindowFlags(Qt::FramelessWindowHint);
        setGeometry(100, 80, 200, 120);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(255, 0, 0));
        // In window coordinates the blue band covers rows 60 to 79 and the green square covers x
        // 40 to 49, y 20 to 29. The first test starts its drag at (45, 25), inside the square.
        p.fillRect(QRect(0, 60, 200, 20), QColor(0, 0, 255));
        p.fillRect(QRect(40, 20, 10, 10), QColor(0, 255, 0));
    }
};

void drag(QWidget& w, QPoint from, QPoint to)
{
    QTest::mousePress(&w, Qt::LeftButton, {}, from);
    // The move event is built by hand so that it reports the left button as held. It is sent
    // straight to the widget, so the overlay sees a drag between the press and the release.
    QMouseEvent move(QEvent::MouseMove, QPointF(to), w.mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(&w, &move);
    QTest::mouseRelease(&w, Qt::LeftButton, {}, to);
}

QImage rgb(const QImage& image)
{
    // Both sides of each image comparison pass through here, so images with equal pixels compare
    // equal even when stored in different formats.
    return image.convertToFormat(QImage::Format_RGB32);
}

} // namespace

class ScreenCaptureTest : public QObject {
    Q_OBJECT
private slots:
    void aDraggedRegionOfTheScreenComesBackPixelForPixel()
    {
        PatternWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QPixmap frozen = ScreenRegionGrabber::freezeScreen();
        QVERIFY(!frozen.isNull());

        ScreenRegionOverlay overlay(frozen);
        // At the screen origin the overlay's widget coordinates equal screen coordinates, so
        // points taken from window.pos() land on the frozen picture of the window.
        overlay.move(0, 0);
        overlay.show();
        QVERIFY(QTest::qWaitForWindowExposed(&overlay));
        // From inside the green square over the blue band: 30 × 50 pixels.
        const QPoint from = window.pos() + QPoint(45, 25);
        drag(overlay, from, from + QPoint(30, 50));
        // The region counts both end pixels, so a drag of 30 × 50 pixels gives 31 × 51.
        QCOMPARE(overlay.region().size(), QSize(31, 51));
        QVERIFY(overlay.panelText(from).contains(QStringLiteral("31 × 51")));
        // The panel text for the start point must end with that pixel's colour, which lies in the
        // green square.
        QVERIFY(overlay.panelText(from).endsWith(QStringLiteral("#00ff00")));
        // A double click outside the rectangle does nothing, inside takes it.
        QTest::mouseDClick(&overlay, Qt::LeftButton, {}, from + QPoint(100, 0));
        QVERIFY(overlay.isVisible());
        QCOMPARE(overlay.region().size(), QSize(31, 51));
        QTest::mouseDClick(&overlay, Qt::LeftButton, {}, from + QPoint(10, 10));
        QCOMPARE(overlay.result(), int(QDialog::Accepted));

        const QImage picture = rgb(overlay.selectedImage());
        QCOMPARE(picture.size(), QSize(31, 51));
        QCOMPARE(picture, rgb(window.grab(QRect(45, 25, 31, 51)).toImage()));
        // Picture pixel (0, 0) is window (45, 25), in the green square. Pixel (20, 0) is window
        // (65, 25), to the right of the square in red. Pixel (0, 40) is window (45, 65), inside
        // the blue band.
        QCOMPARE(picture.pixelColor(0, 0), QColor(0, 255, 0));
        QCOMPARE(picture.pixelColor(20, 0), QColor(255, 0, 0));
        QCOMPARE(picture.pixelColor(0, 40), QColor(0, 0, 255));
    }

    void escapeAndEmptyRegionsTakeNothing()
    {
        // A plain pixmap is enough here, because no pixels are compared.
        QPixmap frozen(300, 200);
        frozen.fill(Qt::yellow);
        {
            ScreenRegionOverlay overlay(frozen);
            overlay.show();
            QVERIFY(QTest::qWaitForWindowExposed(&overlay));
            drag(overlay, {10, 10}, {60, 60});
            QTest::keyClick(&overlay, Qt::Key_Escape);
            QCOMPARE(overlay.result(), int(QDialog::Rejected));
        }
        {
            // A click without moving draws no rectangle: Enter and a double click are ignored.
            ScreenRegionOverlay overlay(frozen);
            overlay.show();
            QVERIFY(QTest::qWaitForWindowExposed(&overlay));
            QTest::mouseClick(&overlay, Qt::LeftButton, {}, {20, 20});
            QTest::keyClick(&overlay, Qt::Key_Return);
            QTest::mouseDClick(&overlay, Qt::LeftButton, {}, {20, 20});
            QVERIFY(overlay.isVisible());
            QVERIFY(overlay.selectedImage().isNull());
        }
    }

    void theCaptureBecomesAStoredPicture()
    {
        test::TempRoot root;
        test::ScriptedUiHost ui;
        QTemporaryDir dir;
        CTessarynDoc doc;
        doc.setDialogsEnabled(false);
        doc.NewLabel();
        CTessarynView view(doc);
        view.resize(800, 500);

        // The left 12 columns are black and the rest white, so the picture compared after
        // reopening is not just a flat colour.
        QImage shot(24, 16, QImage::Format_RGB32);
        shot.fill(Qt::white);
        for (int x = 0; x < 12; ++x)
            for (int y = 0; y < 16; ++y)
                shot.setPixelColor(x, y, Qt::black);
        view.commands().setScreenGrabber([&] { return std::optional<QImage>(shot); });
        QVERIFY(view.runCommand(EditCommands::kScreenCapture));

        QCOMPARE(doc.objectList().size(), size_t(1));
        auto* picture = dynamic_cast<CDrawRect*>(doc.objectList().front());
        QVERIFY(picture);
        QCOMPARE(picture->shape(), short(kKindImage));
        // The expected rectangle is the 24 × 16 image at 100 logical units per pixel, placed at
        // the label origin.
        QCOMPARE(picture->position(), (LogicalRect{0, 0, 2400, 1600}));
        QCOMPARE(view.selection(), std::vector<CDrawObj*>{picture});
        QCOMPARE(doc.pendingSnapshotSummary(), QStringLiteral("插入截屏"));

        // Saved with the label and read back from it, not from the cache.
        const QString path = dir.filePath(QStringLiteral("capture.kql"));
        QVERIFY(doc.SaveLabelAs(path));
        QVERIFY(LabelFile::resourceNames(path).contains(picture->resourceName()));
        const QString cached = picture->fields().value;
        // The value holds the cached file's path. Removing that file makes the reopened label load
        // the picture from the saved file's own resources.
        QVERIFY(QFile::remove(cached));
        CTessarynDoc reopened;
        reopened.setDialogsEnabled(false);
        QVERIFY(reopened.OpenLabel(path));
        QCOMPARE(reopened.objectList().size(), size_t(1));
        auto* back = dynamic_cast<CDrawRect*>(reopened.objectList().front());
        QVERIFY(back);
        QCOMPARE(rgb(back->objectPicture()), shot);
        QVERIFY(ui.messages().isEmpty());
    }

    void aSessionThatForbidsGrabsIsReported()
    {
        // A Wayland session without a screenshot service: no direct grab,
        // no portal to ask.
        test::TempRoot root;
        test::ScriptedUiHost ui;
        const QByteArray display = qgetenv("DISPLAY");
        const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
        const QByteArray bus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        qunsetenv("DISPLAY");
        // Unsetting DISPLAY and pointing WAYLAND_DISPLAY and the session bus at paths that do not
        // exist leaves the grabber nothing to reach.
        qputenv("WAYLAND_DISPLAY", "tessaryn-test-none");
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/tessaryn-test-bus");
        const std::optional<QImage> picture = ScreenRegionGrabber::grab();
        // The variables are restored before any check, so a failing QVERIFY does not leave them
        // changed for later tests. A variable that was empty or unset before is unset again.
        const auto restore = [](const char* name, const QByteArray& value) {
            if (value.isEmpty())
                qunsetenv(name);
            else
                qputenv(name, value);
        };
        restore("DISPLAY", display);
        restore("WAYLAND_DISPLAY", wayland);
        restore("DBUS_SESSION_BUS_ADDRESS", bus);
        QVERIFY(!picture);
        QCOMPARE(ui.messages().size(), 1);
        QVERIFY(ui.messages().front().contains(QStringLiteral("截屏服务")));
    }

    void cancelledOrEmptyCapturesLeaveTheLabelAlone_data()
    {
        // The next test runs once with a grabber that returns nothing and once with one that
        // returns a null image.
        QTest::addColumn<bool>("cancelled");
        QTest::newRow("cancelled") << true;
        QTest::newRow("zero size") << false;
    }
    void cancelledOrEmptyCapturesLeaveTheLabelAlone()
    {
        QFETCH(bool, cancelled);
        test::TempRoot root;
        test::ScriptedUiHost ui;
        CTessarynDoc doc;
        doc.setDialogsEnabled(false);
        doc.NewLabel();
        // An empty history and a cleared modified flag let the checks below catch any object,
        // modification or pending snapshot the command might leave.
        doc.history().reset();
        doc.SetModified(false);
        CTessarynView view(doc);
        view.commands().setScreenGrabber([&]() -> std::optional<QImage> {
            if (cancelled)
                return std::nullopt;
            return QImage();
        });
        // The command's return value is not checked; only the lack of any effect on the label is.
        view.runCommand(EditCommands::kScreenCapture);
        QVERIFY(doc.objectList().empty());
        QVERIFY(!doc.IsModified());
        QVERIFY(!doc.history().pending());
    }
};

QTEST_MAIN(ScreenCaptureTest)
#include "ScreenCaptureTest.moc"
