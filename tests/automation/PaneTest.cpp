// Our own panes in the real engine, over a real editing view: they load
// without script errors, follow the selection, and what the user edits in
// them reaches the label and undoes.
#include "support/PageScript.h"
#include "automation/BridgePage.h"
#include "automation/CActionView.h"
#include "automation/CHtmlDialog.h"
#include "automation/ControlHost.h"
#include "automation/HtmlHost.h"
#include "automation/ICTessarynCtrl.h"
#include "automation/PageRules.h"
#include "automation/ViewDesignerCommands.h"
#include "support/ScriptedUiHost.h"
#include "support/ShownPageQuestions.h"
#include "document/CTessarynDoc.h"
#include "document/TemplateFolders.h"
#include "objects/CDrawRect.h"
#include "objects/CDrawTable.h"
#include "objects/KindCode.h"
#include "support/TempRoot.h"
#include "view/CTessarynView.h"
#include "app/AboutBox.h"
#include "app/AppControlHost.h"
#include "app/CMainFrame.h"
#include "app/GroupProgressBox.h"
#include "app/StartupPicture.h"
#include "platform/Settings.h"
#include "platform/Translator.h"

#include <QDockWidget>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTextBrowser>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

#include <QApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>
#include <functional>
#include <optional>
#include <memory>

using namespace tessaryn;

namespace {

constexpr int kWaitMs = 30000;

// Copies a folder of the program (pages, backgrounds, boxes, symbols);
// the pages go without the translation store.
void copyFolder(const QString& name, const QString& to)
{
    const QString from = QStringLiteral(TESSARYN_SOURCE_DIR "/") + name;
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString relative = QDir(from).relativeFilePath(file);
        if (relative.endsWith(QLatin1String(".db")))
            continue;
        QDir().mkpath(QFileInfo(to + QLatin1Char('/') + relative).absolutePath());
        QFile::copy(file, to + QLatin1Char('/') + relative);
    }
}

struct Bench {
    Bench()
    {
        for (const char* folder : {"html", "background", "box", "symbol"})
            copyFolder(QString::fromLatin1(folder), root.path(QString::fromLatin1(folder)));
        doc.setDialogsEnabled(false);
        ui.showPagesIn(pages);
        view.resize(600, 300);
        view.show();
        for (const char* name : {"toolbar", "property", "statusbar"}) {
            CActionView* pane = pages.createPane(QString::fromLatin1(name),
                                                 QStringLiteral("../html/%1.htm").arg(QLatin1String(name)), nullptr);
            QObject::connect(pane->bridgePage(), &BridgePage::consoleMessage,
                             [this, name](int level, const QString& message, const QString& source, int line) {
                                 if (level >= 2)
                                     consoleErrors << QStringLiteral("%1: %2:%3: %4")
                                                          .arg(QLatin1String(name), source).arg(line).arg(message);
                             });
            pane->resize(name == QByteArray("property") ? 330 : 1200, name == QByteArray("property") ? 600 : 78);
            pane->show();
            panes[QString::fromLatin1(name)] = pane;
        }
    }
    ~Bench() { qDeleteAll(panes); }

    test::TempRoot root;
    test::ScriptedUiHost ui;
    // Typed questions are asked with their pages, as in the window.
    test::ShownPageQuestions shownQuestions{ui};
    CTessarynDoc doc;
    CTessarynView view{doc};
    ViewDesignerCommands designer{doc, &view};
    ControlHost host;
    ICTessarynCtrl ctl{doc, designer, host};
    HtmlHost pages{ctl, doc};
    QMap<QString, CActionView*> panes;
    QStringList consoleErrors;
};

Bench* bench = nullptr;

using test::js;
using test::waitFor;

test::ScriptedUiHost& b_ui() { return bench->ui; }

class PaneTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!bench)
            bench = new Bench;
        for (CActionView* pane : std::as_const(bench->panes))
            ASSERT_TRUE(waitFor(pane->page(), QStringLiteral("(document.documentElement && document.documentElement.dataset.ready) === '1'")))
                << pane->url().toString().toStdString();
    }
    static void TearDownTestSuite()
    {
        delete bench;
        bench = nullptr;
    }
    void SetUp() override
    {
        b().view.clearSelection();
        b().doc.ClearObjects();
        b().doc.ResetHistory();
    }
    void TearDown() override
    {
        // A test that showed its pages in a window of its own hands back.
        b().ui.showPagesIn(b().pages);
        // No page may have met a script error.
        EXPECT_TRUE(b().consoleErrors.isEmpty()) << b().consoleErrors.join(QLatin1Char('\n')).toStdString();
        for (auto it = b().panes.cbegin(); it != b().panes.cend(); ++it)
            EXPECT_EQ(js(it.value()->page(), QStringLiteral("ui.errors.join('\\n')")).toString().toStdString(), "")
                << it.key().toStdString();
        b().consoleErrors.clear();
    }
    static Bench& b() { return *bench; }
    static QWebEnginePage* page(const char* name) { return b().panes.value(QString::fromLatin1(name))->page(); }
    CDrawRect* add(short kind, LogicalRect r, const QString& value = QString())
    {
        auto* o = new CDrawRect(r, kind);
        o->fields().value = value;
        b().doc.AddObject(o);
        return o;
    }
    void settle()
    {
        for (int i = 0; i < 10; ++i)
            b().doc.TimerTick();
    }
};

TEST_F(PaneTest, PanesFollowTheSelectionAndAPropertyEditUndoes)
{
    CDrawRect* text = add(kKindText, {1000, 1000, 20000, 4000}, QStringLiteral("Cable 1"));
    b().doc.TakeSnapshot(QString());
    b().ui.clear();
    QSignalSpy events(&b().ctl, &ICTessarynCtrl::SelectionChanged);
    b().view.selectOnly(text);
    // The control object raises its event once and leaves the page call to
    // the view, which already made it.
    EXPECT_EQ(events.count(), 1);
    EXPECT_FALSE(b().ui.pageCalls().contains(QStringLiteral("property:callback_SelectionChanged()")));

    QWebEnginePage* property = page("property");
    ASSERT_TRUE(waitFor(property, QStringLiteral("!!document.getElementById('f_Value') && "
                                                 "document.getElementById('f_Value').value === 'Cable 1'")));
    EXPECT_TRUE(waitFor(page("statusbar"), QStringLiteral("document.getElementById('selection').textContent.includes('1 / 1')")));

    // The user types a new text and leaves the field.
    js(property, QStringLiteral("var e = document.getElementById('f_Value'); e.focus(); e.value = 'Cable 2';"
                                "e.dispatchEvent(new Event('change')); 0"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return text->fields().value == QStringLiteral("Cable 2"); }, kWaitMs));
    settle();

    // Undo through the control object, as the toolbar's button does.
    js(page("toolbar"), QStringLiteral("document.getElementById('undo').click(); 0"));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return b().doc.objectList().size() == 1 && b().doc.objectList()[0]->fields().value == QStringLiteral("Cable 1");
    }, kWaitMs));
    // Undo drops the selection; the pane says so.
    EXPECT_TRUE(waitFor(property, QStringLiteral("!document.getElementById('f_Value')")));
}

TEST_F(PaneTest, TheObjectTabShowsWhatTheKindAndTextTypeHave)
{
    struct Row {
        int line;
        short kind;
        short textType;
        QStringList shown;
        QStringList hidden;
    };
    const Row rows[] = {
        {__LINE__, kKindText, 0, {"f_Value", "f_FontName", "f_WordWrap", "f_BackGround", "f_ColorReverse", "f_Visible"},
         {"f_BarcodeType", "f_Format", "f_DBCol"}},
        {__LINE__, kKindText, 1, {"f_Format", "f_Prefix"}, {"f_SequenceStep"}},
        {__LINE__, kKindText, 3, {"f_SequenceType", "f_FirstSequence", "f_SequenceStep", "f_SequenceCount"}, {"f_Format"}},
        {__LINE__, kKindText, 4, {"f_DBCol", "f_Suffix"}, {"f_Value"}},
        {__LINE__, kKindBarcode, 0,
         {"f_BarcodeType", "f_BarCodeLineWidth", "f_BarCodeTextVisible", "f_Alignment", "f_BackGround", "f_ColorReverse"},
         {"f_WordWrap"}},
        {__LINE__, kKindRectangle, 0, {"f_LineStyle", "f_LineWidth", "f_Degree", "f_Visible"},
         {"f_Value", "f_FontName", "f_BackGround", "f_ColorReverse"}},
        {__LINE__, kKindTable, 0, {"f_BackGround"}, {"f_ColorReverse"}},
        {__LINE__, kKindImage, 0, {"f_Value", "f_Dither", "f_ColorReverse"}, {"f_LineStyle"}},
    };
    // In a pane narrower than its longest choices the fields get shorter
    // and stay inside it.
    CActionView* pane = b().panes.value(QStringLiteral("property"));
    const QSize paneSize = pane->size();
    pane->resize(250, paneSize.height());
    const std::unique_ptr<void, std::function<void(void*)>> restore(pane, [&](void*) { pane->resize(paneSize); });
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        b().view.clearSelection();
        b().doc.ClearObjects();
        CDrawRect* o = add(row.kind, {1000, 1000, 20000, 4000}, QStringLiteral("X"));
        o->fields().textType = row.textType;
        b().view.selectOnly(o);
        // The form of this object, not the one before: every field it
        // shows is there and none it hides.
        QStringList condition;
        for (const QString& id : row.shown)
            condition << QStringLiteral("!!document.getElementById('%1')").arg(id);
        for (const QString& id : row.hidden)
            condition << QStringLiteral("!document.getElementById('%1')").arg(id);
        EXPECT_TRUE(waitFor(page("property"), condition.join(QStringLiteral(" && ")))); // the lines below say which
        EXPECT_TRUE(waitFor(page("property"), QStringLiteral(
            "document.documentElement.clientWidth < 260 && [...document.querySelectorAll('#objectForm input, #objectForm select')]"
            ".every(e => e.getBoundingClientRect().right <= document.documentElement.clientWidth)"), 3000));
        for (const QString& id : row.shown)
            EXPECT_TRUE(js(page("property"), QStringLiteral("!!document.getElementById('%1')").arg(id)).toBool()) << id.toStdString();
        for (const QString& id : row.hidden)
            EXPECT_FALSE(js(page("property"), QStringLiteral("!!document.getElementById('%1')").arg(id)).toBool()) << id.toStdString();
    }
}

// A hidden object is listed in the object tab's chooser: choosing it
// selects it, and its Visible box shows it again. Patterns and inverse
// colours reach a text from the tab too.
TEST_F(PaneTest, AHiddenObjectIsChosenInTheObjectTabAndShownAgain)
{
    CDrawRect* shown = add(kKindText, {1000, 1000, 20000, 4000}, QStringLiteral("Shown"));
    CDrawRect* hidden = add(kKindText, {1000, 5000, 20000, 8000}, QStringLiteral("Gone"));
    hidden->fields().visible = false;
    b().view.selectOnly(shown);
    QWebEnginePage* property = page("property");
    const QString listed = QStringLiteral("[...document.querySelectorAll('#objectChooser option')]"
                                          ".some(o => o.value === '%1' && o.textContent.includes('Gone') && o.textContent.includes('（隐藏）'))")
                               .arg(hidden->fields().guid);
    ASSERT_TRUE(waitFor(property, listed));

    js(property, QStringLiteral("var c = document.getElementById('objectChooser'); c.value = '%1';"
                                "c.dispatchEvent(new Event('change')); 0").arg(hidden->fields().guid));
    ASSERT_TRUE(QTest::qWaitFor([&] { return b().view.selection() == std::vector<CDrawObj*>{hidden}; }, kWaitMs));
    ASSERT_TRUE(waitFor(property, QStringLiteral("document.getElementById('f_Value') && document.getElementById('f_Value').value === 'Gone'"
                                                 " && !document.getElementById('f_Visible').checked")));
    js(property, QStringLiteral("document.getElementById('f_Visible').click(); 0"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return hidden->fields().visible; }, kWaitMs));
    EXPECT_TRUE(waitFor(property, QStringLiteral("!document.getElementById('objectChooser').selectedOptions[0].textContent.includes('（隐藏）')")));

    const struct {
        int line;
        const char* script;
        std::function<bool()> done;
    } rows[] = {
        {__LINE__, "var e = document.getElementById('f_BackGround'); e.value = 'brick.bmp'; e.dispatchEvent(new Event('change'))",
         [&] { return hidden->fields().background == QStringLiteral("brick.bmp"); }},
        {__LINE__, "document.getElementById('f_ColorReverse').click()", [&] { return hidden->fields().colorreverse; }},
        {__LINE__, "var e = document.getElementById('f_BackGround'); e.value = ''; e.dispatchEvent(new Event('change'))",
         [&] { return hidden->fields().background.isEmpty(); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.line);
        ASSERT_TRUE(waitFor(property, QStringLiteral("!!document.getElementById('f_BackGround')")));
        js(property, QString::fromLatin1(row.script) + QStringLiteral("; 0"));
        EXPECT_TRUE(QTest::qWaitFor(row.done, kWaitMs));
    }
}

TEST_F(PaneTest, TheLabelTabPutsSizesInDotsAndTheToolbarAlignsAndRemembersItsGroups)
{
    QWebEnginePage* property = page("property");
    b().doc.settings().dpi = 8;
    b().doc.settings().autoWidth = false;
    js(property, QStringLiteral("showTab('tab2'); reloadLabelsizeSetting(); "
                                "var e = document.getElementById('labelHeight'); e.value = '12.5';"
                                "e.dispatchEvent(new Event('change')); 0"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return b().doc.labelSettings().height == 100 * 100; }, kWaitMs));

    // A bad size is refused with a message in the page.
    js(property, QStringLiteral("var e = document.getElementById('labelHeight'); e.value = '-3';"
                                "e.dispatchEvent(new Event('change')); 0"));
    EXPECT_TRUE(waitFor(property, QStringLiteral("document.getElementById('message') && "
                                                 "document.getElementById('message').className === 'error'")));
    EXPECT_EQ(b().doc.labelSettings().height, 100 * 100);

    // A label made for the tube printer names it in the tab, before the
    // list of printers was ever opened.
    b().doc.settings().printerType = QStringLiteral("PL8350");
    b().ctl.publish();
    js(property, QStringLiteral("reloadLabelsizeSetting(); 0"));
    EXPECT_TRUE(waitFor(property, QStringLiteral("document.getElementById('printerType').value === 'PL8350'")));
    b().doc.settings().printerType = QStringLiteral("RM6420");
    b().ctl.publish();

    // Two objects: the toolbar lines the second up with the first.
    CDrawRect* a = add(kKindRectangle, {1000, 1000, 5000, 3000});
    CDrawRect* c = add(kKindRectangle, {9000, 6000, 12000, 8000});
    b().view.selectOnly(a);
    b().view.select(c);
    QWebEnginePage* toolbar = page("toolbar");
    ASSERT_TRUE(waitFor(toolbar, QStringLiteral("!document.querySelector('button[data-align=Left]').disabled")));
    js(toolbar, QStringLiteral("document.querySelector('button[data-align=Left]').click(); 0"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return c->position().left == 1000; }, kWaitMs));
    EXPECT_EQ(c->position().top, 6000);

    // Choosing "date" from the text group sets the tool and is remembered.
    js(toolbar, QStringLiteral("document.querySelector('.split[data-group=text] .more').click(); 0"));
    ASSERT_TRUE(waitFor(toolbar, QStringLiteral("document.querySelectorAll('.menu button').length === 6")));
    js(toolbar, QStringLiteral("document.querySelectorAll('.menu button')[1].click(); 0"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return b().view.drawShape() == kKindText && b().ctl.TextType() == 1; }, kWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return b().ctl.Config(QStringLiteral("toolbarLast_text")) == QStringLiteral("1"); },
                                kWaitMs));
    // The tool ends by itself (as after drawing): the button lets go.
    b().view.cancelTool();
    b().view.drawShapeChanged();
    EXPECT_TRUE(waitFor(toolbar, QStringLiteral("document.querySelector('button[data-shape=\"1\"]').getAttribute('aria-pressed') === 'true'")));
    // The page loaded again (the old one is marked, so its state is not read).
    js(toolbar, QStringLiteral("window.oldPage = true; 0"));
    b().panes.value(QStringLiteral("toolbar"))->loadPage(QStringLiteral("../html/toolbar.htm"));
    ASSERT_TRUE(waitFor(toolbar, QStringLiteral("!window.oldPage && document.documentElement && document.documentElement.dataset.ready === '1'")));
    EXPECT_EQ(js(toolbar, QStringLiteral("document.querySelector('.split[data-group=text] button').dataset.type")).toString(),
              QStringLiteral("1"));
}

// Watches for the next HTML dialog and, once its page is ready, runs the
// script a user's clicks stand for. Script errors of the page are
// collected in errors.
class DialogDriver {
public:
    DialogDriver(const QString& page, const QString& script, QStringList& errors)
    {
        m_timer.setInterval(100);
        m_clock.start();
        QObject::connect(&m_timer, &QTimer::timeout, [this, page, script, &errors] {
            auto* dialog = qobject_cast<CHtmlDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            if (m_clock.elapsed() > kWaitMs) {
                errors << QStringLiteral("%1 never finished").arg(page);
                dialog->reject();
                return;
            }
            if (m_ran)
                return;
            QWebEnginePage* p = dialog->view()->page();
            if (!dialog->property("watched").toBool()) {
                dialog->setProperty("watched", true);
                QObject::connect(dialog->view()->bridgePage(), &BridgePage::consoleMessage,
                                 [&errors, page](int level, const QString& message, const QString&, int line) {
                                     if (level >= 2)
                                         errors << QStringLiteral("%1:%2: %3").arg(page).arg(line).arg(message);
                                 });
            }
            p->runJavaScript(QStringLiteral("(document.documentElement && document.documentElement.dataset.ready) === '1' && window.ui && ui.errors.length === 0"),
                             [this, p, script, dialog = QPointer<CHtmlDialog>(dialog)](const QVariant& ready) {
                                 if (!ready.toBool() || m_ran || !dialog)
                                     return;
                                 m_ran = true;
                                 p->runJavaScript(QStringLiteral("(async () => { %1 })().catch(e => ui.errors.push(String(e)))").arg(script));
                             });
        });
        m_timer.start();
    }
    bool ran() const { return m_ran; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    bool m_ran = false;
};

// Opens a dialog page, runs the script on it and returns its result.
QString runDialog(const QString& page, const QString& query, const QString& script, QStringList& errors)
{
    const DialogDriver driver(page, script, errors);
    return b_ui().htmlDialog(page, query, QStringLiteral("t"), 500, 400);
}

TEST_F(PaneTest, EveryDialogReturnsItsResultText)
{
    QDir().mkpath(b().root.path(QStringLiteral("template/通用")));
    QFile fake(b().root.path(QStringLiteral("template/通用/cable.kql")));
    ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
    fake.write("not a label");
    fake.close();

    const QString click = QStringLiteral("document.getElementById('ButtonOK').click();");
    // Waits until the chooser grid is filled, then picks.
    const QString picked = QStringLiteral("while (!document.querySelector('#grid button')) await new Promise(r => setTimeout(r, 50));");
    // A refused answer is said in the page, which stays open until cancelled.
    const QString refused = QStringLiteral("await new Promise(r => setTimeout(r, 300)); if (document.getElementById('message').className !== 'error') throw 'no message';"
                                           "document.getElementById('ButtonCancel').click();");
    struct Row {
        int line;
        const char* page;
        const char* query;
        QString script;
        QString expected;
    };
    const Row rows[] = {
        {__LINE__, "color.htm", "?color=ff0000", QStringLiteral("document.querySelector('[data-colour=\"#0000ff\"]').click();") + click, QStringLiteral("#0000ff")},
        {__LINE__, "color.htm", "?color=ff0000", click, QStringLiteral("#ff0000")},
        // A bad colour is said in the page; the typed one is taken.
        {__LINE__, "color.htm", "?color=nonsense", QStringLiteral("if (document.getElementById('message').className !== 'error') throw 'no message';"
            "document.getElementById('hex').value = '0a0'; document.getElementById('hex').dispatchEvent(new Event('input'));") + click, QStringLiteral("#00aa00")},
        {__LINE__, "color.htm", "", QStringLiteral("document.getElementById('ButtonCancel').click();"), QString()},
        // Escape is Cancel where the page hears it (the program's window
        // closes on it first).
        {__LINE__, "color.htm", "", QStringLiteral("document.dispatchEvent(new KeyboardEvent('keydown', {key: 'Escape', bubbles: true}));"), QString()},
        {__LINE__, "newtable.htm", "", QStringLiteral("document.getElementById('row').value = 2; document.getElementById('col').value = 4;") + click,
            QStringLiteral(R"({"row":2,"col":4,"lineStyle":0,"lineWidth":1,"background":""})")},
        // Zero rows are refused in the page and the dialog stays open.
        {__LINE__, "newtable.htm", "", QStringLiteral("document.getElementById('row').value = 0;") + click +
            QStringLiteral("await new Promise(r => setTimeout(r, 300)); if (document.getElementById('message').className !== 'error') throw 'no message';"
                           "document.getElementById('ButtonCancel').click();"), QString()},
        {__LINE__, "new.htm", "", QStringLiteral("document.getElementById('width').value = 40; document.getElementById('height').value = 12.5;") + click,
            QStringLiteral(R"({"printerType":"RM6420","dpi":8,"direction":0,"width":320,"height":100,"autoWidth":-1,"hotThrink":0,"autoMirror":0,)"
                           R"("printCutLine":0,"dither":-1,"bkcolor":"#ffffff","color":"#000000","colormode":"","background":"","copycount":1,"newpath":""})")},
        {__LINE__, "new.htm", "", QStringLiteral("document.getElementById('open').click();"), QStringLiteral("open")},
        // The program's limits, at and past them: the longest side and the
        // most copies pass, one step beyond is refused in the page.
        {__LINE__, "new.htm", "", QStringLiteral("document.getElementById('width').value = 2000; document.getElementById('height').value = 12;"
            "document.getElementById('copycount').value = 9999; document.getElementById('newpath').value = '/tmp/group';") + click,
            QStringLiteral(R"({"printerType":"RM6420","dpi":8,"direction":0,"width":16000,"height":96,"autoWidth":-1,"hotThrink":0,"autoMirror":0,)"
                           R"("printCutLine":0,"dither":-1,"bkcolor":"#ffffff","color":"#000000","colormode":"","background":"","copycount":9999,"newpath":"/tmp/group"})")},
        {__LINE__, "new.htm", "", QStringLiteral("document.getElementById('width').value = 2000.1;") + click + refused, QString()},
        // Within the millimetres but more dots than a label may have: too
        // long at 24 dots/mm, too large both ways at 8.
        {__LINE__, "new.htm", "", QStringLiteral("document.getElementById('width').value = 1500; document.getElementById('dpi').value = 24;")
            + click + refused, QString()},
        {__LINE__, "new.htm", "", QStringLiteral("document.getElementById('width').value = 2000; document.getElementById('height').value = 2000;")
            + click + refused, QString()},
        {__LINE__, "new.htm", "", QStringLiteral("document.getElementById('copycount').value = 10000; document.getElementById('newpath').value = '/tmp/group';")
            + click + refused, QString()},
        // The tube printer marks heat-shrink tube.
        {__LINE__, "new.htm", "", QStringLiteral("var t = document.getElementById('printerType'); t.value = 'PL8350'; t.dispatchEvent(new Event('change'));"
            "if (!document.getElementById('hotThrink').checked) throw 'no tube marking';") + QStringLiteral("document.getElementById('ButtonCancel').click();"), QString()},
        {__LINE__, "newtable.htm", "", QStringLiteral("document.getElementById('row').value = 100; document.getElementById('col').value = 100;"
            "document.getElementById('lineWidth').value = 1000;") + click,
            QStringLiteral(R"({"row":100,"col":100,"lineStyle":0,"lineWidth":1000,"background":""})")},
        {__LINE__, "newtable.htm", "", QStringLiteral("document.getElementById('col').value = 101;") + click + refused, QString()},
        {__LINE__, "newtable.htm", "", QStringLiteral("document.getElementById('lineWidth').value = 1001;") + click + refused, QString()},
        {__LINE__, "exportset.htm", "", QStringLiteral("document.getElementById('copycount').value = 32767;") + click,
            QStringLiteral(R"({"copycount":32767,"HFlip":false,"PrintDesignMode":false,"onlySelectedData":false})")},
        {__LINE__, "exportset.htm", "", QStringLiteral("document.getElementById('copycount').value = 32768;") + click + refused, QString()},
        // The size dialog offers what the program's limits allow.
        {__LINE__, "size.htm", "", QStringLiteral("const max = id => document.getElementById(id).max;"
            "if (max('dpi') !== '%1' || max('width') !== '%2' || max('height') !== '%3' || max('bottom') !== '%4') throw 'limits: ' + max('dpi');"
            "document.getElementById('ButtonCancel').click();").arg(PageRules::kSizeMaxDpi).arg(PageRules::kSizeMaxLengthMm)
            .arg(PageRules::kSizeMaxWidthMm).arg(PageRules::kSizeMaxMarginMm), QString()},
        // Enter in a field is OK, once the field's input method has let go
        // of it; on a button it stays the button's.
        {__LINE__, "newtable.htm", "", QStringLiteral(
            "const enter = (id, more) => document.getElementById(id).dispatchEvent(new KeyboardEvent('keydown', Object.assign({key: 'Enter', bubbles: true, cancelable: true}, more)));"
            "document.getElementById('col').value = 5; enter('col', {isComposing: true}); enter('ButtonCancel');"
            "await new Promise(r => setTimeout(r, 300)); document.getElementById('col').value = 6; enter('col');"),
            QStringLiteral(R"({"row":3,"col":6,"lineStyle":0,"lineWidth":1,"background":""})")},
        {__LINE__, "selectBackground.htm", "", picked + QStringLiteral("document.querySelector('#grid button').click();") + click, QStringLiteral("brick.bmp")},
        {__LINE__, "selectBox.htm", "", picked + QStringLiteral("document.querySelector('#grid button').click();") + click, QStringLiteral("B3/32/001")},
        {__LINE__, "selectImage.htm", "?multi=true&img=", picked + QStringLiteral("var b = document.querySelectorAll('#grid button'); b[0].click();"
            "b[1].dispatchEvent(new MouseEvent('click', {ctrlKey: true, bubbles: true}));") + click,
            QStringLiteral(R"(["{symbol_root}/ac.bmp","{symbol_root}/arrow_both.bmp"])")},
        // The symbol shown comes chosen, also as older label files name it.
        {__LINE__, "selectImage.htm", "?multi=false&img={symbol_root}\\arrow_up.bmp", picked + click,
            QStringLiteral(R"(["{symbol_root}/arrow_up.bmp"])")},
        // A symbol no longer installed is said in the page.
        {__LINE__, "selectImage.htm", "?multi=false&img={symbol_root}/gone.bmp", picked +
            QStringLiteral("if (document.getElementById('message').className !== 'error') throw 'no message';"
                           "document.getElementById('ButtonCancel').click();"), QString()},
        {__LINE__, "selectTemplate.htm", "", picked + QStringLiteral("document.querySelector('#grid button').click();") + click,
            QStringLiteral("{template_root}/通用/cable.kql")},
        // Generating a label group: one file per selected record, three
        // copies each when printed.
        {__LINE__, "exportset.htm", "", QStringLiteral("document.getElementById('copycount').value = 3;"
            "document.getElementById('onlySelectedData').click();") + click,
            QStringLiteral(R"({"copycount":3,"HFlip":false,"PrintDesignMode":false,"onlySelectedData":true})")},
        // No copies is refused in the page and the dialog stays open.
        {__LINE__, "exportset.htm", "", QStringLiteral("document.getElementById('copycount').value = '0';") + click +
            QStringLiteral("await new Promise(r => setTimeout(r, 300)); if (document.getElementById('message').className !== 'error') throw 'no message';"
                           "document.getElementById('ButtonCancel').click();"), QString()},
        // The cell's own background comes chosen.
        {__LINE__, "cellproperty_pop.htm", "?background=grid.bmp", picked + click, QStringLiteral("grid.bmp")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        QStringList errors;
        EXPECT_EQ(runDialog(QString::fromLatin1(row.page), QString::fromLatin1(row.query), row.script, errors), row.expected);
        EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    }
}

TEST_F(PaneTest, ThePropertyDialogEditsTheSelectedObject)
{
    CDrawRect* text = add(kKindText, {1000, 1000, 20000, 4000}, QStringLiteral("Cable 1"));
    b().view.selectOnly(text);
    QStringList errors;
    const QString result = runDialog(QStringLiteral("property_pop.htm"), QString(), QStringLiteral(
        "while (!document.getElementById('f_Value')) await new Promise(r => setTimeout(r, 50));"
        "var e = document.getElementById('f_Value'); e.value = 'Cable 9'; e.dispatchEvent(new Event('change'));"
        "await tessaryn.ctl.repaint(); document.getElementById('ButtonOK').click();"), errors);
    EXPECT_EQ(result, QStringLiteral("ok"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(text->fields().value, QStringLiteral("Cable 9"));
}

// The date dialog shows the date as the label will, in the format being
// typed; OK hands the date back and keeps the format, Cancel changes nothing.
TEST_F(PaneTest, TheDateDialogPreviewsItsFormatAndReturnsTheDate)
{
    CDrawRect* date = add(kKindText, {1000, 1000, 20000, 4000}, QStringLiteral("2024-03-05"));
    date->fields().textType = 1;
    date->fields().format = QStringLiteral("YYYY-MM-DD");
    date->fields().prefix = QStringLiteral("Best before ");
    b().view.selectOnly(date);

    // The program writes the preview, so it arrives a moment after a change.
    const QString preview = QStringLiteral("(await shown(%1))");
    const QString shown = QStringLiteral(
        "const shown = async want => { const text = () => document.getElementById('preview').textContent;"
        " for (let i = 0; i < 100 && text() !== want; ++i) await new Promise(r => setTimeout(r, 20)); return text(); };");
    const QString typeFormat = QStringLiteral("var f = document.getElementById('format'); f.value = '%1'; f.dispatchEvent(new Event('input'));");
    QStringList errors;
    EXPECT_EQ(runDialog(QStringLiteral("property_date.htm"), QString(), shown + QStringLiteral(
        "if (%1 !== 'Best before 2024-03-05') throw 'first preview: ' + %1;").arg(preview.arg(QStringLiteral("'Best before 2024-03-05'")))
        + typeFormat.arg(QStringLiteral("YYYY年MM月DD日")) + QStringLiteral(
        "if (%1 !== 'Best before 2024年03月05日') throw 'Chinese preview: ' + %1;").arg(preview.arg(QStringLiteral("'Best before 2024年03月05日'")))
        + typeFormat.arg(QStringLiteral("DD/MM/YY")) + QStringLiteral(
        "if (%1 !== 'Best before 05/03/2024') throw 'format preview: ' + %1;").arg(preview.arg(QStringLiteral("'Best before 05/03/2024'")))
        + QStringLiteral(
        "var w = document.getElementById('when'); w.value = '2024-12-31'; w.dispatchEvent(new Event('input'));"
        "if (%1 !== 'Best before 31/12/2024') throw 'date preview: ' + %1;"
        "document.getElementById('ButtonOK').click();").arg(preview.arg(QStringLiteral("'Best before 31/12/2024'"))), errors), QStringLiteral("2024-12-31"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(date->fields().format, QStringLiteral("DD/MM/YY"));

    EXPECT_EQ(runDialog(QStringLiteral("property_date.htm"), QString(), typeFormat.arg(QStringLiteral("YYYYMMDD"))
        + QStringLiteral("document.getElementById('ButtonCancel').click();"), errors), QString());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(date->fields().format, QStringLiteral("DD/MM/YY"));

    // Without a date selected the page says so and hands back nothing.
    b().view.clearSelection();
    EXPECT_EQ(runDialog(QStringLiteral("property_date.htm"), QString(), QStringLiteral(
        "if (document.getElementById('message').className !== 'error') throw 'no message';"
        "document.getElementById('ButtonOK').click();"), errors), QString());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// The property pane's choose button beside a date's format opens the date
// dialog through the object, and its answer becomes the text's date.
TEST_F(PaneTest, ThePropertyPaneOpensTheDateDialog)
{
    CDrawRect* date = add(kKindText, {1000, 1000, 20000, 4000}, QStringLiteral("2024-03-05"));
    date->fields().textType = 1;
    b().view.selectOnly(date);
    QWebEnginePage* property = page("property");
    ASSERT_TRUE(waitFor(property, QStringLiteral("!!document.getElementById('f_Format_choose')")));
    QStringList errors;
    const DialogDriver driver(QStringLiteral("property_date.htm"), QStringLiteral(
        "var w = document.getElementById('when'); w.value = '2025-01-02'; w.dispatchEvent(new Event('input'));"
        "document.getElementById('ButtonOK').click();"), errors);
    js(property, QStringLiteral("document.getElementById('f_Format_choose').click(); 0"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return date->fields().value == QStringLiteral("2025-01-02"); }, kWaitMs))
        << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(waitFor(property, QStringLiteral("document.getElementById('f_Value').value === '2025-01-02'")));
}

// The label tab's colour button opens the colour dialog (after its call
// has returned, so the dialog's page can load) and the colour chosen
// reaches the label and the tab.
TEST_F(PaneTest, TheLabelTabChoosesItsColourInTheColourDialog)
{
    b().doc.settings().color = QStringLiteral("#000000");
    QWebEnginePage* property = page("property");
    QStringList errors;
    const DialogDriver driver(QStringLiteral("color.htm"), QStringLiteral(
        "document.querySelector('[data-colour=\"#0000ff\"]').click(); document.getElementById('ButtonOK').click();"), errors);
    js(property, QStringLiteral("showTab('tab2'); document.getElementById('Color').click(); 0"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return b().doc.labelSettings().color == QStringLiteral("#0000ff"); }, kWaitMs))
        << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(waitFor(property, QStringLiteral("getComputedStyle(document.getElementById('ColorSwatch')).backgroundColor === 'rgb(0, 0, 255)'")));
}

// A dialog opened from a toolbar button loads and answers: it opens once
// the button's call has returned.
TEST_F(PaneTest, TheToolbarsTemplateButtonOpensItsChooser)
{
    QStringList errors;
    {
        const DialogDriver driver(QStringLiteral("selectTemplate.htm"),
                                  QStringLiteral("document.getElementById('ButtonCancel').click();"), errors);
        js(page("toolbar"), QStringLiteral("document.getElementById('template').click(); 0"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return driver.ran() && !QApplication::activeModalWidget(); }, kWaitMs));
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(b().doc.objectList().empty());
}

// With a table selected the object tab edits its selected cells: the range
// typed in reaches the table, a merge and a new row reach it too, and undo
// takes them back.
TEST_F(PaneTest, ThePropertyPaneEditsTheSelectedCellsWithUndo)
{
    auto* table = new CDrawTable({0, 0, 30000, 30000}, 3, 3);
    b().doc.AddObject(table);
    b().doc.TakeSnapshot(QString());
    b().view.selectOnly(table);
    QWebEnginePage* property = page("property");
    ASSERT_TRUE(waitFor(property, QStringLiteral("!!document.getElementById('c_r1') && document.getElementById('c_Merge').disabled")));
    EXPECT_EQ(js(property, QStringLiteral("document.getElementById('c_size').textContent")).toString(), QStringLiteral("3 × 3"));

    // Cells chosen on the canvas show once the pointer is back on the pane.
    table->setCellRange({1, 1, 2, 2});
    js(property, QStringLiteral("document.documentElement.dispatchEvent(new MouseEvent('mouseenter')); 0"));
    EXPECT_TRUE(waitFor(property, QStringLiteral("document.getElementById('c_r1').value === '2' && document.getElementById('c_c2').value === '3'")));

    // Rows 1 to 2 of column 2, as the user types them.
    js(property, QStringLiteral("['c_r1', 1, 'c_c1', 2, 'c_r2', 2, 'c_c2', 2].forEach((v, i, a) => { if (i % 2) return;"
                                "var e = document.getElementById(v); e.value = a[i + 1]; e.dispatchEvent(new Event('change')); }); 0"));
    const CDrawTable::CellRange wanted{0, 1, 1, 1};
    ASSERT_TRUE(QTest::qWaitFor([&] { return table->cellRange() == wanted; }, kWaitMs));
    ASSERT_TRUE(waitFor(property, QStringLiteral("!document.getElementById('c_Merge').disabled")));
    js(property, QStringLiteral("document.getElementById('c_Merge').click(); 0"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return table->cellAt(0, 1)->MergedOther; }, kWaitMs));
    EXPECT_TRUE(table->cellAt(1, 1)->BeMerged);
    EXPECT_TRUE(waitFor(property, QStringLiteral("!document.getElementById('c_Split').disabled")));
    settle();

    // The cell dialog gives the merged cell a background.
    QStringList errors;
    {
        const DialogDriver driver(QStringLiteral("cellproperty_pop.htm"), QStringLiteral(
            "while (!document.querySelector('#grid button')) await new Promise(r => setTimeout(r, 50));"
            "document.querySelector('#grid button[data-value=\"brick.bmp\"]').click(); document.getElementById('ButtonOK').click();"), errors);
        ASSERT_TRUE(test::click(property, QStringLiteral("#c_CellProperties")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return table->cellAt(0, 1)->background == QStringLiteral("brick.bmp"); }, kWaitMs))
            << errors.join(QLatin1Char('\n')).toStdString();
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(waitFor(property, QStringLiteral("document.getElementById('c_background').textContent === 'brick.bmp'")));
    settle();

    js(property, QStringLiteral("document.getElementById('c_InsertRowAfter').click(); 0"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return table->rowCount() == 4; }, kWaitMs));
    EXPECT_TRUE(waitFor(property, QStringLiteral("document.getElementById('c_size').textContent === '4 × 3'")));
    settle();

    // Undo three times: the row goes, then the background, then the merge.
    const auto tableNow = [&] {
        return b().doc.objectList().size() == 1 ? dynamic_cast<CDrawTable*>(b().doc.objectList()[0]) : nullptr;
    };
    js(page("toolbar"), QStringLiteral("document.getElementById('undo').click(); 0"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return tableNow() && tableNow()->rowCount() == 3; }, kWaitMs));
    EXPECT_TRUE(tableNow()->cellAt(0, 1)->MergedOther);
    js(page("toolbar"), QStringLiteral("document.getElementById('undo').click(); 0"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return tableNow() && tableNow()->cellAt(0, 1)->background.isEmpty(); }, kWaitMs));
    EXPECT_TRUE(tableNow()->cellAt(0, 1)->MergedOther);
    js(page("toolbar"), QStringLiteral("document.getElementById('undo').click(); 0"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return tableNow() && !tableNow()->cellAt(0, 1)->MergedOther; }, kWaitMs));
    EXPECT_FALSE(tableNow()->cellAt(1, 1)->BeMerged);

    // "No background", offered first, takes a cell's picture away.
    CDrawTable* last = tableNow();
    last->cellAt(0, 0)->background = QStringLiteral("brick.bmp");
    b().view.selectOnly(last);
    last->setCellRange({0, 0, 0, 0});
    {
        const DialogDriver driver(QStringLiteral("cellproperty_pop.htm"), QStringLiteral(
            "while (!document.querySelector('#grid button')) await new Promise(r => setTimeout(r, 50));"
            "const none = document.querySelector('#grid button');"
            "if (none.dataset.value !== '/' || none.getAttribute('aria-selected') === 'true') throw new Error('no \"none\" first');"
            "none.click(); document.getElementById('ButtonOK').click();"), errors);
        ASSERT_TRUE(test::click(property, QStringLiteral("#c_CellProperties")));
        EXPECT_TRUE(QTest::qWaitFor([&] { return last->cellAt(0, 0)->background.isEmpty(); }, kWaitMs))
            << errors.join(QLatin1Char('\n')).toStdString();
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// Every text of our pages has its English row, and a page shown in English
// shows it.
TEST_F(PaneTest, PagesSwitchToEnglish)
{
    SetCachedLanguage(QStringLiteral("English"));
    ClearTranslations();
    HtmlHost::markPagesLanguage(); // as the window does before reloading its panes
    // The toolbar is not even laid out while it loads (an English window
    // never lays out, nor loads a font for, the Chinese it is written in),
    // and is first seen in English, marked as English.
    QWebEngineScript watch;
    watch.setName(QStringLiteral("watchShown"));
    watch.setInjectionPoint(QWebEngineScript::DocumentCreation);
    watch.setWorldId(QWebEngineScript::MainWorld);
    watch.setSourceCode(QStringLiteral(R"js(
        document.addEventListener('DOMContentLoaded', () => { window.atLoad = getComputedStyle(document.body).display + ' ' + document.documentElement.lang; });
        new MutationObserver((changes, observer) => {
          if (!document.documentElement.dataset.shown) return;
          window.firstSeen = document.getElementById('undo').title;
          observer.disconnect();
        }).observe(document, { attributes: true, subtree: true, attributeFilter: ['data-shown'] });)js"));
    page("toolbar")->scripts().insert(watch);
    for (const char* name : {"toolbar", "property"})
        b().panes.value(QString::fromLatin1(name))->reload();
    ASSERT_TRUE(waitFor(page("property"), QStringLiteral("(document.documentElement && document.documentElement.dataset.ready) === '1' && "
                                                         "document.getElementById('tab1').textContent === 'Object'")));
    ASSERT_TRUE(waitFor(page("toolbar"), QStringLiteral("(document.documentElement && document.documentElement.dataset.ready) === '1' && "
                                                        "document.getElementById('undo').title === 'Undo'")));
    EXPECT_EQ(js(page("toolbar"), QStringLiteral("window.atLoad + ' ' + window.firstSeen")).toString(), QStringLiteral("none en Undo"));
    EXPECT_EQ(js(page("toolbar"), QStringLiteral("document.documentElement.lang")).toString(), QStringLiteral("en"));
    page("toolbar")->scripts().remove(watch);
    // No text of either page is left in Chinese.
    const QString leftOver = QStringLiteral(
        "Array.from(document.querySelectorAll('[data-t]')).map(e => e.textContent)"
        ".concat(Array.from(document.querySelectorAll('[data-t-title]')).map(e => e.title))"
        ".filter(t => /[\\u4e00-\\u9fff]/.test(t)).join('|')");
    EXPECT_EQ(js(page("property"), leftOver).toString(), QString());
    EXPECT_EQ(js(page("toolbar"), leftOver).toString(), QString());

    // The colour mode reads as it prints and is stored by its key.
    b().doc.settings().colormode = QStringLiteral("白底黑字");
    js(page("property"), QStringLiteral("showTab('tab2'); reloadLabelsizeSetting(); 0"));
    EXPECT_TRUE(waitFor(page("property"), QStringLiteral(
        "(e => e.options[e.selectedIndex].textContent)(document.getElementById('ColorMode')) === 'black on white'")));
    js(page("property"), QStringLiteral("var e = document.getElementById('ColorMode'); e.value = '黑底白字';"
                                        "e.dispatchEvent(new Event('change')); 0"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return b().doc.labelSettings().colormode == QStringLiteral("黑底白字"); }, kWaitMs))
        << b().doc.labelSettings().colormode.toStdString();
    b().doc.settings().colormode = QStringLiteral("白底黑字");

    SetCachedLanguage(QStringLiteral("Chinese"));
    ClearTranslations();
    HtmlHost::markPagesLanguage();
    b().panes.value(QStringLiteral("property"))->reload();
    ASSERT_TRUE(waitFor(page("property"), QStringLiteral("(document.documentElement && document.documentElement.dataset.ready) === '1' && "
                                                         "document.getElementById('tab1').textContent === '对象'")));
    EXPECT_EQ(js(page("property"), QStringLiteral("document.documentElement.lang")).toString(), QStringLiteral("zh"));
}

TEST_F(PaneTest, TheMainWindowSwitchesItsMenusAndAsksFirst)
{
    SetCachedLanguage(QStringLiteral("Chinese"));
    CTessarynDoc doc;
    CMainFrame frame(doc);
    QSignalSpy switched(&frame, &CMainFrame::languageSwitched);
    const auto menuText = [&](int index) { return frame.menuBar()->actions().value(index)->text(); };
    const auto findAction = [&](const QString& text) -> QAction* {
        for (QAction* top : frame.menuBar()->actions())
            for (QAction* a : top->menu()->actions())
                if (a->property("sourceText").toString() == text)
                    return a;
        return nullptr;
    };
    EXPECT_EQ(menuText(0), QStringLiteral("文件(&F)"));

    // Cancel keeps the language; the question is in the language offered.
    b().ui.answer = UiHost::Answer::Cancel;
    b().ui.clear();
    frame.askToSwitchLanguage(QStringLiteral("English"));
    EXPECT_EQ(b().ui.messages(), QStringList{QStringLiteral("确信要切换到英语?")});
    EXPECT_EQ(switched.count(), 0);
    EXPECT_EQ(menuText(0), QStringLiteral("文件(&F)"));

    b().ui.answer = UiHost::Answer::Yes;
    frame.askToSwitchLanguage(QStringLiteral("English"));
    EXPECT_EQ(switched.count(), 1);
    EXPECT_EQ(CurrentLanguage(), QStringLiteral("English"));
    EXPECT_EQ(GetLanguage(), QStringLiteral("English"));
    EXPECT_EQ(menuText(0), QStringLiteral("&File"));
    ASSERT_TRUE(findAction(QStringLiteral("撤销\tCtrl+Z")));
    EXPECT_EQ(findAction(QStringLiteral("撤销\tCtrl+Z"))->text(), QStringLiteral("Undo\tCtrl+Z"));
    // The language already shown: nothing happens.
    frame.SwitchLanguage(QStringLiteral("English"));
    EXPECT_EQ(switched.count(), 1);

    // A window made while the language is English starts in English.
    {
        CTessarynDoc other;
        CMainFrame english(other);
        EXPECT_EQ(english.menuBar()->actions().value(0)->text(), QStringLiteral("&File"));
    }

    frame.SwitchLanguage(QStringLiteral("Chinese"));
    EXPECT_EQ(switched.count(), 2);
    EXPECT_EQ(menuText(0), QStringLiteral("文件(&F)"));
    EXPECT_EQ(findAction(QStringLiteral("撤销\tCtrl+Z"))->text(), QStringLiteral("撤销\tCtrl+Z"));
}

TEST_F(PaneTest, ClosingAsksAboutChangesAndWaitsForPrinting)
{
    CTessarynDoc doc;
    CMainFrame frame(doc);
    bool printing = true;
    int linkClosed = 0;
    frame.setCloseGuard([&] { return !printing; }, [&] { ++linkClosed; });
    frame.show();
    doc.SetModified(true);
    b().ui.clear();

    // A running print job keeps the window open without asking about the label.
    EXPECT_FALSE(frame.close());
    EXPECT_TRUE(b().ui.messages().isEmpty());
    EXPECT_EQ(linkClosed, 0);

    printing = false;
    b().ui.answer = UiHost::Answer::Cancel;
    EXPECT_FALSE(frame.close());
    EXPECT_TRUE(doc.IsModified()); // Cancel keeps everything
    EXPECT_EQ(b().ui.messages().size(), 1);

    b().ui.answer = UiHost::Answer::No;
    EXPECT_TRUE(frame.close());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(linkClosed, 2);
}

// The main window with every pane docked, as the program makes it; script
// errors of its pages are collected.
struct Window {
    Window()
    {
        host.attach(pages);
        host.setPanesChangedHandler([this] { ctl.publish(); });
        host.createPanes();
        frame.setPrintHost(&host);
        for (QDockWidget* d : frame.findChildren<QDockWidget*>()) {
            const QString name = d->objectName();
            QObject::connect(b_pages(name)->bridgePage(), &BridgePage::consoleMessage,
                             [this, name](int level, const QString& message, const QString&, int line) {
                                 if (level >= 2)
                                     errors << QStringLiteral("%1:%2: %3").arg(name).arg(line).arg(message);
                             });
        }
        frame.resize(1400, 800);
        frame.show();
    }
    ~Window()
    {
        // The pages go before the objects they reach.
        frame.setPrintHost(nullptr);
        qDeleteAll(frame.findChildren<QDockWidget*>());
    }
    CActionView* b_pages(const QString& name) { return pages.pane(name); }
    QWebEnginePage* page(const char* name) { return pages.pane(QString::fromLatin1(name))->page(); }
    QDockWidget* dock(const char* name) { return host.dockNamed(QString::fromLatin1(name)); }
    bool ready(const char* name)
    {
        return waitFor(page(name), QStringLiteral("(document.documentElement && document.documentElement.dataset.ready) === '1'"));
    }
    QString pageErrors(const char* name) { return js(page(name), QStringLiteral("ui.errors.join('\\n')")).toString(); }

    CTessarynDoc doc;
    CMainFrame frame{doc};
    AppControlHost host{doc, frame};
    ViewDesignerCommands designer{doc, frame.view()};
    ICTessarynCtrl ctl{doc, designer, host};
    HtmlHost pages{ctl, doc};
    QStringList errors;
};

// The data and group panes, hidden at start, cost no page until the user
// first opens them, even when the program tells every pane of a change;
// then their page loads and works.
TEST_F(PaneTest, HiddenPanesLoadTheirPageWhenFirstShown)
{
    Window w;
    ASSERT_TRUE(w.ready("toolbar"));
    w.pages.labelChanged(LabelChange::Selection);
    QTest::qWait(300);
    for (const char* name : {"data", "group"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(w.dock(name)->isHidden());
        EXPECT_TRUE(w.b_pages(QString::fromLatin1(name))->url().isEmpty());
        // No page process was started for an empty page.
        EXPECT_EQ(w.b_pages(QString::fromLatin1(name))->page()->renderProcessPid(), 0);
        w.dock(name)->toggleViewAction()->trigger();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w.dock(name)->isHidden(); }, kWaitMs));
        EXPECT_TRUE(w.ready(name));
        EXPECT_FALSE(w.b_pages(QString::fromLatin1(name))->url().isEmpty());
        EXPECT_EQ(w.pageErrors(name), QString());
    }
    EXPECT_TRUE(w.errors.isEmpty()) << w.errors.join(QLatin1Char('\n')).toStdString();
}

// Side panes hidden and shown again, from the View menu or by the program,
// come back at the width they had, not squeezed to their least.
TEST_F(PaneTest, PanesShownAgainGetTheirWidthBack)
{
    Window w;
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.dock("property")->width() >= 300; }, kWaitMs));
    const int property = w.dock("property")->width();
    // Hidden and shown from the View menu, then the data pane opened.
    w.dock("property")->toggleViewAction()->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.dock("property")->isHidden(); }, kWaitMs));
    w.dock("property")->toggleViewAction()->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.dock("property")->isHidden(); }, kWaitMs));
    w.dock("data")->toggleViewAction()->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return std::abs(w.dock("property")->width() - property) <= 2 && w.dock("data")->width() >= 500;
    }, 3000)) << w.dock("property")->width() << " " << w.dock("data")->width();
    // Closed and opened by the program: the width it had.
    const int data = w.dock("data")->width();
    w.ctl.setDataPanelVisible(false);
    w.ctl.setDataPanelVisible(true);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return std::abs(w.dock("property")->width() - property) <= 2 && std::abs(w.dock("data")->width() - data) <= 2;
    }, 3000)) << w.dock("property")->width() << " " << w.dock("data")->width();

    // Editing the data keeps the property pane beside it while the label
    // has room, and folds it away in a narrow window.
    ASSERT_TRUE(w.doc.SaveLabelAs(b().root.path(QStringLiteral("room.kql"))));
    for (const auto& row : {std::pair{1400, true}, std::pair{900, false}}) {
        SCOPED_TRACE(row.first);
        w.ctl.setDataPanelVisible(false);
        w.ctl.setPropertyPanelVisible(true);
        w.frame.resize(row.first, 800);
        w.ctl.EditData();
        EXPECT_EQ(w.ctl.PropertyPanelVisible(), row.second);
        EXPECT_FALSE(w.dock("data")->isHidden());
    }
}

TEST_F(PaneTest, AMissingPageShowsTheEnginesErrorInItsPaneAndTheWindowGoesOn)
{
    const QString page = bench->root.path(QStringLiteral("html/groupPanel.htm"));
    ASSERT_TRUE(QFile::rename(page, page + QStringLiteral(".away")));
    {
        Window w;
        ASSERT_TRUE(w.dock("group"));
        bool loaded = true;
        QObject::connect(w.page("group"), &QWebEnginePage::loadFinished, [&loaded](bool ok) { loaded = ok; });
        // The pane loads its page when it is first shown.
        w.dock("group")->toggleViewAction()->trigger();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !loaded; }, kWaitMs));
        // The engine's error page names what went wrong; the other panes work.
        EXPECT_TRUE(waitFor(w.page("group"), QStringLiteral("document.body && document.body.innerText.length > 0")));
        EXPECT_TRUE(w.ready("toolbar"));
        EXPECT_TRUE(w.ready("property"));
    }
    ASSERT_TRUE(QFile::rename(page + QStringLiteral(".away"), page));
}

TEST_F(PaneTest, TheWindowDocksEveryPaneAndTheStripsShowAndHideThem)
{
    Window w;
    struct Row {
        int line;
        const char* name;
        Qt::DockWidgetArea area;
        bool strip;
    };
    const Row rows[] = {
        {__LINE__, "toolbar", Qt::TopDockWidgetArea, false},      {__LINE__, "leftTabBar", Qt::LeftDockWidgetArea, true},
        {__LINE__, "property", Qt::LeftDockWidgetArea, false},    {__LINE__, "statusbar", Qt::BottomDockWidgetArea, false},
        {__LINE__, "data", Qt::RightDockWidgetArea, false},       {__LINE__, "group", Qt::RightDockWidgetArea, false},
        {__LINE__, "rightTabBar", Qt::RightDockWidgetArea, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        QDockWidget* d = w.dock(row.name);
        ASSERT_TRUE(d);
        EXPECT_EQ(w.frame.dockWidgetArea(d), row.area);
        if (row.strip) {
            EXPECT_LE(d->width(), 40);
        }
    }
    // The left strip is at the window's edge with the property pane inside
    // it; the right strip carries the data tab over the group tab.
    EXPECT_LT(w.dock("leftTabBar")->x(), w.dock("property")->x());
    for (const char* name : {"leftTabBar", "rightTabBar"})
        ASSERT_TRUE(w.ready(name)) << name;
    QWebEnginePage* right = w.page("rightTabBar");
    EXPECT_EQ(js(right, QStringLiteral("Array.from(document.querySelectorAll('button.tab')).map(t => t.dataset.pane).join()")).toString(),
              QStringLiteral("data,group"));
    EXPECT_TRUE(js(right, QStringLiteral("document.getElementById('tab_data').getBoundingClientRect().bottom"
                                         " <= document.getElementById('tab_group').getBoundingClientRect().top")).toBool());

    QWebEnginePage* left = w.page("leftTabBar");
    const QString selected = QStringLiteral("document.querySelector('button.tab').getAttribute('aria-selected') === '%1'");
    EXPECT_TRUE(waitFor(left, selected.arg(QLatin1String("true"))));
    // A click on the property tab hides the pane, another shows it again.
    js(left, QStringLiteral("document.querySelector('button.tab').click(); 0"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.dock("property")->isHidden(); }, kWaitMs));
    EXPECT_TRUE(waitFor(left, selected.arg(QLatin1String("false"))));
    EXPECT_FALSE(w.ctl.PropertyPanelVisible());
    js(left, QStringLiteral("document.querySelector('button.tab').click(); 0"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.dock("property")->isHidden(); }, kWaitMs));
    EXPECT_TRUE(waitFor(left, selected.arg(QLatin1String("true"))));

    // The pane closed with its own button: the strip follows, and its tab
    // opens it again.
    w.dock("property")->close();
    EXPECT_TRUE(waitFor(left, selected.arg(QLatin1String("false"))));
    js(left, QStringLiteral("document.querySelector('button.tab').click(); 0"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.dock("property")->isHidden(); }, kWaitMs));

    // The group and data tabs open their panes, each marking its own tab;
    // the property pane stays.
    const QString tabSelected = QStringLiteral("document.getElementById('tab_%1').getAttribute('aria-selected') === '%2'");
    const QString click = QStringLiteral("document.getElementById('tab_%1').click(); 0");
    EXPECT_TRUE(waitFor(right, tabSelected.arg(QLatin1String("group"), QLatin1String("false"))));
    js(right, click.arg(QLatin1String("group")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.dock("group")->isHidden(); }, kWaitMs));
    EXPECT_TRUE(waitFor(right, tabSelected.arg(QLatin1String("group"), QLatin1String("true"))));
    EXPECT_TRUE(waitFor(right, tabSelected.arg(QLatin1String("data"), QLatin1String("false"))));
    ASSERT_TRUE(w.ready("group")); // loaded now that it is shown
    EXPECT_TRUE(waitFor(w.page("group"), QStringLiteral("!document.getElementById('empty').classList.contains('hidden')")));
    js(right, click.arg(QLatin1String("data")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.dock("data")->isHidden(); }, kWaitMs));
    EXPECT_TRUE(waitFor(right, tabSelected.arg(QLatin1String("data"), QLatin1String("true"))));
    EXPECT_FALSE(w.dock("property")->isHidden());
    // The side panes write in the property pane's font: a page in another
    // family looks out of place beside it and loads a second font.
    ASSERT_TRUE(waitFor(w.page("data"), QStringLiteral("location.pathname.endsWith('dataEdit.htm')"
                                                       " && document.documentElement?.dataset.ready === '1'")));
    const QString bodyFont = QStringLiteral("getComputedStyle(document.body).fontFamily");
    const std::string paneFont = js(w.page("property"), bodyFont).toString().toStdString();
    for (const char* name : {"data", "group", "rightTabBar"})
        EXPECT_EQ(js(w.page(name), bodyFont).toString().toStdString(), paneFont) << name;
    js(right, click.arg(QLatin1String("group")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.dock("group")->isHidden(); }, kWaitMs));
    EXPECT_TRUE(waitFor(right, tabSelected.arg(QLatin1String("group"), QLatin1String("false"))));
    EXPECT_TRUE(waitFor(right, tabSelected.arg(QLatin1String("data"), QLatin1String("true"))));

    // The panes can be reached from the View menu as well.
    bool inMenu = false;
    for (QAction* top : w.frame.menuBar()->actions())
        for (QAction* a : top->menu()->actions())
            inMenu = inMenu || a == w.dock("group")->toggleViewAction();
    EXPECT_TRUE(inMenu);

    for (const char* name : {"leftTabBar", "rightTabBar", "group"})
        EXPECT_EQ(w.pageErrors(name), QString()) << name;
    EXPECT_TRUE(w.errors.isEmpty()) << w.errors.join(QLatin1Char('\n')).toStdString();
}

// The data commands are in the Data menu and do what the data pane's own
// members do: the source dialog, the record grid, the serial numbers.
TEST_F(PaneTest, TheDataMenuRunsTheDataCommands)
{
    Window w;
    b().ui.clear();
    b().ui.answerDialogsWith([](const QString&, const QString&, const QString&, int, int) { return QString(); });
    QMenu* data = nullptr;
    for (QAction* top : w.frame.menuBar()->actions())
        if (top->property("translatableText").toString() == QStringLiteral("数据(&D)"))
            data = top->menu();
    ASSERT_TRUE(data);
    const auto command = [&](int id) -> QAction* {
        for (QAction* a : data->actions())
            if (a->data().toInt() == id)
                return a;
        return nullptr;
    };
    const struct {
        int line;
        int id;
        const char* dialog;  // the dialog it opened, or ""
        bool paneShown;
        const char* page;    // what the data pane shows afterwards, or ""
        const char* message; // what the user was told, or ""
    } rows[] = {
        {__LINE__, 32826, "selectDBType.htm", false, "", ""}, // the source dialog cancelled
        {__LINE__, 32858, "", true, "action=createBarCode", ""},
        {__LINE__, 32858, "", true, "action=createBarCode", "请直接点击数据编辑界面工具栏上的“批量生成条码”"},
        {__LINE__, 32827, "", true, "dataEdit.htm", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.line);
        b().ui.clear();
        QAction* action = command(row.id);
        ASSERT_TRUE(action);
        action->trigger();
        EXPECT_EQ(b().ui.dialogs(), row.dialog[0] ? QStringList{QString::fromUtf8(row.dialog)} : QStringList());
        EXPECT_EQ(b().ui.messages(), row.message[0] ? QStringList{QString::fromUtf8(row.message)} : QStringList());
        EXPECT_EQ(!w.dock("data")->isHidden(), row.paneShown);
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return w.pages.pane(QStringLiteral("data"))->url().toString().contains(QLatin1String(row.page));
        }, kWaitMs)) << w.pages.pane(QStringLiteral("data"))->url().toString().toStdString();
    }
    // The label got a file for its records.
    EXPECT_FALSE(w.doc.PathName().isEmpty());
}

// While designing with the data pane open, a bound field draws the pane's
// current row; hiding the pane brings "@column" back.
TEST_F(PaneTest, BoundFieldsDrawTheDataPanesCurrentRow)
{
    Window w;
    b().ui.showPagesIn(w.pages);
    ASSERT_TRUE(w.doc.SaveLabelAs(bench->root.path(QStringLiteral("bound.kql"))));
    const QStringList ids = w.ctl.DataGridAddRows(2).value(QStringLiteral("ids")).toStringList();
    ASSERT_EQ(ids.size(), 2);
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(w.ctl.DataGridSetValue(ids[i], QStringLiteral("A"), QStringLiteral("PWR-%1").arg(i)).value(QStringLiteral("ok")).toBool());
    auto* bound = new CDrawRect({1000, 1000, 20000, 4000}, kKindText);
    bound->fields().textType = 4;
    bound->fields().dbcol = QStringLiteral("A");
    w.doc.AddObject(bound);
    const auto drawn = [&] { return bound->resolvedValue(0, true); };
    // Without the pane, the label's first record.
    EXPECT_EQ(drawn(), QStringLiteral("PWR-0"));

    b().ui.clear();
    w.ctl.EditData();
    QWebEnginePage* data = w.page("data");
    ASSERT_TRUE(waitFor(data, QStringLiteral("document.body && document.body.dataset.ready === '1'")));
    const auto rowValue = [&](int row) {
        return js(data, QStringLiteral("document.querySelectorAll('#grid tbody tr')[%1].querySelector('[data-column=A]').value")
                            .arg(row)).toString();
    };
    const QString first = rowValue(0);
    ASSERT_TRUE(first.startsWith(QStringLiteral("PWR-")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return drawn() == first; }, kWaitMs)) << drawn().toStdString();
    EXPECT_TRUE(b().ui.pageCalls().contains(QStringLiteral("data:callback_currentValueOfSomeCol(A)")))
        << b().ui.pageCalls().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(waitFor(data, QStringLiteral("document.querySelector('#grid th[data-column=A]').classList.contains('bound')")));

    // Another row becomes current; an edit of it shows at once.
    const QString second = rowValue(1);
    js(data, QStringLiteral("document.querySelectorAll('#grid tbody td.rowno')[1].click(); 0"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return drawn() == second; }, kWaitMs)) << drawn().toStdString();
    js(data, QStringLiteral("var e = document.querySelectorAll('#grid tbody tr')[1].querySelector('[data-column=A]');"
                            "e.value = 'NET-9'; e.dispatchEvent(new Event('change')); 0"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return drawn() == QStringLiteral("NET-9"); }, kWaitMs)) << drawn().toStdString();

    // The pane closed by its own button: the field shows the first record
    // again, and the pane's row comes back with the pane.
    w.dock("data")->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return drawn() == QStringLiteral("PWR-0"); }, kWaitMs)) << drawn().toStdString();
    w.ctl.setDataPanelVisible(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return drawn() == QStringLiteral("NET-9"); }, kWaitMs)) << drawn().toStdString();
    w.ctl.setDataPanelVisible(false);
    EXPECT_EQ(drawn(), QStringLiteral("PWR-0"));
    // A column the data lacks names itself.
    bound->fields().dbcol = QStringLiteral("Missing");
    EXPECT_EQ(drawn(), QStringLiteral("@Missing"));
    EXPECT_EQ(w.pageErrors("data"), QString());
    EXPECT_TRUE(w.errors.isEmpty()) << w.errors.join(QLatin1Char('\n')).toStdString();
}

// A data field's column is picked from the label's columns, and can still
// be typed.
TEST_F(PaneTest, TheDataColumnFieldOffersTheLabelsColumns)
{
    Window w;
    b().ui.showPagesIn(w.pages);
    ASSERT_TRUE(w.doc.SaveLabelAs(bench->root.path(QStringLiteral("columns.kql"))));
    ASSERT_TRUE(w.ctl.DataGridAddColumn(QStringLiteral("CableID")).value(QStringLiteral("ok")).toBool());
    auto* bound = new CDrawRect({1000, 1000, 20000, 4000}, kKindText);
    bound->fields().textType = 4;
    bound->fields().dbcol = QStringLiteral("CableID");
    w.doc.AddObject(bound);
    ASSERT_TRUE(w.ready("property"));
    w.frame.view()->selectOnly(bound);
    EXPECT_TRUE(waitFor(w.page("property"), QStringLiteral(
        "[...document.querySelectorAll('#f_DBCol_list option')].map(o => o.value).includes('CableID')"
        " && document.getElementById('f_DBCol').getAttribute('list') === 'f_DBCol_list'"
        " && document.getElementById('f_DBCol').value === 'CableID'")));
    // Typing a name the data does not have yet is still taken.
    js(w.page("property"), QStringLiteral("var f = document.getElementById('f_DBCol'); f.value = 'Later';"
                                          "f.dispatchEvent(new Event('change')); 0"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return bound->fields().dbcol == QStringLiteral("Later"); }, kWaitMs));
    EXPECT_EQ(w.pageErrors("property"), QString());
}

// Another label, opened after an import and a look at the preview or made
// new, is all the window shows: the data pane's rows, the toolbar's record
// stepper and the status line are the label in hand's, never the last one's.
TEST_F(PaneTest, AnotherLabelShowsOnlyItsOwnRecordsInEveryPane)
{
    Window w;
    b().ui.showPagesIn(w.pages);
    const auto labelWith = [&](const QString& name, int rows) {
        w.doc.NewLabel();
        ASSERT_TRUE(w.doc.SaveLabelAs(bench->root.path(name + QStringLiteral(".kql"))));
        QByteArray csv = "Cable\n";
        for (int i = 1; i <= rows; ++i)
            csv += QStringLiteral("%1-%2\n").arg(name).arg(i).toUtf8();
        const QString csvPath = bench->root.path(name + QStringLiteral(".csv"));
        QFile file(csvPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(csv);
        file.close();
        const QVariantMap imported = w.ctl.ImportDataSource(
            QVariantMap{{QStringLiteral("type"), QStringLiteral("file")}, {QStringLiteral("file"), csvPath},
                        {QStringLiteral("header"), QStringLiteral("auto")}, {QStringLiteral("replace"), true}});
        ASSERT_TRUE(imported.value(QStringLiteral("ok")).toBool())
            << imported.value(QStringLiteral("error")).toString().toStdString();
    };
    labelWith(QStringLiteral("four"), 4);
    labelWith(QStringLiteral("twenty"), 20);
    ASSERT_TRUE(w.ready("toolbar"));
    ASSERT_TRUE(w.ready("statusbar"));
    QWebEnginePage* toolbar = w.page("toolbar");
    QWebEnginePage* status = w.page("statusbar");
    const auto gridRows = [&](int rows) {
        return waitFor(w.page("data"), QStringLiteral("!!document.body && document.body.dataset.ready === '1' && "
                                                      "document.querySelectorAll('#grid tbody tr').length === %1")
                                           .arg(rows));
    };
    const auto stepper = [&](const QString& shown) {
        return waitFor(toolbar, QStringLiteral("(document.getElementById('stepper').classList.contains('hidden') ? "
                                               "'hidden' : document.getElementById('record').value + ' ' + "
                                               "document.getElementById('recordCount').textContent) === '%1'")
                                    .arg(shown));
    };
    const auto lastStatus = [&] { return b().ui.statusTexts().value(b().ui.statusTexts().size() - 1); };

    // Twenty records imported, shown in the data pane and previewed at the
    // third.
    w.ctl.EditData();
    ASSERT_TRUE(gridRows(20));
    w.ctl.setDesignMode(false);
    w.ctl.setCurrentPreviewDataIndex(2);
    EXPECT_EQ(w.ctl.CurrentPreviewDataIndex(), 2);
    EXPECT_TRUE(stepper(QStringLiteral("3 / 20")));

    // The four-record label opened while previewing.
    ASSERT_TRUE(w.doc.OpenLabel(bench->root.path(QStringLiteral("four.kql"))));
    EXPECT_TRUE(stepper(QStringLiteral("1 / 4")));
    EXPECT_EQ(lastStatus(), QStringLiteral("记录 1 / 4"));
    w.ctl.setDataPanelVisible(true);
    EXPECT_TRUE(gridRows(4));
    EXPECT_EQ(w.ctl.PreviewNextRecord(), 1);
    EXPECT_TRUE(stepper(QStringLiteral("2 / 4")));

    // A printer type put from a page shows in the status line at once.
    w.ctl.set_printerType(QStringLiteral("PL8350"));
    EXPECT_TRUE(waitFor(status, QStringLiteral("document.getElementById('label').textContent.endsWith('PL8350')")))
        << js(status, QStringLiteral("document.getElementById('label').textContent")).toString().toStdString();

    // A new label has no records anywhere.
    w.doc.NewLabel();
    EXPECT_TRUE(stepper(QStringLiteral("hidden")));
    EXPECT_EQ(lastStatus(), QStringLiteral("没有数据"));
    EXPECT_TRUE(gridRows(0));
    EXPECT_EQ(w.ctl.DataCount(), 0);
    EXPECT_EQ(w.pageErrors("data"), QString());
    EXPECT_TRUE(w.errors.isEmpty()) << w.errors.join(QLatin1Char('\n')).toStdString();
}

// A new or opened label shows its settings in the property pane; a double
// click on a text, barcode or shape brings the hidden pane back.
TEST_F(PaneTest, NewLabelsShowTheLabelTabAndADoubleClickBringsThePaneBack)
{
    Window w;
    b().ui.showPagesIn(w.pages);
    ASSERT_TRUE(w.ready("property"));
    QWebEnginePage* property = w.page("property");
    const auto onTab = [&](const char* tab) {
        return waitFor(property, QStringLiteral("document.getElementById('%1').getAttribute('aria-selected') === 'true'")
                                     .arg(QLatin1String(tab)));
    };
    const QString file = bench->root.path(QStringLiteral("tabs.kql"));
    const struct {
        int line;
        std::function<void()> replace;
    } labels[] = {
        {__LINE__, [&] { w.doc.NewLabel(); }},
        {__LINE__, [&] { ASSERT_TRUE(w.doc.SaveLabelAs(file)); ASSERT_TRUE(w.doc.OpenLabel(file)); }},
    };
    for (const auto& row : labels) {
        SCOPED_TRACE(row.line);
        auto* shape = new CDrawRect({1000, 1000, 20000, 4000}, kKindRectangle);
        w.doc.AddObject(shape);
        w.frame.view()->selectOnly(shape);
        ASSERT_TRUE(onTab("tab1"));
        row.replace();
        EXPECT_TRUE(onTab("tab2"));
    }

    const struct {
        int line;
        short kind;
        bool brought;
    } clicks[] = {
        {__LINE__, kKindRectangle, true},
        {__LINE__, kKindImage, false}, // a picture asks for its file instead
        {__LINE__, kKindText, true},
        {__LINE__, kKindBarcode, true},
    };
    int y = 1000;
    for (const auto& row : clicks) {
        SCOPED_TRACE(row.line);
        w.ctl.setPropertyPanelVisible(false);
        ASSERT_TRUE(w.dock("property")->isHidden());
        auto* o = new CDrawRect({1000, y, 20000, y + 3000}, row.kind);
        o->fields().value = QStringLiteral("12345");
        y += 4000;
        w.doc.AddObject(o);
        w.frame.view()->selectOnly(o);
        const LogicalRect r = o->position();
        QTest::mouseDClick(w.frame.view(), Qt::LeftButton, {},
                           w.frame.view()->toDevice({(r.left + r.right) / 2, (r.top + r.bottom) / 2}));
        if (row.brought) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return !w.dock("property")->isHidden(); }, kWaitMs));
            EXPECT_TRUE(w.ctl.PropertyPanelVisible());
        } else {
            QTest::qWait(200);
            EXPECT_TRUE(w.dock("property")->isHidden());
        }
    }
    EXPECT_TRUE(w.errors.isEmpty()) << w.errors.join(QLatin1Char('\n')).toStdString();
}

// The new panes in English: no text of theirs is left in Chinese, the
// texts the group pane writes itself included.
TEST_F(PaneTest, TheStripsAndTheGroupPaneShowInEnglish)
{
    SetCachedLanguage(QStringLiteral("English"));
    ClearTranslations();
    {
        Window w;
        w.ctl.setGroupPanelVisible(true);
        const QString chinese = QStringLiteral(
            "[document.title].concat(Array.from(document.querySelectorAll('body *')).filter(e => !e.children.length)"
            ".map(e => e.textContent + '|' + (e.title || '') + '|' + (e.placeholder || '')))"
            ".filter(t => /[\\u4e00-\\u9fff]/.test(t)).join(';')");
        for (const char* name : {"leftTabBar", "rightTabBar", "group"}) {
            SCOPED_TRACE(name);
            ASSERT_TRUE(w.ready(name));
            EXPECT_EQ(js(w.page(name), chinese).toString(), QString());
        }
        EXPECT_EQ(js(w.page("leftTabBar"), QStringLiteral("document.querySelector('button.tab').textContent")).toString(),
                  QStringLiteral("Properties"));
        EXPECT_TRUE(js(w.page("group"), QStringLiteral("document.getElementById('empty').textContent")).toString()
                        .startsWith(QStringLiteral("No label group is open")));
        EXPECT_TRUE(w.errors.isEmpty()) << w.errors.join(QLatin1Char('\n')).toStdString();
    }
    SetCachedLanguage(QStringLiteral("Chinese"));
    ClearTranslations();
}

TEST_F(PaneTest, TheGroupPaneGeneratesAGroupAndOpensItsFiles)
{
    Window w;
    // A label whose serial number counts two values: a group of two files.
    auto* serial = new CDrawRect({1000, 1000, 20000, 4000}, kKindText);
    serial->fields().textType = 3;
    serial->fields().value = QStringLiteral("1");
    serial->fields().firstSequence = QStringLiteral("1");
    serial->fields().sequenceCount = 2;
    serial->fields().prefix = QStringLiteral("W");
    w.doc.AddObject(serial);
    const QString label = b().root.path(QStringLiteral("wires.kql"));
    ASSERT_TRUE(w.doc.SaveLabelAs(label));
    w.ctl.setGroupPanelVisible(true);
    QWebEnginePage* group = w.page("group");
    ASSERT_TRUE(w.ready("group"));

    b().ui.answer = UiHost::Answer::Yes;
    b().ui.clear();
    js(group, QStringLiteral("document.getElementById('generate').click(); 0"));
    const QString folder = b().root.path(QStringLiteral("wires"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.host.isGeneratingGroup() && w.ctl.LabelGroupDir() == folder; }, kWaitMs))
        << b().ui.messages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(b().ui.messages().size(), 1); // the question, nothing else
    EXPECT_EQ(w.host.groupProgressBox()->text(), QStringLiteral("正在生成2/  2"));
    EXPECT_FALSE(w.host.groupProgressBox()->isVisible());
    EXPECT_TRUE(w.frame.centralWidget()->isEnabled());
    EXPECT_FALSE(w.dock("property")->isHidden()); // the window has room for both
    EXPECT_FALSE(w.dock("group")->isHidden());

    // The pane lists the two files in order and opens the one clicked.
    ASSERT_TRUE(w.ready("group"));
    ASSERT_TRUE(waitFor(group, QStringLiteral("document.querySelectorAll('#files button').length === 2")));
    EXPECT_TRUE(waitFor(group, QStringLiteral("Array.from(document.querySelectorAll('#files .name')).map(e => e.textContent).join() === 'wires-1,wires-2'")));
    const QString second = folder + QStringLiteral("/wires-2.kql");
    js(group, QStringLiteral("document.querySelectorAll('#files button')[1].click(); 0"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.doc.PathName() == second; }, kWaitMs));
    EXPECT_EQ(w.doc.objectList().size(), 1u);
    EXPECT_TRUE(waitFor(group, QStringLiteral("document.querySelectorAll('#files button')[1]?.getAttribute('aria-selected') === 'true'")));
    EXPECT_EQ(w.pageErrors("group"), QString());

    // An edit that cannot be saved keeps its label open: the folder went
    // away, so the save fails and nothing is opened over the edit.
    w.doc.objectList()[0]->fields().value = QStringLiteral("edited");
    w.doc.SetModified(true);
    ASSERT_TRUE(QDir().rename(folder, b().root.path(QStringLiteral("moved"))));
    js(group, QStringLiteral("document.querySelectorAll('#files button')[0].click(); 0"));
    ASSERT_TRUE(waitFor(group, QStringLiteral("document.getElementById('message').className === 'error'")));
    EXPECT_EQ(w.doc.PathName(), second);
    EXPECT_TRUE(w.doc.IsModified());
    EXPECT_EQ(w.doc.objectList()[0]->fields().value, QStringLiteral("edited"));
    w.doc.SetModified(false);
    EXPECT_TRUE(w.errors.isEmpty()) << w.errors.join(QLatin1Char('\n')).toStdString();
}

// "Save as template" is reached from the File menu and by pages; the label
// lands among the user's own templates.
TEST_F(PaneTest, SaveAsTemplateIsInTheFileMenuAndThePageMembers)
{
    Window w;
    auto* text = new CDrawRect({1000, 1000, 20000, 4000}, kKindText);
    text->fields().value = QStringLiteral("flag");
    w.doc.AddObject(text);
    QAction* action = nullptr;
    for (QAction* top : w.frame.menuBar()->actions())
        for (QAction* a : top->menu()->actions())
            if (a->text() == QStringLiteral("另存为模板(&T)..."))
                action = a;
    ASSERT_TRUE(action);
    b().ui.clear();
    b().ui.answerInputs({QStringLiteral("From menu"), QStringLiteral("From page")});
    action->trigger();
    const QString own = TemplateFolders::ownTemplatesFolder(w.doc.settings().printerType);
    EXPECT_TRUE(QFile::exists(own + QStringLiteral("From menu.kql"))) << b().ui.messages().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(w.ctl.SaveAsTemplate());
    EXPECT_TRUE(QFile::exists(own + QStringLiteral("From page.kql")));
}

TEST_F(PaneTest, TheAboutBoxShowsTheVersionAndTheLibrariesLicences)
{
    CTessarynDoc doc;
    CMainFrame frame(doc);
    QString shown;
    QTimer::singleShot(0, [&] {
        (void)QTest::qWaitFor([] { return qobject_cast<AboutBox*>(QApplication::activeModalWidget()) != nullptr; }, kWaitMs);
        if (auto* box = qobject_cast<AboutBox*>(QApplication::activeModalWidget())) {
            shown = box->findChild<QTextBrowser*>(QStringLiteral("libraries"))->toPlainText();
            box->reject();
        }
    });
    frame.showAbout();
    EXPECT_TRUE(shown.contains(QStringLiteral("SQLite")));
    EXPECT_TRUE(shown.contains(QStringLiteral("JsonCpp")));
    EXPECT_TRUE(shown.contains(QStringLiteral("LGPL-3.0")));
    EXPECT_FALSE(AboutBox::version().isEmpty());
    EXPECT_EQ(AboutBox::picture(2.0).size(), QSize(1050, 594));
    // Nothing shows at start-up without a screen, so tests never wait on it.
    StartupPicture picture;
    EXPECT_FALSE(picture.isShown());
}

} // namespace

// A new label's size shows in the property pane at once, not the size of
// the label before it.
TEST_F(PaneTest, ANewLabelsSizeReachesThePropertyPane)
{
    Window w;
    // Dialogs and page calls go to this window's pages.
    b().ui.showPagesIn(w.pages);
    ASSERT_TRUE(w.ready("property"));
    for (const int widthMm : {50, 75, 30}) {
        LabelSettings label;
        label.dpi = 8;
        label.width = widthMm * 8 * 100;
        label.height = 12 * 8 * 100;
        label.autoWidth = false;
        w.doc.NewLabel(label);
        EXPECT_TRUE(waitFor(w.page("property"),
                            QStringLiteral("document.getElementById('labelWidth').value === '%1'").arg(widthMm)))
            << js(w.page("property"), QStringLiteral("document.getElementById('labelWidth').value")).toString().toStdString();
    }
}

// The toolbar's preview and page setup buttons open their pages once the
// button's call has returned, so the pages load and answer. (Print itself
// looks for the printer first; printing from the window is tested against
// the simulated printer.)
TEST_F(PaneTest, TheToolbarsPrintButtonsOpenTheirPages)
{
    Window w;
    // Dialogs and page calls go to this window's pages.
    b().ui.showPagesIn(w.pages);
    ASSERT_TRUE(w.ready("toolbar"));
    const struct {
        int line;
        const char* button;
        const char* page;
    } rows[] = {
        {__LINE__, "printPreview", "printset.htm"},
        {__LINE__, "pageSetup", "size.htm"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.line);
        QStringList errors;
        {
            const DialogDriver driver(QString::fromLatin1(row.page),
                                      QStringLiteral("document.getElementById('ButtonCancel').click();"), errors);
            js(w.page("toolbar"), QStringLiteral("document.getElementById('%1').click(); 0").arg(QLatin1String(row.button)));
            EXPECT_TRUE(QTest::qWaitFor([&] { return driver.ran() && !QApplication::activeModalWidget(); }, kWaitMs));
        }
        EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
        EXPECT_FALSE(w.host.isPrinting());
    }
}
