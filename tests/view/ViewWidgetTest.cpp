/*
 * Drives the label view widget end to end: each test builds a document, attaches a CTessarynView,
 * usually shows it and waits for exposure, then checks zoom, scroll bars, painting, drawing tools,
 * drags, key nudges, history and context menus. Mouse and key events go straight to the widget
 * through the send and key helpers, so no real pointer is involved. Pixel probes use ViewGeometry
 * to map logical label units to client pixels, shifted right by the ruler strip. Some results
 * arrive after the event returns (history snapshots, new objects, mirror copies), so those checks
 * poll with QTRY macros. TempRoot supplies file paths for saving and reopening labels.
 */
#include "document/CTessarynDoc.h"
#include "objects/CDrawRect.h"
#include "objects/CDrawTable.h"
#include "objects/KindCode.h"
#include "objects/TextTypeCode.h"
#include "support/ScriptedUiHost.h"
#include "support/TempRoot.h"
#include "view/CTessarynView.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest/QtTest>

using namespace tessaryn;

class ViewWidgetTest : public QObject {
    Q_OBJECT
private slots:
    // Zoom values outside 1 to 10000 are refused; each refusal adds one message to the host and
    // leaves the zoom at its starting 100.
    void zoomValidationShowsTheMessage()
    {
        // The host records every message shown, which the checks read back through ui.messages().
        test::ScriptedUiHost ui;
        CTessarynDoc doc;
        CTessarynView view(doc);
        view.resize(800, 500);
        // 0 and 10001 sit just outside the accepted range, so both calls return false.
        QVERIFY(!view.setZoomScale(0));
        QVERIFY(!view.setZoomScale(10001));
        QCOMPARE(view.zoom(), 100);
        // Two refused calls give exactly two messages; the first is the range message.
        QCOMPARE(ui.messages().size(), 2);
        QCOMPARE(ui.messages().first(), QStringLiteral("缩放比例不合法，必须在(1 %- 10000%)之间"));
        QVERIFY(view.setZoomScale(400));
        QCOMPARE(view.zoom(), 400);
    }

    void scrollBarsFollowLabelAndZoom()
    {
        CTessarynDoc doc;
        CTessarynView view(doc);
        view.resize(800, 500);
        view.show();
        // Geometry, scroll bars and grabbed frames are only checked once the window is really
        // exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // The view's own bars (the text editor inside it has a pair of its own).
        auto bars = view.findChildren<QScrollBar*>(QString(), Qt::FindDirectChildrenOnly);
        // Exactly two scroll bars are direct children of the view.
        QCOMPARE(bars.size(), 2);
        // At 100 % the default label fits the 800 by 500 widget, so no horizontal bar is shown.
        view.refreshView(true);
        QVERIFY(!view.geometry().scrollBars().horizontalShown);
        view.setZoomScale(800); // 240 dots become 1920 pixels
        QVERIFY(view.geometry().scrollBars().horizontalShown);
        // A positive maximum means the bar has range to scroll, not only that it is visible.
        QVERIFY(view.geometry().scrollBars().horizontalMax > 0);
    }

    void newAndOpenedLabelsOpenFittedUntilTheUserZooms()
    {
        test::TempRoot root;
        test::ScriptedUiHost ui;
        CTessarynDoc doc;
        doc.setDialogsEnabled(false);
        CTessarynView view(doc);
        view.resize(976, 560);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // True when neither bar is shown and the label's bottom-right corner, shifted by the ruler
        // strip, lands inside the widget.
        const auto labelFits = [&view] {
            const ViewGeometry& g = view.geometry();
            const QPoint br = g.logicalToClient({g.labelRect().right, g.labelRect().bottom});
            return !g.scrollBars().horizontalShown && !g.scrollBars().verticalShown
                   && br.x() + ViewGeometry::kRulerStripPixels < view.width() && br.y() < view.height();
        };
        // A 40 x 12 mm strip: far bigger than at 100 %, and whole.
        LabelSettings strip = doc.labelSettings();
        // At 100 logical units per dot these are 320 by 96 dots.
        strip.width = 32000;
        strip.height = 9600;
        doc.NewLabel(strip);
        QVERIFY(view.fitsZoom());
        // On failure the zoom reached is printed, which helps when the fitted value drifts.
        QVERIFY2(view.zoom() > 200, qPrintable(QString::number(view.zoom())));
        QVERIFY(labelFits());
        // While fitted, the label follows the window's size.
        const int fitted = view.zoom();
        // While fitted, a narrower window gives a smaller zoom that still shows the whole label.
        view.resize(700, 560);
        QVERIFY(view.zoom() < fitted);
        QVERIFY(labelFits());
        // A zoom set by hand stays, through resizes too, until the next label.
        QVERIFY(view.setZoomScale(100));
        view.resize(976, 560);
        QCOMPARE(view.zoom(), 100);
        const QString path = root.path(QStringLiteral("strip.kql"));
        QVERIFY(doc.SaveLabelAs(path));
        // Opening a label fits it again, and at the same 976 by 560 size it gives the first fitted
        // value.
        QVERIFY(doc.OpenLabel(path));
        QCOMPARE(view.zoom(), fitted);
        QVERIFY(labelFits());
        // View > Zoom to fit after a hand zoom.
        view.setZoomScale(50);
        // zoomToFit gives back the same fitted value after a hand zoom of 50.
        view.zoomToFit();
        QCOMPARE(view.zoom(), fitted);
    }

    void gridLinesFollowTheZoomInMillimetres()
    {
        CTessarynDoc doc;
        CTessarynView view(doc);
        view.resize(800, 500);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Probes the pixel mm millimetres right of the label's left edge and 4 dots below its top;
        // anything not white counts as a line. For mm = 3 at 8 dots per mm that is 3 * 8 * 100 =
        // 2400 logical units right of the edge.
        const auto lineAt = [&view](int mm) {
            const ViewGeometry& g = view.geometry();
            const int dots = mm * g.label().dotsPerMm * 100;
            const QPoint p = g.logicalToClient({g.labelRect().left + dots, g.labelRect().top + 4 * 100});
            const QImage frame = view.grab().toImage();
            return QColor(frame.pixel(p.x() + ViewGeometry::kRulerStripPixels, p.y())) != QColor(Qt::white);
        };
        // With the grid off there is no ink at 3 mm.
        QVERIFY(!lineAt(3));
        view.setShowGrid(true);
        // 1 mm lines at 100 % (8 px apart), 2 mm ones at 50 %.
        QVERIFY(lineAt(3));
        view.setZoomScale(50);
        // At 50 % the lines are 2 mm apart, so 4 mm is inked and 3 mm is not.
        QVERIFY(lineAt(4));
        QVERIFY(!lineAt(3));
    }

    void boundBarcodesDrawTheFirstRecordInsideTheirBox()
    {
        test::TempRoot root;
        test::ScriptedUiHost ui;
        CTessarynDoc doc;
        doc.setDialogsEnabled(false);
        // 6000 by 4000 logical units give the 60 by 40 dot box that inkOutside checks against.
        auto* barcode = new CDrawRect({0, 0, 6000, 4000}, kKindBarcode);
        DrawObjectFields& f = barcode->fields();
        f.barcodetype = QStringLiteral("CODE128");
        f.textType = kTextData;
        f.dbcol = QStringLiteral("CableID");
        doc.AddObject(barcode);
        // Black pixels of the barcode drawn in design at 100 %, outside and
        // inside its 60 x 40 dot box.
        const auto inkOutside = [&](int* inside) {
            QImage image(200, 60, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.scale(0.01, 0.01);
            barcode->draw(painter, {0, 0}, 100, true, false, 0, false);
            painter.end();
            int outside = 0;
            *inside = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (qGray(image.pixel(x, y)) < 128)
                        ++(x < 60 && y < 40 ? *inside : outside);
            return outside;
        };
        // Without records the placeholder, far wider than the box, is cut at it.
        QCOMPARE(barcode->resolvedValue(0, true), QStringLiteral("@CableID"));
        int inside = 0;
        QCOMPARE(inkOutside(&inside), 0);
        QVERIFY(inside > 0);
        // With records, the first one's value.
        const QString path = root.path(QStringLiteral("cables.kql"));
        QVERIFY(doc.SaveLabelAs(path));
        // The records are opened on the saved label file before the query runs; the query yields
        // two rows and only the first one's value is used.
        QVERIFY(doc.records().Open(path));
        QVERIFY(doc.records().Execute(QStringLiteral("SELECT 'W-001' AS CableID UNION ALL SELECT 'W-002'")));
        QCOMPARE(barcode->resolvedValue(0, true), QStringLiteral("W-001"));
        QCOMPARE(inkOutside(&inside), 0);
        // A column the records lack keeps the placeholder.
        f.dbcol = QStringLiteral("Missing");
        QCOMPARE(barcode->resolvedValue(0, true), QStringLiteral("@Missing"));
    }

    void rulerCornerTogglesTheUnit()
    {
        CTessarynDoc doc;
        CTessarynView view(doc);
        view.resize(800, 500);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCOMPARE(view.rulerUnit(), QStringLiteral("mm"));
        // Each click on this point flips the unit, so a second click brings back millimetres.
        QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(10, 40));
        QCOMPARE(view.rulerUnit(), QStringLiteral("px"));
        QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(10, 40));
        QCOMPARE(view.rulerUnit(), QStringLiteral("mm"));
    }

    void paintsTheCanvasInOrder()
    {
        CTessarynDoc doc;
        // A pure yellow label background makes it easy to tell apart from the canvas colour.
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
        // This point lies right of the label at the default zoom and shows the canvas colour 199,
        // 209, 226.
        QCOMPARE(QColor(frame.pixel(strip + 700, 400)), QColor(199, 209, 226));
        const QPoint labelBottomRight = view.geometry().logicalToClient(
            {view.geometry().labelRect().right, view.geometry().labelRect().bottom});
        // One pixel beyond the label's bottom-right corner is the shadow, darker than the canvas
        // in its red channel.
        const QColor shadow(frame.pixel(strip + labelBottomRight.x() + 1, labelBottomRight.y() + 1));
        QVERIFY(shadow.red() < 199);
    }

    // Mouse and keys on the real widget: a drag moves the object, the
    // history takes it a second later and undo brings the opened label back.
    void dragNudgeAndUndo()
    {
        test::TempRoot root;
        CTessarynDoc doc;
        doc.setDialogsEnabled(false);
        doc.NewLabel();
        auto* box = new CDrawRect({1000, 1000, 3000, 3000}, kKindRectangle);
        doc.AddObject(box);
        // After the reset a single snapshot is the baseline, so the moved box makes the count 2.
        doc.history().reset();
        doc.TakeSnapshot(QStringLiteral("初始状态"));
        CTessarynView view(doc);
        view.resize(800, 500);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));

        // Logical (2000, 2000) is the centre of the box, so the press lands on it.
        const QPoint from = view.toDevice({2000, 2000});
        // At 100 %, 15 by 5 pixels are 1500 by 500 logical units, the shift checked below.
        const QPoint to = from + QPoint(15, 5);
        QSignalSpy selected(&view, &CTessarynView::selectionChanged);
        send(view, QEvent::MouseButtonPress, from, Qt::LeftButton);
        QCOMPARE(selected.count(), 1); // the pages hear of a click once
        // A move in between, then the end point, with the left button still held.
        send(view, QEvent::MouseMove, from + QPoint(5, 2), Qt::LeftButton);
        send(view, QEvent::MouseMove, to, Qt::LeftButton);
        // The release reports no buttons still held.
        send(view, QEvent::MouseButtonRelease, to, Qt::NoButton);
        QCOMPARE(view.selection(), std::vector<CDrawObj*>{box});
        QCOMPARE(box->position().left, 1000 + 1500);
        QCOMPARE(box->position().top, 1000 + 500);

        // Held arrow keys repeat with releases in between; only the real
        // release starts the steps over.
        key(view, QEvent::KeyPress, Qt::Key_Right, false);
        for (int i = 0; i < 2; ++i) {
            key(view, QEvent::KeyRelease, Qt::Key_Right, true);
            key(view, QEvent::KeyPress, Qt::Key_Right, true);
        }
        key(view, QEvent::KeyRelease, Qt::Key_Right, false);
        // 2500 + 600 = 3100; the final release is not a repeat, so it ends the run of steps.
        QCOMPARE(box->position().left, 2500 + 100 + 200 + 300);
        // A fresh press after the real release starts again at a step of 100.
        key(view, QEvent::KeyPress, Qt::Key_Down, false);
        QCOMPARE(box->position().top, 1500 + 100);

        // The 100 ms timer takes the snapshot; then undo returns to the start.
        QTRY_VERIFY_WITH_TIMEOUT(doc.history().count() == 2, 5000);
        // Command 57643 brings back the baseline: one object at its first rectangle, an empty
        // selection, and the command itself no longer enabled.
        QVERIFY(view.runCommand(57643));
        QCOMPARE(doc.objectList().size(), size_t(1));
        QCOMPARE(doc.objectList().front()->position(), (LogicalRect{1000, 1000, 3000, 3000}));
        QVERIFY(view.selection().empty());
        QVERIFY(!view.commands().enabled(57643));
    }

    void insertCommandDrawsAnObjectAndContextMenusFollowThePoint()
    {
        test::TempRoot root;
        CTessarynDoc doc;
        doc.setDialogsEnabled(false);
        doc.NewLabel();
        CTessarynView view(doc);
        view.resize(800, 500);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Counts drawShapeChangedSignal emissions while the tool is armed and then dropped.
        QSignalSpy shapes(&view, &CTessarynView::drawShapeChangedSignal);

        // The ellipse tool is armed, as drawShape() reports next.
        view.insertCommand(kKindEllipse, 0);
        QCOMPARE(view.drawShape(), short(kKindEllipse));
        const QPoint a = view.toDevice({500, 500});
        const QPoint b = view.toDevice({4500, 3500});
        send(view, QEvent::MouseButtonPress, a, Qt::LeftButton);
        send(view, QEvent::MouseMove, b, Qt::LeftButton);
        send(view, QEvent::MouseButtonRelease, b, Qt::NoButton);
        // After the drag the tool is back at shape 1.
        QCOMPARE(view.drawShape(), short(1));
        QVERIFY(shapes.count() >= 1);
        QCOMPARE(doc.objectList().size(), size_t(1));
        // The new object is announced once the release has been handled.
        QTRY_COMPARE(doc.pendingSnapshotSummary(), QStringLiteral("新建椭圆形"));
        // Press and release points map back to exactly the logical rectangle that was dragged.
        QCOMPARE(doc.objectList().front()->position(), (LogicalRect{500, 500, 4500, 3500}));

        auto* table = new CDrawTable({6000, 0, 10000, 4000}, 2, 2);
        doc.AddObject(table);
        // Over the table, menu 340 is chosen and the table becomes the selection; over the
        // ellipse, menu 314 and the ellipse is selected.
        QCOMPARE(view.contextMenuFor(view.toDevice({7000, 1000})), 340);
        QCOMPARE(view.selection(), std::vector<CDrawObj*>{table});
        QCOMPARE(view.contextMenuFor(view.toDevice({1000, 1000})), 314);
        QCOMPARE(view.selection(), std::vector<CDrawObj*>{doc.objectList().front()});
        // (15000, 8000) lies outside both objects and still yields menu 314.
        QCOMPARE(view.contextMenuFor(view.toDevice({15000, 8000})), 314);
    }

    void newObjectsOfAMirroringLabelGetTheirCopy()
    {
        test::TempRoot root;
        CTessarynDoc doc;
        doc.setDialogsEnabled(false);
        doc.NewLabel();
        // Mirroring is switched on before anything is drawn, so the new rectangle gets its copy.
        doc.settings().autoMirror = true;
        CTessarynView view(doc);
        view.resize(800, 500);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // The clipboard holds a known text, so it can be checked as untouched once the copy is
        // made.
        view.commands().setClipboard(QStringLiteral("kept"));
        view.insertCommand(kKindRectangle, 0);
        const QPoint a = view.toDevice({500, 500});
        const QPoint b = view.toDevice({2500, 1500});
        send(view, QEvent::MouseButtonPress, a, Qt::LeftButton);
        send(view, QEvent::MouseMove, b, Qt::LeftButton);
        send(view, QEvent::MouseButtonRelease, b, Qt::NoButton);
        // The copy appears after the release, so the list size is polled.
        QTRY_COMPARE(doc.objectList().size(), size_t(2));
        CDrawObj* source = doc.objectList().front();
        CDrawObj* copy = doc.objectList().back();
        // The copy has the source's 2000 by 1000 size and starts at its bottom edge, 1500.
        QCOMPARE(copy->position(), (LogicalRect{500, 1500, 2500, 2500}));
        QCOMPARE(source->findMirrorTarget(), copy);
        // Only the source stays selected, not the copy.
        QCOMPARE(view.selection(), std::vector<CDrawObj*>{source});
        QCOMPARE(view.commands().clipboard(), QStringLiteral("kept"));
    }

    void picturesAndSymbolsLeftWithoutOneGoAgain()
    {
        test::TempRoot root;
        test::ScriptedUiHost ui; // every chooser is cancelled
        CTessarynDoc doc;
        doc.setDialogsEnabled(false);
        doc.NewLabel();
        CTessarynView view(doc);
        view.resize(800, 500);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // With every chooser cancelled, the image and symbol drags add nothing; only the box
        // remains.
        for (short kind : {kKindImage, kKindSymbol, kKindBox}) {
            drawWith(view, kind);
            // Each drag gets a short pause before the next tool is armed.
            QTest::qWait(50);
        }
        // The box keeps its default frame over the printable area.
        QCOMPARE(doc.objectList().size(), size_t(1));
        QCOMPARE(doc.objectList().front()->shape(), short(kKindBox));
        QCOMPARE(doc.objectList().front()->position(), (LogicalRect{0, 0, 20800, 9600}));
        // Either nothing is selected or only the box is.
        QVERIFY(view.selection().empty() || view.selection().front() == doc.objectList().front());
    }

    // Several symbols chosen at once become as many objects, all of them
    // selected, so they can be moved or deleted together; the toolbar
    // learns that the tool changed.
    void symbolsChosenTogetherAreAllSelected()
    {
        test::TempRoot root;
        test::ScriptedUiHost ui;
        // The single scripted answer accepts three symbol files at once.
        ui.answerQuestions<SymbolQuestion>({SymbolAnswer{
            true, {QStringLiteral("{symbol_root}/a.bmp"), QStringLiteral("{symbol_root}/b.bmp"),
                   QStringLiteral("{symbol_root}/c.bmp")}}});
        CTessarynDoc doc;
        doc.setDialogsEnabled(false);
        doc.NewLabel();
        CTessarynView view(doc);
        view.resize(800, 500);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        drawWith(view, kKindSymbol);
        QTRY_COMPARE(doc.objectList().size(), size_t(3));
        // The selection grows to all three objects, so it is polled as well.
        QTRY_COMPARE(view.selection().size(), size_t(3));
        QCOMPARE(view.selection().front(), doc.objectList().front());
        // The symbol question was asked for a new symbol, which may become
        // several, and the tool going back to selecting was told.
        QVERIFY(ui.lastQuestion<SymbolQuestion>() && ui.lastQuestion<SymbolQuestion>()->multiple);
        QVERIFY(ui.notices().contains(QStringLiteral("drawShapeChanged")));
    }

    // Painting is only looking: an opened label shown in design and preview
    // mode at any zoom still closes without "save changes?", and one paint
    // never asks for another.
    void paintingAnOpenedLabelChangesNothing()
    {
        test::TempRoot root;
        test::ScriptedUiHost ui;
        const QString path = root.path(QStringLiteral("shown.kql"));
        {
            CTessarynDoc doc;
            doc.setDialogsEnabled(false);
            // The same text is added once without word wrap and once with it.
            for (bool wrap : {false, true}) {
                auto* text = new CDrawRect({800, 400, 12000, 2400}, kKindText);
                text->fields().value = QStringLiteral("CABLE W-12 to the panel");
                text->fields().fontwordwrap = wrap;
                doc.AddObject(text);
            }
            for (const char* symbology : {"QR", "EAN13", "Code128"}) {
                auto* code = new CDrawRect({800, 3000, 14000, 8000}, kKindBarcode);
                code->fields().barcodetype = QString::fromLatin1(symbology);
                code->fields().value = QStringLiteral("590123412345");
                doc.AddObject(code);
            }
            for (int kind : {kKindEllipse, kKindBox, kKindImage}) {
                auto* shape = new CDrawRect({1000, 1000, 9000, 7000}, kind);
                if (kind == kKindImage)
                    shape->fields().value = QStringLiteral("/no/such/picture.png");
                doc.AddObject(shape);
            }
            doc.AddObject(new CDrawTable({500, 500, 20000, 8000}, 2, 2));
            QVERIFY(doc.SaveLabelAs(path));
        }
        CTessarynDoc doc;
        doc.setDialogsEnabled(false);
        QVERIFY(doc.OpenLabel(path));
        QVERIFY(!doc.IsModified());
        CTessarynView view(doc);
        view.resize(800, 500);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Counts paint events on the view and returns false, so painting still goes ahead.
        struct PaintCounter : QObject {
            int paints = 0;
            bool eventFilter(QObject*, QEvent* e) override
            {
                if (e->type() == QEvent::Paint)
                    ++paints;
                return false;
            }
        } counter;
        view.installEventFilter(&counter);
        // For each mode and zoom: wait 50 ms to settle, zero the counter, paint once, then wait
        // 200 ms for any paint requested in turn; exactly one paint and an unmodified document are
        // expected.
        for (bool design : {true, false}) {
            view.setDesignMode(design);
            for (int zoom : {100, 400}) {
                QVERIFY(view.setZoomScale(zoom));
                QTest::qWait(50);
                counter.paints = 0;
                view.repaint();
                QTest::qWait(200);
                QCOMPARE(counter.paints, 1);
                QVERIFY(!doc.IsModified());
            }
        }
    }

private:
    // The tool of `kind` dragged across the label from (5, 5) to (25, 15) dots.
    static void drawWith(CTessarynView& view, short kind)
    {
        // Arms the tool, then drags with the left button held from logical (500, 500) to (2500,
        // 1500).
        view.insertCommand(kind, 0);
        const QPoint a = view.toDevice({500, 500});
        const QPoint b = view.toDevice({2500, 1500});
        send(view, QEvent::MouseButtonPress, a, Qt::LeftButton);
        send(view, QEvent::MouseMove, b, Qt::LeftButton);
        send(view, QEvent::MouseButtonRelease, b, Qt::NoButton);
    }

    static void send(QWidget& w, QEvent::Type type, QPoint p, Qt::MouseButtons buttons,
                     Qt::KeyboardModifiers modifiers = {})
    {
        // Press and release report the left button as the one acting, a move reports none; buttons
        // gives what is held after the event.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        // The global position comes from mapToGlobal, so local and global agree with the widget's
        // place on screen.
        QMouseEvent event(type, QPointF(p), w.mapToGlobal(QPointF(p)), button, buttons, modifiers);
        QApplication::sendEvent(&w, &event);
    }
    static void key(QWidget& w, QEvent::Type type, int k, bool repeat)
    {
        // repeat marks the event as an auto-repeat, as a held key produces.
        QKeyEvent event(type, k, Qt::NoModifier, QString(), repeat);
        QApplication::sendEvent(&w, &event);
    }
};

// Generates main, which creates the application and runs every private slot as a test.
QTEST_MAIN(ViewWidgetTest)
#include "ViewWidgetTest.moc"
