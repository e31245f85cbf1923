#include "support/ScriptedUiHost.h"
#include "print/PrivateCups.h"
#include "print/SimulatorProcess.h"

#include "app/AppControlHost.h"
#include "app/CMainFrame.h"
#include "automation/CActionView.h"
#include "automation/CHtmlDialog.h"
#include "automation/HtmlHost.h"
#include "automation/ICTessarynCtrl.h"
#include "automation/ViewDesignerCommands.h"
#include "document/CTessarynDoc.h"
#include "platform/Settings.h"
#include "print/PrinterProtocol.h"
#include "print/system/SystemPrinterOutput.h"
#include "support/TempRoot.h"
#include "support/WindowDialogs.h"
#include "support/ReadSymbol.h"
#include "view/CTessarynView.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <map>

using namespace tessaryn;

namespace {

constexpr int kWaitMs = 30000;

QVariant js(QWebEnginePage* page, const QString& code)
{
    auto state = std::make_shared<std::pair<bool, QVariant>>();
    page->runJavaScript(code, [state](const QVariant& v) { *state = {true, v}; });
    (void)QTest::qWaitFor([&] { return state->first; }, kWaitMs);
    return state->second;
}

// The QR code of a printed piece.
QString readQr(const QString& png)
{
    return test::readPrinted(png, ZXing::BarcodeFormat::QRCode);
}

// The window as the program builds it: document, main window, its print
// stack, the control object and the page host, printing to a simulated
// printer through the print pages.
struct Window {
    explicit Window(test::ScriptedUiHost& ui)
        : m_ui(ui)
    {
        doc.setDialogsEnabled(false);
        host.attach(pages);
        frame.setPrintHost(&host);
        ui.showPagesIn(pages);
    }
    ~Window()
    {
        m_ui.stopShowingPages();
        frame.setPrintHost(nullptr);
    }

    // Works on each page shown as a dialog while `call` runs and until
    // `done` holds: `act` is called with the page's file name.
    void drive(const std::function<void()>& call, const std::function<bool()>& done,
               const std::function<void(const QString&, QWebEnginePage*)>& act)
    {
        test::driveDialogs(call, done, act, kWaitMs);
    }

    CTessarynDoc doc;
    CMainFrame frame{doc};
    AppControlHost host{doc, frame};
    ViewDesignerCommands designer{doc, frame.view()};
    ICTessarynCtrl ctl{doc, designer, host};
    HtmlHost pages{ctl, doc};

private:
    test::ScriptedUiHost& m_ui;
};

class PrintFromWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString html = m_root.path(QStringLiteral("html"));
        QDir().mkpath(html + QStringLiteral("/js"));
        QDir().mkpath(html + QStringLiteral("/css"));
        for (const char* file : {"js/bridge.js", "js/ui.js", "js/printcheck.js", "css/print.css", "check.htm", "printset.htm", "printprogress.htm", "printMoreSet.htm",
                                 "printpreview.htm", "printerSettings.htm", "js/printerSettings.js"})
            QFile::copy(QStringLiteral(TESSARYN_SOURCE_DIR "/html/") + QLatin1String(file),
                        html + QLatin1Char('/') + QLatin1String(file));
        ASSERT_TRUE(m_sim.isReady());
        WriteConfig(QStringLiteral("serialPort"), m_sim.linkPath());
        for (const char* pause : {"sleepBeforePrint", "sleepBeforeZZ", "beforeBlankFeed", "beforeFinalCut",
                                  "afterFinalCut", "afterFeed", "afterFeedReply"})
            WriteConfig(QString::fromLatin1(pause), QStringLiteral("0"));
        m_label = m_root.path(QStringLiteral("cable-marking.kql"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(TESSARYN_SOURCE_DIR "/samples/cable-marking.kql"), m_label));
        QFile::setPermissions(m_label, QFile::ReadOwner | QFile::WriteOwner);
    }

    // The settings page: one copy each, every label cut off, the selected
    // records.
    static void chooseSettings(QWebEnginePage* page)
    {
        js(page, QStringLiteral("document.getElementById('copycount').value = 1;"
                                "document.getElementById('AutoCut').checked = true;"
                                "document.getElementById('HFlip').checked = false;"
                                "document.getElementById('PrintDesignMode').checked = false;"
                                "document.getElementById('onlySelectedData').checked = true;"
                                "document.getElementById('ButtonOK').click(); 0"));
    }

    test::TempRoot m_root;
    test::ScriptedUiHost m_ui;
    SimulatorProcess m_sim{{QStringLiteral("--delay"), QStringLiteral("40")}};
    QString m_label;
};

} // namespace

// Ctrl+P in the window: the settings page's answer starts the job, the
// progress page follows it to the end, and every selected record comes out
// of the printer as its own label.
TEST_F(PrintFromWindowTest, SettingsPageToJobToProgressToPrintedLabels)
{
    Window w(m_ui);
    ASSERT_TRUE(w.frame.openLabel(m_label));
    QStringList seen; // what the progress page showed
    bool settingsShown = false;
    w.drive([&] { w.ctl.Print(); },
            [&] { return settingsShown && w.host.job().workersRunning() == 0 && !w.host.isPrinting(); },
            [&](const QString& page, QWebEnginePage* p) {
                if (page == QStringLiteral("printset.htm") && !settingsShown) {
                    settingsShown = true;
                    // A label with records prints them unless told otherwise.
                    EXPECT_FALSE(js(p, QStringLiteral("document.getElementById('PrintDesignMode').checked")).toBool());
                    chooseSettings(p);
                } else if (page == QStringLiteral("printprogress.htm")) {
                    seen << js(p, QStringLiteral("document.getElementById('page').textContent")).toString();
                }
            });
    EXPECT_TRUE(settingsShown);
    EXPECT_EQ(w.host.job().lastResult(), SendWorker::Result::Done) << m_ui.messages().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(seen.isEmpty());
    for (const QString& shown : seen)
        EXPECT_TRUE(shown.endsWith(QStringLiteral(" / 3"))) << shown.toStdString();

    const QStringList pieces = m_sim.pieces();
    ASSERT_EQ(pieces.size(), 3);
    if (qEnvironmentVariableIsSet("KEEP_PIECES"))
        for (const QString& piece : pieces)
            QFile::copy(piece, qEnvironmentVariable("KEEP_PIECES") + QLatin1Char('/') + QFileInfo(piece).fileName());
    const QStringList names = {QStringLiteral("PWR-L1-01"), QStringLiteral("PWR-L2-02"), QStringLiteral("NET-CAT6-03")};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(readQr(pieces[i]), names[i]);
}

// Too little tape: the job pauses and says so; after a new cassette the
// progress page's button goes on. The new cassette holds one label, so the
// job pauses again; the person cancels while paused and the job ends with
// its message.
TEST_F(PrintFromWindowTest, ShortTapeNewCassetteThenCancelWhilePaused)
{
    Window w(m_ui);
    ASSERT_TRUE(w.frame.openLabel(m_label));
    ASSERT_TRUE(m_sim.control(QStringLiteral("tape 40")));
    bool settingsShown = false;
    bool continued = false;
    w.drive([&] { w.ctl.Print(); },
            [&] { return settingsShown && w.host.job().workersRunning() == 0 && !w.host.isPrinting(); },
            [&](const QString& page, QWebEnginePage* p) {
                if (page == QStringLiteral("printset.htm") && !settingsShown) {
                    settingsShown = true;
                    chooseSettings(p);
                } else if (page == QStringLiteral("printprogress.htm") && w.host.printState().isPaused) {
                    if (!js(p, QStringLiteral("!document.getElementById('continue').hidden")).toBool())
                        return;
                    if (!continued) {
                        continued = true;
                        // A cassette with tape for one more 40 mm label.
                        ASSERT_TRUE(m_sim.control(QStringLiteral("tape 400")));
                        js(p, QStringLiteral("document.getElementById('continue').click(); 0"));
                    } else if (!w.host.printState().cancelRequested) {
                        js(p, QStringLiteral("document.getElementById('cancel').click(); 0"));
                    }
                }
            });
    EXPECT_TRUE(continued);
    EXPECT_TRUE(m_ui.messages().contains(QString::fromUtf8(printmsg::kTapeTooShort)))
        << m_ui.messages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(w.host.job().lastResult(), SendWorker::Result::Cancelled)
        << m_ui.messages().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(m_ui.messages().contains(QString::fromUtf8(printmsg::kCancelled)));
    EXPECT_FALSE(w.host.printState().isPaused);
    // The label the new cassette had room for, and no other.
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_sim.pieces().size() >= 1; }, kWaitMs));
    EXPECT_EQ(m_sim.pieces().size(), 1);
}

// Batch printing stops at a file that fails: the first prints, the second
// is not a label, and the third is never opened.
TEST_F(PrintFromWindowTest, BatchStopsAtAFailingFile)
{
    Window w(m_ui);
    const QString broken = m_root.path(QStringLiteral("broken.kql"));
    const QString third = m_root.path(QStringLiteral("third.kql"));
    {
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a label at all");
    }
    ASSERT_TRUE(QFile::copy(m_label, third));
    const QString config = QStringLiteral("[{\"name\":\"%1\",\"copy\":1},{\"name\":\"%2\",\"copy\":1},"
                                          "{\"name\":\"%3\",\"copy\":1}]")
                               .arg(m_label, broken, third);
    bool chosen = false;
    w.drive([&] { w.ctl.printMore(config); },
            [&] { return w.host.job().workersRunning() == 0 && !w.host.isPrinting(); },
            [&](const QString& page, QWebEnginePage* p) {
                if (page == QStringLiteral("printMoreSet.htm") && !chosen) {
                    chosen = true;
                    js(p, QStringLiteral("document.getElementById('AutoCut').checked = true;"
                                         "document.getElementById('ButtonOK').click(); 0"));
                }
            });
    EXPECT_TRUE(chosen);
    EXPECT_EQ(w.host.job().lastResult(), SendWorker::Result::Done);
    EXPECT_EQ(w.host.printState().currentLabelIndex, 2);
    EXPECT_NE(QFileInfo(w.doc.PathName()).fileName(), QStringLiteral("third.kql"));
    // Every serial label of the first file, each cut off; the last one is
    // fed out although its job was not the batch's last.
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_sim.pieces().size() == 4; }, kWaitMs)) << m_sim.commands().join(QLatin1Char('|')).toStdString();
}

// A label whose printer is a system printer prints from the window through
// CUPS: one document per record; a queue that is gone says so and the next
// job prints again.
TEST_F(PrintFromWindowTest, SystemPrinterQueueFromTheWindow)
{
    test::CupsServer cups;
    if (const QString why = cups.start(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    test::DocumentListener listener;
    ASSERT_GT(listener.port(), 0);
    ASSERT_TRUE(cups.addQueue(QStringLiteral("tessaryn-window"), listener.port()));
    const QByteArray previousServer = qgetenv("CUPS_SERVER");
    qputenv("CUPS_SERVER", cups.socketPath().toUtf8());

    Window w(m_ui);
    ASSERT_TRUE(w.frame.openLabel(m_label));
    const auto printTo = [&](const QString& printer) {
        w.ctl.set_printerType(printer);
        bool shown = false;
        w.drive([&] { w.ctl.Print(); }, [&] { return shown && !w.host.isPrinting(); },
                [&](const QString& page, QWebEnginePage* p) {
                    if (page == QStringLiteral("printset.htm") && !shown) {
                        shown = true;
                        chooseSettings(p);
                    }
                });
    };
    printTo(QStringLiteral("tessaryn-window"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return listener.documents().size() == 3; }, kWaitMs));
    for (const QByteArray& document : listener.documents())
        EXPECT_TRUE(document.startsWith("%PDF")) << document.left(16).toStdString();

    // A queue that is gone: the message names it, the printer choice offers
    // the queues there are, and the job prints on the one chosen there.
    m_ui.clear();
    w.ctl.set_printerType(QStringLiteral("tessaryn-gone"));
    bool chosen = false;
    bool shown = false;
    w.drive([&] { w.ctl.Print(); }, [&] { return shown && !w.host.isPrinting(); },
            [&](const QString& page, QWebEnginePage* p) {
                if (page == QStringLiteral("printerSettings.htm") && !chosen) {
                    chosen = true;
                    EXPECT_TRUE(js(p, QStringLiteral("document.getElementById('serialSection').hidden")).toBool());
                    EXPECT_EQ(js(p, QStringLiteral("[...document.getElementById('systemPrinter').options].map(o => o.value).join()"))
                                  .toString(),
                              QStringLiteral("tessaryn-window"));
                    js(p, QStringLiteral("document.getElementById('systemPrinter').value = 'tessaryn-window';"
                                         "document.getElementById('ButtonOK').click(); 0"));
                } else if (page == QStringLiteral("printset.htm") && !shown) {
                    shown = true;
                    chooseSettings(p);
                }
            });
    EXPECT_TRUE(chosen);
    EXPECT_TRUE(m_ui.messages().contains(SystemPrinterOutput::missingPrinterText(QStringLiteral("tessaryn-gone"))))
        << m_ui.messages().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return listener.documents().size() == 6; }, kWaitMs));
    EXPECT_EQ(w.ctl.get_printerType().toString(), QStringLiteral("tessaryn-gone"));

    printTo(QStringLiteral("tessaryn-window"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return listener.documents().size() == 9; }, kWaitMs));
    EXPECT_TRUE(w.frame.isEnabled());

    if (previousServer.isEmpty())
        qunsetenv("CUPS_SERVER");
    else
        qputenv("CUPS_SERVER", previousServer);
}

// Cancelling the settings page starts nothing and says nothing; data mode on
// a label without records says so; preview shows the labels; after all of
// it the next job prints.
TEST_F(PrintFromWindowTest, CancelNoRecordsAndPreviewLeaveTheWindowReadyToPrint)
{
    Window w(m_ui);
    w.doc.NewLabel();
    w.ctl.set_height(12 * 8); // the cassette's width
    m_ui.clear();
    const auto print = [&](const QString& script) {
        bool shown = false;
        w.drive([&] { w.ctl.Print(); }, [&] { return shown && !w.host.isPrinting() && w.host.job().workersRunning() == 0; },
                [&](const QString& page, QWebEnginePage* p) {
                    if (page == QStringLiteral("printset.htm") && !shown) {
                        shown = true;
                        js(p, script);
                    }
                });
    };
    print(QStringLiteral("document.getElementById('ButtonCancel').click(); 0"));
    EXPECT_TRUE(m_ui.messages().isEmpty()) << m_ui.messages().join(QLatin1Char('|')).toStdString();
    // The cassette was asked about before the page; nothing was printed.
    EXPECT_FALSE(m_sim.commands().join(QLatin1Char('|')).contains(QStringLiteral("SG")))
        << m_sim.commands().join(QLatin1Char('|')).toStdString();

    print(QStringLiteral("document.getElementById('PrintDesignMode').checked = false;"
                         "document.getElementById('ButtonOK').click(); 0"));
    EXPECT_TRUE(m_ui.messages().contains(QStringLiteral("没有数据"))) << m_ui.messages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(m_sim.pieces().size(), 0);

    // Preview: the settings page for it, then the labels it drew.
    QStringList previewPages;
    int images = -1;
    w.drive([&] { w.ctl.PrintPreview(); }, [&] { return images >= 0; },
            [&](const QString& page, QWebEnginePage* p) {
                if (page == QStringLiteral("printset.htm") && previewPages.isEmpty()) {
                    previewPages << page;
                    EXPECT_TRUE(js(p, QStringLiteral("location.search === '?preview=true'")).toBool());
                    js(p, QStringLiteral("document.getElementById('PrintDesignMode').checked = true;"
                                         "document.getElementById('ButtonOK').click(); 0"));
                } else if (page == QStringLiteral("printpreview.htm") && images < 0) {
                    previewPages << page;
                    EXPECT_TRUE(QTest::qWaitFor([&] {
                        return js(p, QStringLiteral("[...document.querySelectorAll('#labels img')].filter(i => i.naturalWidth > 0).length")).toInt() == 1;
                    }, kWaitMs));
                    images = js(p, QStringLiteral("document.querySelectorAll('#labels img').length")).toInt();
                    js(p, QStringLiteral("document.getElementById('ButtonCancel').click(); 0"));
                }
            });
    EXPECT_EQ(previewPages, (QStringList{QStringLiteral("printset.htm"), QStringLiteral("printpreview.htm")}));
    EXPECT_EQ(images, 1);

    m_ui.clear();
    print(QStringLiteral("document.getElementById('PrintDesignMode').checked = true;"
                         "document.getElementById('ButtonOK').click(); 0"));
    EXPECT_EQ(w.host.job().lastResult(), SendWorker::Result::Done) << m_ui.messages().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_sim.pieces().size() == 1; }, kWaitMs));
}

// The printer menu: cut and feed reach the printer, and the label-group
// folder prints file after file after its settings page.
TEST_F(PrintFromWindowTest, PrinterMenuCutsFeedsAndPrintsTheLabelGroup)
{
    Window w(m_ui);
    ASSERT_TRUE(w.frame.openLabel(m_label));
    const auto action = [&](const QString& text) -> QAction* {
        for (QAction* a : w.frame.findChildren<QAction*>())
            if (a->text() == text)
                return a;
        return nullptr;
    };
    for (const char* text : {"打印(&P)...", "打印预览", "打印机及页面设置", "批量打印标签组...", "走纸", "裁剪"})
        ASSERT_NE(action(QString::fromUtf8(text)), nullptr) << text;

    action(QStringLiteral("裁剪"))->trigger();
    EXPECT_TRUE(m_sim.commands().contains(QStringLiteral("XT"))) << m_sim.commands().join('|').toStdString();
    action(QStringLiteral("走纸"))->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_sim.commands().contains(QStringLiteral("ZZ")); }, kWaitMs));

    const QString group = m_root.path(QStringLiteral("group"));
    ASSERT_TRUE(QDir().mkpath(group));
    for (const char* name : {"/g1.kql", "/g2.kql"})
        ASSERT_TRUE(QFile::copy(m_label, group + QLatin1String(name)));
    w.host.setLabelGroupDir(group);
    const int before = int(m_sim.pieces().size());
    bool chosen = false;
    w.drive([&] { action(QStringLiteral("批量打印标签组..."))->trigger(); },
            [&] { return chosen && !w.host.isPrinting() && w.host.job().workersRunning() == 0; },
            [&](const QString& page, QWebEnginePage* p) {
                if (page == QStringLiteral("printMoreSet.htm") && !chosen) {
                    chosen = true;
                    js(p, QStringLiteral("document.getElementById('AutoCut').checked = true;"
                                         "document.getElementById('ButtonOK').click(); 0"));
                }
            });
    EXPECT_EQ(w.host.job().lastResult(), SendWorker::Result::Done) << m_ui.messages().join('|').toStdString();
    EXPECT_EQ(w.host.printState().currentLabelIndex, 2);
    EXPECT_EQ(QFileInfo(w.doc.PathName()).fileName(), QStringLiteral("g2.kql"));
    // Four serial labels of each file, every one cut off.
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_sim.pieces().size() >= before + 8; }, kWaitMs));
    EXPECT_EQ(m_sim.pieces().size(), before + 8);
}

// File > Check Labels: the sample's findings are listed with pictures of
// their labels, the label stays as it was, and the page goes on to print.
TEST_F(PrintFromWindowTest, CheckCommandListsFindingsThenPrints)
{
    Window w(m_ui);
    ASSERT_TRUE(w.frame.openLabel(m_label));
    QAction* check = nullptr;
    for (QAction* a : w.frame.findChildren<QAction*>())
        if (a->text() == QStringLiteral("检查标签..."))
            check = a;
    ASSERT_NE(check, nullptr);

    int findings = 0;
    bool thumbnails = false;
    bool printed = false;
    w.drive([&] { check->trigger(); },
            [&] { return printed && !w.host.isPrinting() && w.host.job().workersRunning() == 0; },
            [&](const QString& page, QWebEnginePage* p) {
                if (page == QStringLiteral("check.htm") && findings == 0) {
                    findings = js(p, QStringLiteral("document.querySelectorAll('#findings li').length")).toInt();
                    thumbnails = js(p, QStringLiteral("document.querySelectorAll('#findings img').length > 0")).toBool();
                    EXPECT_TRUE(js(p, QStringLiteral("document.getElementById('checkTitle').textContent"))
                                    .toString()
                                    .startsWith(QStringLiteral("检查发现")));
                    EXPECT_FALSE(w.doc.IsModified());
                    js(p, QStringLiteral("document.getElementById('ButtonOK').click(); 0"));
                } else if (page == QStringLiteral("printset.htm") && !printed) {
                    printed = true;
                    chooseSettings(p);
                }
            });
    EXPECT_GT(findings, 0);
    EXPECT_TRUE(thumbnails);
    EXPECT_TRUE(printed);
    EXPECT_EQ(w.host.job().lastResult(), SendWorker::Result::Done) << m_ui.messages().join('|').toStdString();
    EXPECT_EQ(m_sim.pieces().size(), 3);
}
