// The window as a newcomer meets it on a laptop's 1366 x 860 screen: the
// label fitted to the canvas, the title, selecting everything.
#include "app/support/WindowFixture.h"
#include "support/PageScript.h"

#include "objects/CDrawRect.h"
#include "objects/KindCode.h"
#include "print/system/SystemPrinterOutput.h"
#include "app/ManualWindow.h"
#include "automation/CActionView.h"
#include "platform/Settings.h"

#include <QApplication>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <QAction>
#include <QKeyEvent>
#include <QtTest/QtTest>
#include <gtest/gtest.h>

using namespace tessaryn;

namespace {

// The fixture loads the new-label, toolbar and pane pages that these tests drive, on top of the
// shared window fixture.
class NewcomerWindowTest : public test::WindowFixture {
protected:
    NewcomerWindowTest()
        : WindowFixture({.pages = {"new.htm", "toolbar.htm", "js/toolbar.js", "css/pane.css"}})
    {
    }
    // The window gets a laptop size and must be exposed before any test runs, so that zoom fitting
    // works from the real widget size.
    void SetUp() override
    {
        WindowFixture::SetUp();
        frame.resize(1366, 860);
        frame.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    }
    CTessarynView& view() { return *frame.view(); }
    // The label passes only if neither scroll bar shows and its bottom-right corner, mapped from
    // label units to client pixels, lies inside the view, with the ruler strip's width still free
    // on the right.
    bool labelFits()
    {
        const ViewGeometry& g = view().geometry();
        const QPoint br = g.logicalToClient({g.labelRect().right, g.labelRect().bottom});
        return !g.scrollBars().horizontalShown && !g.scrollBars().verticalShown
               && br.x() + ViewGeometry::kRulerStripPixels < view().width() && br.y() < view().height();
    }
};

} // namespace

TEST_F(NewcomerWindowTest, NewAndOpenedLabelsFitTheCanvasAndHandZoomStaysUntilTheNext)
{
    LabelSettings strip = doc.labelSettings();
    // Label units are 1/100 dot. For example, 32000 / 100 = 320 dots, and 320 / 8 dots per mm = 40
    // mm.
    strip.width = 32000; // 40 x 12 mm at 8 dots/mm
    strip.height = 9600;
    doc.NewLabel(strip);
    QCoreApplication::processEvents();
    // A label this small is fitted by zooming in, so the fit lies above 150 but never beyond the
    // fit ceiling.
    EXPECT_GT(view().zoom(), 150);
    EXPECT_LE(view().zoom(), ViewGeometry::kMaxFitZoom);
    EXPECT_TRUE(labelFits());
    // The fitted zoom is kept so the later fit in a smaller window can be compared with it.
    const int fitted = view().zoom();

    QAction* fit = frame.findChild<QAction*>(QStringLiteral("zoomToFit"));
    ASSERT_NE(fit, nullptr);
    EXPECT_EQ(fit->shortcut(), QKeySequence(QStringLiteral("Ctrl+0")));
    // A zoom set by hand has to survive a window resize: resizing must not refit the label.
    view().setZoomScale(75);
    frame.resize(1280, 720);
    QCoreApplication::processEvents();
    EXPECT_EQ(view().zoom(), 75);
    // Zoom to fit refits the label to the smaller 1280 x 720 window, so the result falls below the
    // first fit.
    fit->trigger();
    EXPECT_LT(view().zoom(), fitted);
    EXPECT_TRUE(labelFits());

    const QString path = m_root.path(QStringLiteral("strip.kql"));
    ASSERT_TRUE(doc.SaveLabelAs(path));
    // Opening a file refits whatever zoom was set before, so the hand-set 100 gives way to a
    // larger fit.
    view().setZoomScale(100);
    ASSERT_TRUE(frame.openLabel(path));
    QCoreApplication::processEvents();
    EXPECT_GT(view().zoom(), 100);
    EXPECT_TRUE(labelFits());
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("Tessaryn \u2014 strip.kql"));
    // A new label drops the file name from the title.
    doc.NewLabel(strip);
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("Tessaryn \u2014 新建标签"));
}

TEST_F(NewcomerWindowTest, GridAndSnappingAreRemembered)
{
    QAction* grid = frame.findChild<QAction*>(QStringLiteral("showGrid"));
    QAction* snap = frame.findChild<QAction*>(QStringLiteral("snapToGrid"));
    ASSERT_NE(grid, nullptr);
    ASSERT_NE(snap, nullptr);
    // The grid is expected to be off when the test starts.
    EXPECT_FALSE(grid->isChecked());
    grid->trigger();
    snap->trigger();
    EXPECT_TRUE(view().showGrid());
    EXPECT_TRUE(view().snapToGrid());
    // A step above 0 is what lets the tools snap, since a grid step of 0 means no snapping.
    EXPECT_GT(view().gridStep(), 0);
    // The next window starts as this one was left.
    CTessarynDoc second;
    // A second window on another document has to read back both choices made in the first.
    CMainFrame again(second);
    EXPECT_TRUE(again.findChild<QAction*>(QStringLiteral("showGrid"))->isChecked());
    EXPECT_TRUE(again.view()->snapToGrid());
}

TEST_F(NewcomerWindowTest, CtrlAAddsEveryObjectKeepingTheFirstSelectedFirst)
{
    std::vector<CDrawObj*> objects;
    for (int i = 0; i < 3; ++i) {
        auto* rect = new CDrawRect({1000 + i * 3000, 1000, 3000 + i * 3000, 3000}, kKindRectangle);
        doc.AddObject(rect);
        objects.push_back(rect);
    }
    // With objects[2] selected first, Ctrl+A keeps it first and adds the rest in document order,
    // giving 2, 0, 1.
    view().selectOnly(objects[2]);
    view().setFocus();
    QTest::keyClick(&view(), Qt::Key_A, Qt::ControlModifier);
    const std::vector<CDrawObj*> expected{objects[2], objects[0], objects[1]};
    EXPECT_EQ(view().selection(), expected);
    // The menu entry does the same.
    view().selectOnly(objects[1]);
    // Every action bound to Ctrl+A is triggered, so with objects[1] selected first the order
    // becomes 1, 0, 2.
    for (QAction* a : frame.findChildren<QAction*>()) {
        if (a->shortcut() == QKeySequence(QStringLiteral("Ctrl+A")))
            a->trigger();
    }
    const std::vector<CDrawObj*> fromMenu{objects[1], objects[0], objects[2]};
    EXPECT_EQ(view().selection(), fromMenu);
}

namespace {

// A configuration that has never held a port.
class FreshPrinterSettingsTest : public test::WindowFixture {
protected:
    // With no port ever remembered, the settings page has nothing to call remembered.
    FreshPrinterSettingsTest()
        : WindowFixture({.portRemembered = false})
    {
    }
};

} // namespace

// Finding the printer automatically is chosen, and not called remembered:
// nothing was.
TEST_F(FreshPrinterSettingsTest, FindingAutomaticallyIsChosenButNotRemembered)
{
    QAction* settings = menuAction(QStringLiteral("打印机设置..."));
    ASSERT_NE(settings, nullptr);
    bool closed = false;
    bool looked = false;
    drive([&] { settings->trigger(); closed = true; }, [&] { return closed; },
          [&](const QString& page, QWebEnginePage* p) {
              // Only the first showing of the settings page is handled.
              if (page != QStringLiteral("printerSettings.htm") || looked)
                  return;
              // If automatic finding is never checked, looked stays false and the final
              // expectation fails.
              if (!test::waitFor(p, QStringLiteral("document.getElementById('portAuto').checked")))
                  return;
              looked = true;
              // An empty string means the automatic row carries no note.
              EXPECT_EQ(test::js(p, QStringLiteral("document.querySelector('#autoRow .note') ? "
                                                   "document.querySelector('#autoRow .note').textContent : ''"))
                            .toString(),
                        QString());
              test::js(p, QStringLiteral("document.getElementById('ButtonCancel').click(); 0"));
          });
    EXPECT_TRUE(looked);
}

// The tube printer's message names the driver file where this installation
// has it, and the manual's section about the queue.
TEST_F(NewcomerWindowTest, TheMissingPrinterMessageNamesTheInstalledDriver)
{
    // An empty driver file under the temporary root is enough for it to count as installed. Paths
    // are compared in canonical form, so links in the temporary path do not matter.
    const QString ppd = m_root.path(QStringLiteral("share/cups/model/tessaryn/tessaryn.ppd"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(ppd).absolutePath()));
    QFile file(ppd);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_EQ(SystemPrinterOutput::installedPpdPath(), QFileInfo(ppd).canonicalFilePath());
    const QString text = SystemPrinterOutput::missingPrinterText(QStringLiteral("tube"));
    EXPECT_TRUE(text.contains(QStringLiteral("-P ") + QFileInfo(ppd).canonicalFilePath())) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("“The printer as a CUPS queue”"))) << text.toStdString();
    // The section is the manual's own.
    QFile manual(QStringLiteral(TESSARYN_SOURCE_DIR "/doc/manual.html"));
    ASSERT_TRUE(manual.open(QIODevice::ReadOnly));
    EXPECT_TRUE(manual.readAll().contains(">The printer as a CUPS queue</h2>"));
}

// Help > 操作指南 opens the guide in the interface's language, and says so
// when there is none in it.
TEST_F(NewcomerWindowTest, TheManualOpensInTheInterfacesLanguage)
{
    const QString folder = m_root.path(QStringLiteral("doc/"));
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const char* name : {"manual.html", "manual.zh_CN.html"}) {
        QFile file(folder + QString::fromLatin1(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<html><body>guide</body></html>");
    }
    // Each case records its own line, so a failure names the row that produced it.
    struct Case {
        int line;
        const char* language;
        bool chinesePresent;
        const char* opened; // file name, "" for none
    } const cases[] = {
        {__LINE__, "Chinese", true, "manual.zh_CN.html"},
        {__LINE__, "English", true, "manual.html"},
        {__LINE__, "Chinese", false, ""},
    };
    for (const Case& c : cases) {
        // The cases run in order and only the last one deletes the Chinese guide, so the first two
        // rows still see both files.
        if (!c.chinesePresent)
            QFile::remove(folder + QStringLiteral("manual.zh_CN.html"));
        const QString path = ManualWindow::manualPath(QString::fromLatin1(c.language));
        EXPECT_EQ(QFileInfo(path).fileName(), QString::fromLatin1(c.opened)) << "line " << c.line;
    }
    // Without a Chinese guide the English one opens, and the user is told.
    const QString before = CurrentLanguage();
    // The cached language is switched to Chinese only around the call to show and is restored
    // before the messages are checked.
    SetCachedLanguage(QStringLiteral("Chinese"));
    m_ui.clear();
    EXPECT_TRUE(ManualWindow::show(&frame));
    SetCachedLanguage(before);
    EXPECT_EQ(m_ui.messages(), QStringList{QStringLiteral("操作指南没有当前界面语言的版本，将显示英文版。")});
    // The guide window is closed so it does not outlive the test.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowTitle() == QStringLiteral("操作指南"))
            w->close();
}

// The New dialog starts from the last new label's size and printer.
TEST_F(NewcomerWindowTest, TheNewDialogRemembersTheLastSizeAndPrinter)
{
    doc.setDialogsEnabled(true); // File > New asks with its page
    int shown = 0;
    QString second;
    // Each call opens File > New once. The acted flag keeps a reloaded page from being handled
    // twice, and shown counts how many times the dialog appeared.
    const auto newLabel = [&](const std::function<void(QWebEnginePage*)>& onPage) {
        bool closed = false;
        bool acted = false;
        drive([&] { frame.newLabel(); closed = true; }, [&] { return closed; },
              [&](const QString& page, QWebEnginePage* p) {
                  if (page != QStringLiteral("new.htm") || acted)
                      return;
                  acted = true;
                  ++shown;
                  onPage(p);
              });
    };
    // The change event lets the page react to the new printer type before width and height are set
    // and the dialog is confirmed.
    newLabel([](QWebEnginePage* p) {
        test::js(p, QStringLiteral("var t = document.getElementById('printerType'); t.value = 'PL8350';"
                                   "t.dispatchEvent(new Event('change'));"
                                   "document.getElementById('width').value = 40; document.getElementById('height').value = 12;"
                                   "document.getElementById('ButtonOK').click(); 0"));
    });
    // The chosen fields are read back joined by spaces, with " tube" added when the hotThrink box
    // is checked. The expected string therefore requires that box to start checked as well.
    newLabel([&](QWebEnginePage* p) {
        second = test::js(p, QStringLiteral("['width', 'height', 'printerType'].map(i => document.getElementById(i).value)"
                                            ".join(' ') + (document.getElementById('hotThrink').checked ? ' tube' : '')"))
                     .toString();
        test::js(p, QStringLiteral("document.getElementById('ButtonCancel').click(); 0"));
    });
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(second, QStringLiteral("40 12 PL8350 tube"));
}

// The toolbar at a laptop's widths, in design and in preview: every button
// either shows whole in the bar or waits behind "»", none is cut.
TEST_F(NewcomerWindowTest, TheToolbarFitsFromALaptopsWidthUp)
{
    // Panes are created on demand here, and the toolbar page must report ready before it is
    // measured.
    host.createPanes();
    QWebEnginePage* bar = pages.pane(QStringLiteral("toolbar"))->page();
    ASSERT_TRUE(test::waitFor(bar, QStringLiteral("document.documentElement.dataset.ready === '1'")));
    // The controls shown but cut, or a control that is nowhere: "" when all is well.
    const QString cutControls = QStringLiteral(
        "(() => { const w = document.documentElement.clientWidth;"
        "  const shown = [...document.querySelectorAll('#bar button, #bar select, #bar input')]"
        "    .filter(e => e.offsetParent !== null);"
        "  const cut = shown.filter(e => { const r = e.getBoundingClientRect();"
        "    return r.left < 0 || r.right > w + 0.5"
        "      || (e.tagName === 'BUTTON' && e.scrollWidth > e.clientWidth + 1); })"
        "    .map(e => (e.id || e.title || e.textContent) + '@' + Math.round(e.getBoundingClientRect().right) + '/' + w);"
        "  const lost = ['print', 'printPreview', 'pageSetup', 'design', 'preview']"
        "    .filter(id => !document.getElementById(id).closest('#bar, #folded'));"
        "  return cut.concat(lost).join(' '); })()");
    // Two widths in two modes make four layouts. Each is traced so a failure names its layout.
    for (const int width : {1366, 1280}) {
        SCOPED_TRACE(width);
        frame.resize(width, 860);
        for (const bool design : {true, false}) {
            SCOPED_TRACE(design ? "design" : "preview");
            ctl.setDesignMode(design);
            // The page's wait result is ignored: the following expectation reports whatever is
            // still cut or lost after up to 3000 ms.
            test::js(bar, QStringLiteral("window.SwitchToDesignMode(); 0"));
            test::waitFor(bar, cutControls + QStringLiteral(" === ''"), 3000);
            EXPECT_EQ(test::js(bar, cutControls).toString().toStdString(), std::string());
            // Previewing, the tools that only work in design fold first:
            // switching back, the record stepper and printing stay in sight.
            if (!design) {
                // In preview, the design and preview switches, the record stepper, printing and
                // page setup must all sit in the bar itself rather than the folded group.
                EXPECT_EQ(test::js(bar, QStringLiteral("['design', 'preview', 'stepper', 'print', 'pageSetup']"
                                                       ".filter(id => !document.getElementById(id).closest('#bar'))"
                                                       ".join(' ')"))
                              .toString()
                              .toStdString(),
                          std::string());
            }
        }
    }
    // What folded is one click away and shows whole.
    if (test::js(bar, QStringLiteral("!document.getElementById('moreGroup').hidden")).toBool()) {
        // This runs only when something folded: it opens the group, requires every folded button
        // to end within the page width, then closes it again.
        test::js(bar, QStringLiteral("document.getElementById('more').click(); 0"));
        EXPECT_TRUE(test::waitFor(bar, QStringLiteral(
            "!document.getElementById('folded').hidden && [...document.querySelectorAll('#folded button')]"
            ".every(b => b.getBoundingClientRect().right <= document.documentElement.clientWidth + 0.5)")));
        test::js(bar, QStringLiteral("document.getElementById('back').click(); 0"));
    }
}
