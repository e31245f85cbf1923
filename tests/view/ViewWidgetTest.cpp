#include "document/CTessarynDoc.h"
#include "support/RecordingUiHost.h"
#include "view/CTessarynView.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QtTest/QtTest>

using namespace tessaryn;

class ViewWidgetTest : public QObject {
    Q_OBJECT
private slots:
    void zoomValidationShowsTheMessage()
    {
        test::RecordingUiHost ui;
        CTessarynDoc doc;
        CTessarynView view(doc);
        view.resize(800, 500);
        QVERIFY(!view.setZoomScale(0));
        QVERIFY(!view.setZoomScale(10001));
        QCOMPARE(view.zoom(), 100);
        QCOMPARE(ui.messages.size(), 2);
        QCOMPARE(ui.messages.first(), QStringLiteral("缩放比例不合法，必须在(1 %- 10000%)之间"));
        QVERIFY(view.setZoomScale(400));
        QCOMPARE(view.zoom(), 400);
    }

    void scrollBarsFollowLabelAndZoom()
    {
        CTessarynDoc doc;
        CTessarynView view(doc);
        view.resize(800, 500);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        auto bars = view.findChildren<QScrollBar*>();
        QCOMPARE(bars.size(), 2);
        view.refreshView(true);
        QVERIFY(!view.geometry().scrollBars().horizontalShown);
        view.setZoomScale(800); // 240 dots become 1920 pixels
        QVERIFY(view.geometry().scrollBars().horizontalShown);
        QVERIFY(view.geometry().scrollBars().horizontalMax > 0);
    }

    void rulerCornerTogglesTheUnit()
    {
        CTessarynDoc doc;
        CTessarynView view(doc);
        view.resize(800, 500);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCOMPARE(view.rulerUnit(), QStringLiteral("mm"));
        QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(10, 40));
        QCOMPARE(view.rulerUnit(), QStringLiteral("px"));
        QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(10, 40));
        QCOMPARE(view.rulerUnit(), QStringLiteral("mm"));
    }

    void paintsTheCanvasInOrder()
    {
        CTessarynDoc doc;
        doc.settings().bkcolor = QStringLiteral("#ffff00");
        CTessarynView view(doc);
        view.resize(800, 500);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QImage frame = view.grab().toImage();
        const int strip = ViewGeometry::kRulerStripPixels;
        const QPoint labelTopLeft = view.geometry().logicalToClient(
            {view.geometry().labelRect().left, view.geometry().labelRect().top});
        // The label in its background colour, the canvas beside it, the
        // shadow to the lower right.
        QCOMPARE(QColor(frame.pixel(strip + labelTopLeft.x() + 2, labelTopLeft.y() + 2)), QColor(255, 255, 0));
        QCOMPARE(QColor(frame.pixel(strip + 700, 400)), QColor(199, 209, 226));
        const QPoint labelBottomRight = view.geometry().logicalToClient(
            {view.geometry().labelRect().right, view.geometry().labelRect().bottom});
        const QColor shadow(frame.pixel(strip + labelBottomRight.x() + 1, labelBottomRight.y() + 1));
        QVERIFY(shadow.red() < 199);
    }
};

QTEST_MAIN(ViewWidgetTest)
#include "ViewWidgetTest.moc"
