// The bridge in the real engine: pages read and write members through the
// channel, the program calls page functions, dialogs hand back getConfig's
// value, and only pages of the html folder are shown and given the channel.
// One engine, one pane and one document serve every case.
#include "support/PageScript.h"
#include "automation/BridgePage.h"
#include "automation/CActionView.h"
#include "automation/ControlHost.h"
#include "automation/HtmlHost.h"
#include "automation/ICTessarynCtrl.h"
#include "automation/ISelections.h"
#include "automation/ViewDesignerCommands.h"
#include "support/ScriptedUiHost.h"
#include "support/ShownPageQuestions.h"
#include "document/CTessarynDoc.h"
#include "objects/CDrawRect.h"
#include "objects/KindCode.h"
#include "support/TempRoot.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QWebEngineHistory>
#include <gtest/gtest.h>
#include <memory>

using namespace tessaryn;

namespace {

// Upper bound for each wait on the web engine, and the time the dialog test gives a modal dialog
// before rejecting it.
constexpr int kWaitMs = 20000;

// Everything the cases share, made once.
struct Bench {
    // Copies bridge.js and the two fixture pages into a temporary html folder and writes
    // outside.htm next to that folder, outside it, for the refusal cases; then opens the fixture
    // page in a pane.
    Bench()
    {
        const QString html = root.path(QStringLiteral("html"));
        QDir().mkpath(html + QStringLiteral("/js"));
        QFile::copy(QStringLiteral(TESSARYN_SOURCE_DIR "/html/js/bridge.js"), html + QStringLiteral("/js/bridge.js"));
        for (const char* page : {"fixture.htm", "dialog.htm"})
            QFile::copy(QStringLiteral(TESSARYN_SOURCE_DIR "/tests/automation/pages/") + QLatin1String(page),
                        html + QLatin1Char('/') + QLatin1String(page));
        QFile outside(root.path(QStringLiteral("outside.htm")));
        outside.open(QIODevice::WriteOnly);
        outside.write("<html><body>not ours</body></html>");
        // With dialogs off, document operations in the cases never stop to ask.
        doc.setDialogsEnabled(false);
        // Gives the scripted host the real page host, so htmlDialog in the dialog test shows real
        // pages.
        ui.showPagesIn(pages);
        // The relative path resolves against the html folder, as the pageUrl row of BridgeUrlTest
        // shows.
        pane = pages.createPane(QStringLiteral("fixture"), QStringLiteral("../html/fixture.htm"), nullptr);
        pane->resize(400, 300);
        pane->show();
    }

    // The pane is created with no parent, so Bench deletes it.
    ~Bench() { delete pane; }

    // Declaration order is build order: ctl needs doc, designer and host, and pages needs ctl and
    // doc, so these members must stay in this order.
    test::TempRoot root;
    test::ScriptedUiHost ui;
    // Typed questions are asked with their pages, as in the window.
    test::ShownPageQuestions shownQuestions{ui};
    CTessarynDoc doc;
    ViewDesignerCommands designer{doc, nullptr};
    ControlHost host;
    ICTessarynCtrl ctl{doc, designer, host};
    HtmlHost pages{ctl, doc};
    CActionView* pane = nullptr;
};

// Built by SetUpTestSuite and deleted by TearDownTestSuite, so the page loads once for the whole
// suite and every case shares its state.
Bench* bench = nullptr;

using test::js;
using test::waitFor;

// Runs the body of an async function in the page and waits for what it
// returns; a thrown error fails the test.
QVariant run(QWebEnginePage* page, const QString& body)
{
    // Clearing first keeps an earlier run's result from being read as this one's; the trailing 0
    // makes the script's value a plain number rather than the promise.
    js(page, QStringLiteral("window.__done = undefined; 0"));
    js(page, QStringLiteral("(async () => { %1 })().then("
                            "v => { window.__done = {ok: true, v: v === undefined ? null : v}; },"
                            "e => { window.__done = {ok: false, v: String(e && e.stack || e)}; }); 0")
                 .arg(body));
    QVariantMap done;
    (void)QTest::qWaitFor([&] {
        done = js(page, QStringLiteral("window.__done === undefined ? null : window.__done")).toMap();
        return !done.isEmpty();
    }, kWaitMs);
    EXPECT_FALSE(done.isEmpty()) << "page did not finish: " << body.toStdString();
    EXPECT_TRUE(done.value(QStringLiteral("ok")).toBool()) << done.value(QStringLiteral("v")).toString().toStdString();
    return done.value(QStringLiteral("v"));
}

// The bridge is ready once tessaryn.ctl exists; checking once more after the wait makes a timeout
// return false instead of passing.
bool waitForBridge(CActionView* view)
{
    (void)QTest::qWaitFor([&] { return js(view->page(), QStringLiteral("!!(window.tessaryn && tessaryn.ctl)")).toBool(); },
                    kWaitMs);
    return js(view->page(), QStringLiteral("!!(window.tessaryn && tessaryn.ctl)")).toBool();
}

class PageBridgeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!bench)
            bench = new Bench;
        // If the bridge never comes up, every case of the suite fails here instead of each timing
        // out.
        ASSERT_TRUE(waitForBridge(bench->pane));
    }
    static void TearDownTestSuite()
    {
        delete bench;
        bench = nullptr;
    }
    // Clears the objects, the settings, the host's messages and the page's call log; the page
    // itself stays loaded between cases.
    void SetUp() override
    {
        b().doc.ClearObjects();
        b().doc.settings() = LabelSettings();
        b().ui.clear();
        js(page(), QStringLiteral("window.calls = []; 0"));
    }

    static Bench& b() { return *bench; }
    static QWebEnginePage* page() { return b().pane->page(); }
    CDrawRect* addRect(LogicalRect r)
    {
        auto* o = new CDrawRect(r, kKindRectangle);
        b().doc.AddObject(o);
        return o;
    }
};

TEST_F(PageBridgeTest, APageReadsAndWritesMembersAndTheDocumentHoldsThem)
{
    // The page sees coordinates a hundredth of the document's: left 1200 reads as 12 and writing
    // 13 stores 1300, and width 500 becomes 50000. publish() sends the new object to the page
    // before it asks.
    CDrawRect* rect = addRect({1200, 800, 5000, 2000});
    b().ctl.publish();
    const QVariantList got = run(page(), QStringLiteral(R"js(
        const ctl = await tessaryn.ready;
        ctl.width = 500;
        ctl.Direction = 1;
        const o = await ctl.Item(0);
        o.Left = 13;
        await ctl.repaint();
        return [ctl.width, ctl.Direction, o.Left, o.ShapeName, o.guid, ctl.Count, window.external === ctl];
    )js")).toList();
    ASSERT_EQ(got.size(), 7);
    EXPECT_EQ(got[0].toInt(), 500);
    EXPECT_EQ(got[1].toInt(), 1);
    EXPECT_EQ(got[2].toInt(), 13);
    EXPECT_EQ(got[3].toString(), kindName(kKindRectangle));
    EXPECT_EQ(got[4].toString(), rect->fields().guid);
    EXPECT_EQ(got[5].toInt(), 1);
    EXPECT_TRUE(got[6].toBool());

    EXPECT_EQ(b().doc.labelSettings().width, 50000);
    EXPECT_EQ(b().doc.labelSettings().direction, 1);
    EXPECT_EQ(rect->position().left, 1300);
    EXPECT_EQ(b().doc.pendingSnapshotSummary(), QStringLiteral("左坐标改变"));
}

TEST_F(PageBridgeTest, APageSeesCurrentValuesAfterEveryCall)
{
    // A refused put and a change made by the program both reach the page's
    // copy before the answer to its next call.
    b().ctl.setZoomScale(100);
    const QVariantList got = run(page(), QStringLiteral(R"js(
        const ctl = await tessaryn.ready;
        ctl.ZoomScale = 0;
        await ctl.repaint();
        const zoom = ctl.ZoomScale;
        const seq = await ctl.createSequenceData(0, 'A', '1', '', 1, 3);
        const none = await ctl.Item('NO-SUCH-OBJECT');
        return [zoom, seq, none];
    )js")).toList();
    ASSERT_EQ(got.size(), 3);
    EXPECT_EQ(got[0].toInt(), 100);
    EXPECT_EQ(QJsonDocument::fromJson(got[1].toString().toUtf8()).toVariant().toStringList(),
              (QStringList{QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("A3")}));
    EXPECT_TRUE(got[2].isNull());
    EXPECT_EQ(b().ui.messages().size(), 1);

    // A change made by the program reaches the page's copy by the answer to its next call.
    b().ctl.setProperty("height", 77);
    EXPECT_EQ(run(page(), QStringLiteral("const ctl = await tessaryn.ready; await ctl.repaint(); return ctl.height;")).toInt(), 77);
}

TEST_F(PageBridgeTest, TheDatabaseObjectAnswersWithFreshCounts)
{
    // Saving first gives DBTool a file that exists; the path goes into the script as a JSON
    // string, made by encoding a one-element array and cutting off its brackets, so any quote or
    // backslash in it stays escaped.
    const QString path = b().root.path(QStringLiteral("rows.kql"));
    ASSERT_TRUE(b().doc.SaveLabelAs(path));
    const QVariantList got = run(page(), QStringLiteral(R"js(
        const ctl = await tessaryn.ready;
        const db = await ctl.DBTool();
        const opened = await db.Open(%1);
        await db.Execute('drop table if exists t');
        await db.Execute('create table t (A text)');
        await db.Execute("insert into t values ('x'), ('y'), ('z')");
        await db.Execute('select A from t order by A');
        const first = await db.Value(0, 'A');
        const rows = db.RowCount;
        await db.Value(-1, 'A');
        const error = db.ErrorText;
        await db.Close();
        return [opened, first, rows, error];
    )js").arg(QString::fromUtf8(QJsonDocument(QJsonArray{path}).toJson(QJsonDocument::Compact)).mid(1).chopped(1))).toList();
    ASSERT_EQ(got.size(), 4);
    EXPECT_TRUE(got[0].toBool());
    EXPECT_EQ(got[1].toString(), QStringLiteral("x"));
    // RowCount and ErrorText are read as plain properties, without await, yet hold the values left
    // by the calls just made.
    EXPECT_EQ(got[2].toInt(), 3);
    EXPECT_EQ(got[3].toString(), QStringLiteral("行号超界 "));
}

TEST_F(PageBridgeTest, ProgramCallsReachPageFunctionsInOrderAndMissingOnesAreSilent)
{
    // Arguments keep their quotes; a missing function and a pane name that matches no pane deliver
    // nothing, and the selection change reaches the page as "selection", so only two calls are
    // logged.
    b().pages.callPageFunction(QStringLiteral("fixture"), QStringLiteral("marker"), {QStringLiteral("a'b"), QStringLiteral("\"c\"")});
    b().pages.callPageFunction(QStringLiteral("fixture"), QStringLiteral("noSuchFunction"), {});
    b().pages.callPageFunction(QStringLiteral("other"), QStringLiteral("marker"), {QStringLiteral("wrong"), QStringLiteral("pane")});
    b().doc.labelChanged(LabelChange::Selection);
    b().pages.callPageFunction(QString(), QStringLiteral("callback_NobodyListens"), {});
    const QStringList calls = js(page(), QStringLiteral("calls")).toStringList();
    EXPECT_EQ(calls, (QStringList{QStringLiteral("marker:a'b:\"c\""), QStringLiteral("selection")}));

    QVariant answer;
    bool answered = false;
    // The answer comes back through the callback later; a missing function answers null.
    b().pane->callFunctionForValue(QStringLiteral("answer"), [&](const QVariant& v) { answer = v; answered = true; });
    (void)QTest::qWaitFor([&] { return answered; }, kWaitMs);
    EXPECT_EQ(answer.toString(), QStringLiteral("forty-two"));
    answered = false;
    b().pane->callFunctionForValue(QStringLiteral("noSuchFunction"), [&](const QVariant& v) { answer = v; answered = true; });
    (void)QTest::qWaitFor([&] { return answered; }, kWaitMs);
    EXPECT_TRUE(answer.isNull());
}

TEST_F(PageBridgeTest, SelectionEventsReachPagesThatConnectToThem)
{
    // The handler is connected before the selection changes, so both of its events are counted.
    CDrawRect* rect = addRect({0, 0, 1000, 1000});
    run(page(), QStringLiteral("const ctl = await tessaryn.ready; window.events = 0;"
                               "ctl.SelectionChanged.connect(() => { window.events++; }); return 0;"));
    auto* selection = qobject_cast<ISelections*>(b().ctl.Selection());
    selection->SelectObject(rect->fields().guid);
    (void)QTest::qWaitFor([&] { return js(page(), QStringLiteral("window.events")).toInt() >= 2; }, kWaitMs);
    // Clearing and then selecting: two changes.
    EXPECT_EQ(js(page(), QStringLiteral("window.events")).toInt(), 2);
    EXPECT_EQ(run(page(), QStringLiteral("const ctl = await tessaryn.ready; await ctl.repaint(); return ctl.Selection.Count;")).toInt(), 1);
    EXPECT_EQ(run(page(), QStringLiteral("const ctl = await tessaryn.ready; const o = await ctl.Selection.Item(0); return o.guid;")).toString(),
              rect->fields().guid);
    // The control is shared across cases, so the selection is emptied before the next one.
    selection->UnSelectAll();
}

TEST_F(PageBridgeTest, AWrapperOfADeletedObjectReadsEmpty)
{
    // The wrapper is kept on window so it outlives this run; Left 12 is the document's 1200.
    CDrawRect* rect = addRect({1200, 0, 3000, 1000});
    b().ctl.publish();
    EXPECT_EQ(run(page(), QStringLiteral("const ctl = await tessaryn.ready; window.held = await ctl.Item(0); return held.Left;")).toInt(), 12);
    b().doc.RemoveObject(rect);
    delete rect;
    b().ctl.publish();
    // After the object is removed, writing through the old wrapper changes nothing and every read
    // gives an empty or zero value; the document stays empty, so the write made no new object.
    const QVariantList got = run(page(), QStringLiteral(R"js(
        const ctl = await tessaryn.ready;
        held.Left = 50;
        await ctl.repaint();
        return [held.Left, held.ShapeName, held.Value, held.Selected];
    )js")).toList();
    ASSERT_EQ(got.size(), 4);
    EXPECT_EQ(got[0].toInt(), 0);
    EXPECT_EQ(got[1].toString(), QString());
    EXPECT_EQ(got[2].toString(), QString());
    EXPECT_FALSE(got[3].toBool());
    EXPECT_TRUE(b().doc.objectList().empty());
}

TEST_F(PageBridgeTest, DialogsReturnGetConfigOnOkAndNothingOnCancel)
{
    // A dialog that never closes must not hang the run.
    QTimer guard;
    // Rejecting whatever modal dialog is open after kWaitMs ends a dialog that never closes.
    guard.setInterval(kWaitMs);
    QObject::connect(&guard, &QTimer::timeout, [] {
        if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            modal->reject();
    });
    guard.start();
    struct Row {
        int line;
        const char* query;
        const char* result;
    };
    // Each query sets the value and how the page closes: OK, the OK button or the async mode
    // return the page's getConfig value, and either cancel returns an empty string; no current
    // dialog remains after any of them.
    const Row rows[] = {
        {__LINE__, "?v=42&close=ok", "value-42"},
        {__LINE__, "?v=7&close=ok&mode=async", "later-7"},
        {__LINE__, "?v=9&close=button", "value-9"},
        {__LINE__, "?v=5&close=cancel", ""},
        {__LINE__, "?v=6&close=cancelbutton", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        const QString result = b().ui.htmlDialog(QStringLiteral("dialog.htm"), QString::fromLatin1(row.query),
                                                 QStringLiteral("t"), 320, 200);
        EXPECT_EQ(result, QString::fromUtf8(row.result));
        EXPECT_EQ(b().ctl.currentDialog(), nullptr);
    }
    // A page that is not installed is a cancelled dialog, shown to no one.
    EXPECT_EQ(b().ui.htmlDialog(QStringLiteral("missing.htm"), QString(), QStringLiteral("t"), 320, 200), QString());
    // With no dialog open the dialog members do nothing.
    b().ctl.CurrentDialogOnOK();
    b().ctl.CurrentDialogOnCancel();
}

TEST_F(PageBridgeTest, OnlyPagesOfTheHtmlFolderAreShownAndGivenTheChannel)
{
    // Four ways off the page, each refused: the page setting its location, a click on its link,
    // and the program loading a file outside the folder or a data URL; afterwards the pane is
    // still on the fixture with its channel.
    const QUrl fixture = b().pane->url();
    QList<QUrl> refused;
    const QMetaObject::Connection watch = QObject::connect(b().pane->bridgePage(), &BridgePage::refused,
                                                           [&](const QUrl& url) { refused << url; });
    js(page(), QStringLiteral("location.href = 'file:///etc/hostname'; 0"));
    (void)QTest::qWaitFor([&] { return refused.size() >= 1; }, kWaitMs);
    js(page(), QStringLiteral("document.getElementById('away').click(); 0"));
    (void)QTest::qWaitFor([&] { return refused.size() >= 2; }, kWaitMs);
    b().pane->load(QUrl::fromLocalFile(b().root.path(QStringLiteral("outside.htm"))));
    (void)QTest::qWaitFor([&] { return refused.size() >= 3; }, kWaitMs);
    b().pane->load(QUrl(QStringLiteral("data:text/html,<p>x</p>")));
    (void)QTest::qWaitFor([&] { return refused.size() >= 4; }, kWaitMs);
    QObject::disconnect(watch);
    EXPECT_EQ(refused.size(), 4);
    EXPECT_EQ(b().pane->url(), fixture);
    EXPECT_TRUE(waitForBridge(b().pane));

    // A view whose first page is refused stays empty and has no channel.
    CActionView stranger(&b().ctl);
    bool strangerRefused = false;
    QObject::connect(stranger.bridgePage(), &BridgePage::refused, [&](const QUrl&) { strangerRefused = true; });
    stranger.load(QUrl::fromLocalFile(b().root.path(QStringLiteral("outside.htm"))));
    (void)QTest::qWaitFor([&] { return strangerRefused; }, kWaitMs);
    EXPECT_TRUE(strangerRefused);
    EXPECT_FALSE(BridgePage::isBridgeUrl(stranger.url()));
    EXPECT_FALSE(js(stranger.page(), QStringLiteral("typeof qt !== 'undefined' && !!qt.webChannelTransport")).toBool());
    EXPECT_FALSE(js(stranger.page(), QStringLiteral("document.body ? document.body.innerText.includes('not ours') : false")).toBool());
}

TEST_F(PageBridgeTest, KeysTheProgramKeepsNeverReachThePage)
{
    // The listener logs every key the page receives; A is sent last so that seeing it means the
    // earlier keys have all arrived.
    js(page(), QStringLiteral("window.keys = []; document.addEventListener('keydown', e => keys.push(e.key)); 0"));
    b().pane->activateWindow();
    b().pane->setFocus();
    // Keys go to the focus proxy when the view has one, the widget that takes input for the page.
    QWidget* input = b().pane->focusProxy() ? b().pane->focusProxy() : b().pane;
    QTest::keyClick(input, Qt::Key_F5);
    QTest::keyClick(input, Qt::Key_N, Qt::ControlModifier);
    QTest::keyClick(input, Qt::Key_Escape);
    QTest::keyClick(input, Qt::Key_A);
    QStringList keys;
    (void)QTest::qWaitFor([&] {
        keys = js(page(), QStringLiteral("keys")).toStringList();
        return keys.contains(QStringLiteral("a"));
    }, 5000);
    // Ctrl on its own is the page's; Ctrl+N, F5 and Escape are not.
    EXPECT_EQ(keys, (QStringList{QStringLiteral("Control"), QStringLiteral("a")}));
}

TEST(BridgeUrlTest, OnlyFilesInsideTheHtmlFolderCount)
{
    test::TempRoot root;
    const QString html = root.path(QStringLiteral("html"));
    QDir().mkpath(html + QStringLiteral("/sub"));
    // The link points out of the html folder, so a path through it must not count even though its
    // text starts with the folder.
    QFile::link(root.path(QStringLiteral("bin")), html + QStringLiteral("/escape"));
    struct Row {
        int line;
        QUrl url;
        bool bridge;
    };
    // Files directly in the folder or in a subfolder count; a path climbing out with .., one
    // through the link, a sibling folder whose name starts with html, the folder itself, and web
    // or qrc URLs do not.
    const Row rows[] = {
        {__LINE__, QUrl::fromLocalFile(html + QStringLiteral("/toolbar.htm")), true},
        {__LINE__, QUrl::fromLocalFile(html + QStringLiteral("/sub/page.htm")), true},
        {__LINE__, QUrl::fromLocalFile(html + QStringLiteral("/sub/../../bin/x.htm")), false},
        {__LINE__, QUrl::fromLocalFile(html + QStringLiteral("/escape/x.htm")), false},
        {__LINE__, QUrl::fromLocalFile(root.path(QStringLiteral("htmlx/page.htm"))), false},
        {__LINE__, QUrl::fromLocalFile(html), false},
        {__LINE__, QUrl(QStringLiteral("https://example.com/toolbar.htm")), false},
        {__LINE__, QUrl(QStringLiteral("qrc:///html/toolbar.htm")), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        EXPECT_EQ(BridgePage::isBridgeUrl(row.url), row.bridge);
    }
    // pageUrl resolves the relative page against htmlFolder, which ends with a separator, and
    // keeps the query.
    EXPECT_EQ(CActionView::pageUrl(QStringLiteral("../html/color.htm?color=ff0000")),
              [&] { QUrl u = QUrl::fromLocalFile(BridgePage::htmlFolder() + QStringLiteral("color.htm")); u.setQuery(QStringLiteral("color=ff0000")); return u; }());
}

TEST(SwallowedInputTest, KeysAndButtonsTheProgramKeepsNeverReachThePage)
{
    struct Row {
        int line;
        QEvent::Type type;
        int key;
        Qt::KeyboardModifiers modifiers;
        bool swallowed;
    };
    // Function keys on press and on release, Help, Alt+Escape, Ctrl+N, Ctrl+P, Ctrl+D and Alt with
    // an arrow are kept by the program; Ctrl+C and plain keys, arrows and Return pass to the page.
    const Row rows[] = {
        {__LINE__, QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier, true},
        {__LINE__, QEvent::KeyRelease, Qt::Key_F12, Qt::NoModifier, true},
        {__LINE__, QEvent::KeyPress, Qt::Key_Escape, Qt::AltModifier, true},
        {__LINE__, QEvent::KeyPress, Qt::Key_Help, Qt::NoModifier, true},
        {__LINE__, QEvent::KeyPress, Qt::Key_N, Qt::ControlModifier, true},
        {__LINE__, QEvent::KeyPress, Qt::Key_P, Qt::ControlModifier, true},
        {__LINE__, QEvent::KeyPress, Qt::Key_D, Qt::ControlModifier, true},
        {__LINE__, QEvent::KeyPress, Qt::Key_Left, Qt::AltModifier, true},
        {__LINE__, QEvent::KeyPress, Qt::Key_Right, Qt::AltModifier, true},
        {__LINE__, QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, false},
        {__LINE__, QEvent::KeyPress, Qt::Key_N, Qt::NoModifier, false},
        {__LINE__, QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier, false},
        {__LINE__, QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        const QKeyEvent event(row.type, row.key, row.modifiers);
        EXPECT_EQ(CActionView::swallows(&event), row.swallowed);
    }
    // A right button press or double click is kept from the page; a left press passes.
    const QPointF at(5, 5);
    const QMouseEvent right(QEvent::MouseButtonPress, at, at, Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    const QMouseEvent rightDouble(QEvent::MouseButtonDblClick, at, at, Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    const QMouseEvent left(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    EXPECT_TRUE(CActionView::swallows(&right));
    EXPECT_TRUE(CActionView::swallows(&rightDouble));
    EXPECT_FALSE(CActionView::swallows(&left));
}

} // namespace
