/*
 * Drives the label view's in-place text editor with real mouse and key events and checks what it
 * does to the document. EditorFixture builds a label holding one text object, shown in a view at
 * 200 % zoom. The history is reset to one initial snapshot and the label marked unmodified.
 * Objects are opened by double-clicking their centre, and the editor is closed by clicking empty
 * canvas. The tests cover refitting the box and font while typing, Escape restoring the object and
 * its mirror copy, one undo step per edit, and removal of an emptied text. They also cover which
 * objects open, paste normalisation and length limits, and the separate InputBox prompt.
 */
#include "document/CTessarynDoc.h"
#include "document/DocumentObserver.h"
#include "objects/CDrawRect.h"
#include "objects/KindCode.h"
#include "objects/TextRenderer.h"
#include "support/ScriptedUiHost.h"
#include "support/TempRoot.h"
#include "view/CTessarynView.h"
#include "view/editor/CTextEdit.h"
#include "view/editor/InputBox.h"

#include <algorithm>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest/QtTest>
#include <memory>

using namespace tessaryn;

namespace {

// Keeps the changes the pages would hear of.
class PageCallbacks final : public DocumentObserver {
public:
    // Registers on construction and unregisters in the destructor, so it must not outlive the
    // document. Each reported change is appended to heard in order, duplicates included.
    explicit PageCallbacks(CTessarynDoc& doc) : m_doc(doc) { doc.addObserver(this); }
    ~PageCallbacks() override { m_doc.removeObserver(this); }
    void labelChanged(LabelChange change) override { heard.push_back(change); }
    std::vector<LabelChange> heard;

private:
    CTessarynDoc& m_doc;
};

// A new label with one static text, shown in a view at 200 %.
struct EditorFixture {
    test::TempRoot root;
    test::ScriptedUiHost ui;
    CTessarynDoc doc;
    std::unique_ptr<CTessarynView> view;
    CDrawRect* text = nullptr;

    // autoMirror sets the document setting before the object is added; kind and value let the same
    // fixture build a text or a barcode.
    explicit EditorFixture(bool autoMirror = false, short kind = kKindText, const QString& value = QStringLiteral("AB"))
    {
        doc.setDialogsEnabled(false);
        doc.NewLabel();
        doc.settings().autoMirror = autoMirror;
        text = new CDrawRect({1000, 1000, 4000, 3000}, kind);
        text->fields().value = value;
        text->fields().fontname = QStringLiteral("Arial");
        text->fields().fontsize = 16;
        doc.AddObject(text);
        // The box is fitted before the history is reset, so the fitted size is part of the
        // starting state rather than a recorded change.
        text->autoSize(nullptr);
        // Resetting the history, taking one snapshot and clearing the modified flag means every
        // test starts with exactly one step and no unsaved change.
        doc.history().reset();
        doc.TakeSnapshot(QStringLiteral("初始状态"));
        doc.SetModified(false);
        view = std::make_unique<CTessarynView>(doc);
        view->resize(900, 500);
        // The expected font below is computed for zoom 200, so this scale and that argument must
        // stay equal.
        view->setZoomScale(200);
        view->show();
        view->activateWindow();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    }

    CTextEdit* editor() const { return view->textEditor(); }

    // Double click in the middle of the object, as the user opens it.
    void open(CDrawObj* object)
    {
        view->selectOnly(object);
        const LogicalRect r = object->position();
        // The centre is taken in logical units and then converted; box {1000, 1000, 4000, 3000} is
        // clicked at logical (2500, 2000).
        const QPoint at = view->toDevice({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
        QTest::mouseDClick(view.get(), Qt::LeftButton, {}, at);
    }
    // A click on empty canvas far from every object.
    void clickAway() { QTest::mouseClick(view.get(), Qt::LeftButton, {}, QPoint(880, 460)); }
};

} // namespace

class TextEditorTest : public QObject {
    Q_OBJECT
private slots:
    void opensOverTheObjectAndTypingRefitsIt()
    {
        EditorFixture f;
        PageCallbacks pages(f.doc);
        const LogicalRect before = f.text->position();
        f.open(f.text);
        QVERIFY(f.editor()->isVisible());
        QCOMPARE(f.editor()->object(), f.text);
        QCOMPARE(f.editor()->toPlainText(), QStringLiteral("AB"));
        // At the object's place and in its font at the view's zoom.
        QCOMPARE(f.editor()->geometry().topLeft(), f.view->toDevice(before.topLeft()) - QPoint(1, 0));
        QCOMPARE(f.editor()->font().pixelSize(), TextRenderer::zoomedObjectFont(f.text->fields(), 200).pixelSize());

        // Keys arrive one at a time, so the checks below hold after the fifth of five updates to
        // the object.
        QTest::keyClicks(f.editor(), QStringLiteral("CDEFG"));
        // The object follows every key: its value and its box grow as typed.
        QCOMPARE(f.text->fields().value, QStringLiteral("ABCDEFG"));
        QCOMPARE(f.text->position().topLeft(), before.topLeft());
        QVERIFY(f.text->position().right > before.right);
        // The editor moved along and still covers the whole text.
        QVERIFY(f.editor()->geometry().right() >= f.view->toDevice(f.text->position().bottomRight()).x() - 1);
        // Text only has to appear once among the heard changes; other changes may be reported too.
        QVERIFY(std::find(pages.heard.begin(), pages.heard.end(), LabelChange::Text) != pages.heard.end());
        QVERIFY(f.doc.IsModified());

        f.clickAway();
        QVERIFY(!f.editor()->isVisible());
        QVERIFY(!f.editor()->editing());
        QCOMPARE(f.text->fields().value, QStringLiteral("ABCDEFG"));
        QCOMPARE(f.doc.pendingSnapshotSummary(), QStringLiteral("文字内容改变"));
    }

    void aSecondLineRefitsTheFontToTheHeight()
    {
        EditorFixture f;
        f.open(f.text);
        const LogicalRect r = f.text->position();
        QTest::keyClick(f.editor(), Qt::Key_Return);
        QTest::keyClicks(f.editor(), QStringLiteral("C"));
        const QString text = QStringLiteral("AB\nC");
        QCOMPARE(f.text->fields().value, text);
        // The expected size comes from the same suggestion routine, given the box as it was before
        // the key, Arial and all three style flags off. Only its height is compared with fontsize.
        const QSize font = TextRenderer::suggestFontSize(r.width(), r.height(), QStringLiteral("Arial"), false, false,
                                                         false, text);
        QCOMPARE(int(f.text->fields().fontsize), font.height());
        QVERIFY(f.text->fields().fontsize < 16);
        // Both lines stay in sight in the editor.
        QCOMPARE(f.editor()->verticalScrollBar()->value(), 0);
        // The box then follows the new text size, from the same corner.
        QCOMPARE(f.text->position().topLeft(), r.topLeft());
        // The box must equal the size the object suggests for this view, so it was refit after the
        // font shrank.
        QCOMPARE(QSize(f.text->position().width(), f.text->position().height()), f.text->suggestedSize(f.view.get()));
    }

    void escapePutsEverythingBackAndRecordsNothing()
    {
        EditorFixture f(true);
        // A mirror copy made earlier follows the typing and goes back too.
        f.view->selectOnly(f.text);
        // The checks after this command need the text to have a mirror target, which the test then
        // keeps as copy.
        QVERIFY(f.view->runCommand(33037));
        CDrawObj* copy = f.text->findMirrorTarget();
        QVERIFY(copy);
        // The history is reset after the copy exists, so the copy belongs to the starting state
        // and Escape must still leave two objects.
        f.doc.history().reset();
        f.doc.TakeSnapshot(QStringLiteral("初始状态"));
        f.doc.SetModified(false);
        const DrawObjectFields original = f.text->fields();
        const DrawObjectFields copyOriginal = copy->fields();

        f.open(f.text);
        QTest::keyClick(f.editor(), Qt::Key_Return);
        QTest::keyClicks(f.editor(), QStringLiteral("xyz"));
        // The copy's value changes during typing, before any commit or Escape.
        QCOMPARE(copy->fields().value, QStringLiteral("AB\nxyz"));
        QTest::keyClick(f.editor(), Qt::Key_Escape);

        QVERIFY(!f.editor()->isVisible());
        QCOMPARE(f.text->fields().value, original.value);
        QCOMPARE(f.text->fields().fontsize, original.fontsize);
        QCOMPARE(f.text->position(), original.position);
        QCOMPARE(copy->fields().value, copyOriginal.value);
        QCOMPARE(copy->position(), copyOriginal.position);
        QVERIFY(!f.doc.IsModified());
        QVERIFY(!f.doc.history().pending());
        QCOMPARE(f.doc.objectList().size(), size_t(2));
    }

    void oneEditIsOneUndoStep()
    {
        EditorFixture f;
        // A move made just before still waits for its step: it keeps it.
        f.text->fields().position = f.text->position().translated(500, 0);
        f.doc.recordChange(QStringLiteral("移动位置"));
        const LogicalRect moved = f.text->position();
        f.open(f.text);
        QTest::keyClicks(f.editor(), QStringLiteral("12"));
        QTest::keyClick(f.editor(), Qt::Key_Backspace);
        QTest::keyClicks(f.editor(), QStringLiteral("345"));
        QTest::keyClick(f.editor(), Qt::Key_Return, Qt::ControlModifier);
        QVERIFY(!f.editor()->editing());
        QCOMPARE(f.text->fields().value, QStringLiteral("AB1345"));
        // Steps are written on a timer, hence the polling with up to 5 s. The initial snapshot,
        // the move and the edit make three steps, and the next lines check the summaries of steps
        // 1 and 2.
        QTRY_COMPARE_WITH_TIMEOUT(f.doc.history().count(), 3, 5000);
        QCOMPARE(f.doc.history().summary(1), QStringLiteral("移动位置"));
        QCOMPARE(f.doc.history().summary(2), QStringLiteral("文字内容改变"));
        QVERIFY(f.view->runCommand(57643)); // undo
        // One undo takes back only the edit; the text still stands at the moved left edge, so the
        // move kept its own step.
        QCOMPARE(f.doc.objectList().size(), size_t(1));
        QCOMPARE(f.doc.objectList().front()->fields().value, QStringLiteral("AB"));
        QCOMPARE(f.doc.objectList().front()->position().left, moved.left);
        // A second undo takes back the move and reaches the initial snapshot, leaving nothing to
        // undo.
        QVERIFY(f.view->runCommand(57643));
        QVERIFY(!f.doc.history().canUndo());
    }

    void reopensAfterUndo()
    {
        EditorFixture f;
        f.open(f.text);
        QTest::keyClicks(f.editor(), QStringLiteral("CD"));
        f.clickAway();
        // Waits for the first edit's step, which makes two with the initial snapshot.
        QTRY_COMPARE_WITH_TIMEOUT(f.doc.history().count(), 2, 5000);
        f.open(f.text);
        QTest::keyClicks(f.editor(), QStringLiteral("EF"));
        f.clickAway();
        QTRY_COMPARE_WITH_TIMEOUT(f.doc.history().count(), 3, 5000);
        QVERIFY(f.view->runCommand(57643));
        // The object is fetched again from the list after undo rather than used through f.text,
        // and opening it must start a fresh session showing the undone value.
        CDrawObj* back = f.doc.objectList().front();
        QCOMPARE(back->fields().value, QStringLiteral("ABCD"));
        f.open(back);
        QVERIFY(f.editor()->editing());
        QCOMPARE(f.editor()->toPlainText(), QStringLiteral("ABCD"));
        QTest::keyClicks(f.editor(), QStringLiteral("G"));
        QCOMPARE(back->fields().value, QStringLiteral("ABCDG"));
    }

    void aNewTextIsTypedIntoAtOnce()
    {
        EditorFixture f;
        // Chooses the text tool; the press, the hand-built move and the release then draw a new
        // object from logical (500, 6000) to (4000, 8000).
        f.view->insertCommand(kKindText, 0);
        const QPoint a = f.view->toDevice({500, 6000});
        const QPoint b = f.view->toDevice({4000, 8000});
        QTest::mousePress(f.view.get(), Qt::LeftButton, {}, a);
        QMouseEvent move(QEvent::MouseMove, QPointF(b), f.view->mapToGlobal(QPointF(b)), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(f.view.get(), &move);
        QTest::mouseRelease(f.view.get(), Qt::LeftButton, {}, b);
        // The editor opens some time after the release, so the check polls until it is editing.
        QTRY_VERIFY(f.editor()->editing());
        CDrawObj* created = f.editor()->object();
        QVERIFY(created != f.text);
        QTest::keyClicks(f.editor(), QStringLiteral("Hello"));
        QTest::keyClick(f.editor(), Qt::Key_Return);
        QTest::keyClicks(f.editor(), QStringLiteral("ab"));
        f.clickAway();
        QCOMPARE(created->fields().value, QStringLiteral("Hello\nab"));
        QTest::qWait(1500);
        f.open(created);
        QCOMPARE(f.doc.objectList().size(), size_t(2));
        QCOMPARE(f.editor()->toPlainText(), QStringLiteral("Hello\nab"));
    }

    void aBoxSmallerThanItsTextStillShowsAllOfIt()
    {
        EditorFixture f;
        f.text->fields().value = QStringLiteral("Hello\nworld");
        // A 600 × 400 box is given two lines at size 16; the editor must be sized for the text,
        // not for the box.
        f.text->fields().position = {1000, 1000, 1600, 1400}; // far too small
        f.open(f.text);
        const QFontMetrics metrics(f.editor()->font());
        QVERIFY(f.editor()->width() > metrics.horizontalAdvance(QStringLiteral("world")));
        QVERIFY(f.editor()->height() >= 2 * metrics.lineSpacing());
        QCOMPARE(f.editor()->verticalScrollBar()->value(), 0);
        QCOMPARE(f.editor()->horizontalScrollBar()->value(), 0);
    }

    void anEmptiedTextIsDeleted()
    {
        EditorFixture f;
        f.open(f.text);
        // Selecting everything and deleting it leaves an empty value; committing by clicking away
        // then removes the object and clears the selection.
        f.editor()->selectAll();
        QTest::keyClick(f.editor(), Qt::Key_Delete);
        f.clickAway();
        QVERIFY(f.doc.objectList().empty());
        QVERIFY(f.view->selection().empty());
    }

    // A newcomer draws a text, then goes to the properties pane to type its
    // content there: the empty text stays, selected, for the pane to fill.
    void anEmptyTextStaysWhenAPaneTakesTheFocus()
    {
        EditorFixture f;
        QLineEdit pane(f.view.get());
        pane.setGeometry(0, 0, 80, 20);
        pane.show();
        f.open(f.text);
        f.editor()->selectAll();
        QTest::keyClick(f.editor(), Qt::Key_Delete);
        // Focus moves to another child of the view. The editor ends its session on losing focus,
        // which the next line polls for, and here the empty text is kept.
        pane.setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(!f.editor()->editing());
        QCOMPARE(f.doc.objectList().size(), size_t(1));
        QCOMPARE(f.view->selection().size(), size_t(1));
        QCOMPARE(f.view->selection().front(), static_cast<CDrawObj*>(f.text));
    }

    void lockedAndOtherObjectsDoNotOpen_data()
    {
        QTest::addColumn<short>("kind");
        QTest::addColumn<short>("textType");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<bool>("opens");
        // Static text and a barcode open. A locked text, textType 3 or a rectangle keeps the
        // editor closed.
        QTest::newRow("static text") << short(kKindText) << short(0) << false << true;
        QTest::newRow("barcode") << short(kKindBarcode) << short(0) << false << true;
        QTest::newRow("locked text") << short(kKindText) << short(0) << true << false;
        QTest::newRow("serial number") << short(kKindText) << short(3) << false << false;
        QTest::newRow("rectangle") << short(kKindRectangle) << short(0) << false << false;
    }
    void lockedAndOtherObjectsDoNotOpen()
    {
        QFETCH(short, kind);
        QFETCH(short, textType);
        QFETCH(bool, locked);
        QFETCH(bool, opens);
        // A digit value lets the same fixture give a barcode kind a value as well.
        EditorFixture f(false, kind, QStringLiteral("12345678"));
        f.text->fields().textType = textType;
        f.text->fields().locked = locked;
        f.open(f.text);
        QCOMPARE(f.editor()->editing(), opens);
    }

    void barcodeValueIsTypedInPlace()
    {
        EditorFixture f(false, kKindBarcode, QStringLiteral("1234"));
        f.open(f.text);
        QTest::keyClicks(f.editor(), QStringLiteral("5678"));
        QCOMPARE(f.text->fields().value, QStringLiteral("12345678"));
        f.clickAway();
        QCOMPARE(f.text->fields().value, QStringLiteral("12345678"));
        // After the commit the barcode's box equals its suggested size, just as text is refit.
        QCOMPARE(QSize(f.text->position().width(), f.text->position().height()), f.text->suggestedSize(f.view.get()));
    }

    void autoMirrorMakesTheCopyOnceAndTypingUpdatesIt()
    {
        EditorFixture f(true);
        f.open(f.text);
        QTest::keyClicks(f.editor(), QStringLiteral("C"));
        f.clickAway();
        QCOMPARE(f.doc.objectList().size(), size_t(2));
        CDrawObj* copy = f.text->findMirrorTarget();
        QVERIFY(copy);
        QCOMPARE(copy->fields().value, QStringLiteral("ABC"));
        // The copy is placed right below the original: its top equals the original's bottom.
        QCOMPARE(copy->position().top, f.text->position().bottom);

        f.open(f.text);
        QTest::keyClicks(f.editor(), QStringLiteral("DEF"));
        QCOMPARE(copy->fields().value, QStringLiteral("ABCDEF")); // while typing
        // The copy's width follows the original while typing, not only at the commit.
        QCOMPARE(copy->position().width(), f.text->position().width());
        f.clickAway();
        QCOMPARE(f.doc.objectList().size(), size_t(2));
        QCOMPARE(f.text->findMirrorTarget(), copy);
        QCOMPARE(copy->fields().value, QStringLiteral("ABCDEF"));

        // Editing the copy itself makes no copy of the copy.
        f.open(copy);
        // Opening the copy itself must not make another mirror, so the object count stays at two.
        QTest::keyClicks(f.editor(), QStringLiteral("!"));
        f.clickAway();
        QCOMPARE(f.doc.objectList().size(), size_t(2));
    }

    void pasteIsNormalisedAndLimited()
    {
        EditorFixture f;
        f.open(f.text);
        auto* small = new QMimeData; // the clipboard owns what it is given
        // CR-LF and a lone CR both become LF, so the value becomes AB followed by \nxy\nz.
        small->setText(QStringLiteral("\r\nxy\rz"));
        QApplication::clipboard()->setMimeData(small);
        QTest::keyClick(f.editor(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(f.text->fields().value, QStringLiteral("AB\nxy\nz"));
        QVERIFY(f.ui.messages().isEmpty());

        // Megabytes of text are refused with a message; nothing changes.
        auto* huge = new QMimeData;
        // Four million characters exceed kMaxLength: one message is posted and the value stays as
        // it was.
        huge->setText(QString(4 * 1024 * 1024, QLatin1Char('w')));
        QApplication::clipboard()->setMimeData(huge);
        QTest::keyClick(f.editor(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(f.ui.messages().size(), 1);
        QCOMPARE(f.text->fields().value, QStringLiteral("AB\nxy\nz"));

        // Just below the limit still goes in; one more character does not.
        auto* fits = new QMimeData;
        // The value is 7 characters before this paste (A, B, newline, x, y, newline, z), so
        // kMaxLength - 7 fills it exactly.
        fits->setText(QString(CTextEdit::kMaxLength - 7, QLatin1Char('w')));
        QApplication::clipboard()->setMimeData(fits);
        QTest::keyClick(f.editor(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(f.text->fields().value.size(), CTextEdit::kMaxLength);
        // Pasting the same text again would overflow, so a second message appears and the length
        // stays at kMaxLength.
        QTest::keyClick(f.editor(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(f.ui.messages().size(), 2);
        QTest::keyClicks(f.editor(), QStringLiteral("q")); // nor by typing
        QCOMPARE(f.text->fields().value.size(), CTextEdit::kMaxLength);

        // Copy inside the editor takes the selected text.
        f.editor()->selectAll();
        QTest::keyClick(f.editor(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text().size(), CTextEdit::kMaxLength);
        // Escape throws away every paste of this session and restores the value from when the
        // editor opened.
        QTest::keyClick(f.editor(), Qt::Key_Escape);
        QCOMPARE(f.text->fields().value, QStringLiteral("AB"));
    }

    void undoWhileEditingLetsGoOfTheObject()
    {
        EditorFixture f;
        f.open(f.text);
        QTest::keyClicks(f.editor(), QStringLiteral("C"));
        // The label is reloaded under the editor: it must not touch the old object.
        f.doc.recordChange(QStringLiteral("x"));
        // After the undo the editor must have stopped editing, and the label must still hold one
        // object.
        f.view->runCommand(57643);
        QVERIFY(!f.editor()->editing());
        QCOMPARE(f.doc.objectList().size(), size_t(1));
    }

    void inputBoxAnswers_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<QString>("result");
        // Each row gives the text inserted, the key pressed, what ask must return and the expected
        // result. Escape returns false, and result keeps the earlier answer.
        QTest::newRow("return confirms") << QStringLiteral("模板一") << int(Qt::Key_Return) << true << QStringLiteral("模板一");
        QTest::newRow("empty confirmed") << QString() << int(Qt::Key_Return) << true << QString();
        QTest::newRow("escape keeps the last") << QStringLiteral("x") << int(Qt::Key_Escape) << false
                                               << QStringLiteral("earlier");
    }
    void inputBoxAnswers()
    {
        QFETCH(QString, typed);
        QFETCH(int, key);
        QFETCH(bool, confirmed);
        QFETCH(QString, result);
        InputBox box;
        // An earlier prompt answered "earlier".
        QTimer::singleShot(0, &box, [&] {
            QTest::keyClicks(box.field(), QStringLiteral("earlier"));
            QTest::keyClick(box.field(), Qt::Key_Return);
        });
        QVERIFY(box.ask(QStringLiteral("输入"), QStringLiteral("请输入：")));
        QCOMPARE(box.field()->text(), QStringLiteral("earlier"));
        QTimer::singleShot(0, &box, [&] {
            QVERIFY(box.field()->text().isEmpty()); // every prompt starts empty
            box.field()->insert(typed);
            QTest::keyClick(box.field(), Qt::Key(key));
        });
        QCOMPARE(box.ask(QStringLiteral("输入"), QStringLiteral("请输入模板名称：")), confirmed);
        QCOMPARE(box.result(), result);
        // The box keeps a fixed size of 400 × 125 after each prompt.
        QCOMPARE(box.size(), QSize(400, 125));
    }

    void inputBoxButtonsAndTabOrder()
    {
        InputBox box;
        QTimer::singleShot(0, &box, [&] {
            QTest::keyClicks(box.field(), QStringLiteral("abc"));
            QVERIFY(box.field()->hasFocus() || !QApplication::focusWidget());
            // Clicking Cancel makes ask return false even though text was typed.
            QTest::mouseClick(box.cancelButton(), Qt::LeftButton);
        });
        QVERIFY(!box.ask(QStringLiteral("输入"), QStringLiteral("?")));
        QTimer::singleShot(0, &box, [&] {
            QTest::keyClicks(box.field(), QStringLiteral("def"));
            QTest::mouseClick(box.okButton(), Qt::LeftButton);
        });
        QVERIFY(box.ask(QStringLiteral("输入"), QStringLiteral("?")));
        QCOMPARE(box.result(), QStringLiteral("def"));
        // Focus passes from the field to OK, then to Cancel.
        QCOMPARE(box.field()->nextInFocusChain(), box.okButton());
        QCOMPARE(box.okButton()->nextInFocusChain(), box.cancelButton());
    }
};

QTEST_MAIN(TextEditorTest)
#include "TextEditorTest.moc"
