// The printer settings page in the real engine, opened from the window's
// Printer menu, against the printer simulator: a typed link is found and
// chosen, and the printer answers there at once. Also what the printer
// members report to the pages while and after the printer works.
#include "support/PageScript.h"
#include "support/ScriptedUiHost.h"
#include "support/TempRoot.h"
#include "support/WindowDialogs.h"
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
#include "print/PrinterConnection.h"
#include "view/CTessarynView.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>

using namespace tessaryn;
using test::js;
using test::waitFor;

namespace {

constexpr int kWaitMs = 30000;

class PrinterSettingsPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_sim.isReady());
        m_ui.showPagesIn(pages);
        doc.setDialogsEnabled(false);
        host.attach(pages);
        frame.setPrintHost(&host);
    }
    // Before the window's print stack reads them.
    bool configure()
    {
        test::copyPages(m_root.path(QStringLiteral("html")),
                        {"js/bridge.js", "js/ui.js", "js/printcheck.js", "css/print.css", "printset.htm",
                         "printprogress.htm", "printerSettings.htm", "js/printerSettings.js"});
        // The port the program starts with is gone.
        WriteConfig(QStringLiteral("serialPort"), m_root.path(QStringLiteral("unplugged")));
        for (const char* pause : {"sleepBeforePrint", "sleepBeforeZZ", "beforeBlankFeed", "beforeFinalCut",
                                  "afterFinalCut", "afterFeed", "afterFeedReply", "feedCommandPause"})
            WriteConfig(QString::fromLatin1(pause), QStringLiteral("0"));
        WriteConfig(QStringLiteral("feedWait"), QStringLiteral("500"));
        return true;
    }
    void TearDown() override
    {
        m_ui.stopShowingPages();
        frame.setPrintHost(nullptr);
    }

    void drive(const std::function<void()>& call, const std::function<bool()>& done,
               const std::function<void(const QString&, QWebEnginePage*)>& act)
    {
        test::driveDialogs(call, done, act, kWaitMs);
    }
    QAction* menuAction(const QString& text) { return test::menuAction(frame, text); }

    test::TempRoot m_root;
    test::ScriptedUiHost m_ui;
    SimulatorProcess m_sim{{QStringLiteral("--model"), QStringLiteral("SIM-8"), QStringLiteral("--delay"),
                            QStringLiteral("30")}};
    bool m_configured = configure();
    CTessarynDoc doc;
    CMainFrame frame{doc};
    AppControlHost host{doc, frame};
    ViewDesignerCommands designer{doc, frame.view()};
    ICTessarynCtrl ctl{doc, designer, host};
    HtmlHost pages{ctl, doc};
};

} // namespace

// Printer > 打印机设置...: the simulator's link typed by hand, "查找打印机"
// names the printer that answers there, and OK makes it the printer's port
// at once and for the next start; the feed then reaches it, and reports the
// printer's answer.
TEST_F(PrinterSettingsPageTest, TypedLinkIsFoundChosenAndUsedAtOnce)
{
    QAction* settings = menuAction(QStringLiteral("打印机设置..."));
    ASSERT_NE(settings, nullptr);
    const QString link = m_sim.linkPath();
    bool closed = false;
    QString found;
    drive([&] { settings->trigger(); closed = true; }, [&] { return closed; },
          [&](const QString& page, QWebEnginePage* p) {
              if (page != QStringLiteral("printerSettings.htm") || !found.isEmpty())
                  return;
              // The remembered port, which is gone, stands in the typed path.
              EXPECT_TRUE(js(p, QStringLiteral("document.getElementById('portManual').checked")).toBool());
              EXPECT_TRUE(js(p, QStringLiteral("document.getElementById('manualPath').value")).toString()
                              .endsWith(QStringLiteral("/unplugged")));
              EXPECT_EQ(js(p, QStringLiteral("document.querySelector('#manualRow .note').textContent")).toString(),
                        QStringLiteral("(已记住)"));
              js(p, QStringLiteral("const f = document.getElementById('manualPath'); f.value = '%1';"
                                   "f.dispatchEvent(new Event('input'));"
                                   "document.getElementById('findPrinter').click(); 0")
                        .arg(link));
              EXPECT_TRUE(waitFor(p, QStringLiteral("document.body.dataset.found === '1'")));
              found = js(p, QStringLiteral("document.getElementById('findResult').textContent")).toString();
              EXPECT_EQ(js(p, QStringLiteral("document.querySelector('#manualRow .state').textContent")).toString(),
                        QStringLiteral("找到打印机 SIM-8"));
              js(p, QStringLiteral("document.getElementById('ButtonOK').click(); 0"));
          });
    EXPECT_EQ(found, QStringLiteral("找到打印机 SIM-8 · ") + link);
    EXPECT_EQ(ReadConfig(QStringLiteral("serialPort")), link);
    EXPECT_EQ(host.printerConnection()->rememberedPort(), link);

    // No restart: the printer menu reaches the simulator now.
    EXPECT_TRUE(ctl.FeedPaper()) << m_ui.messages().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(m_sim.commands().contains(QStringLiteral("ZZ"))) << m_sim.commands().join('|').toStdString();
    ASSERT_TRUE(m_sim.control(QStringLiteral("mute-feed")));
    EXPECT_FALSE(ctl.FeedPaper());
}

// A path that cannot be a port is refused on the page and nothing changes.
TEST_F(PrinterSettingsPageTest, PathThatIsNoPortIsRefused)
{
    const QString before = ReadConfig(QStringLiteral("serialPort"));
    QString error;
    drive([&] {
              UiHost::current().htmlDialog(QStringLiteral("printerSettings.htm"), QString(), QStringLiteral("t"), 560,
                                           480);
          },
          [&] { return !error.isEmpty(); },
          [&](const QString&, QWebEnginePage* p) {
              if (!error.isEmpty())
                  return;
              js(p, QStringLiteral("const f = document.getElementById('manualPath'); f.value = 'ttyUSB0';"
                                   "f.dispatchEvent(new Event('input'));"
                                   "document.getElementById('ButtonOK').click(); 0"));
              EXPECT_TRUE(waitFor(p, QStringLiteral("document.getElementById('message').className === 'error'")));
              error = js(p, QStringLiteral("document.getElementById('message').textContent")).toString();
              js(p, QStringLiteral("document.getElementById('ButtonCancel').click(); 0"));
          });
    EXPECT_EQ(error, QStringLiteral("请输入串口的完整路径，例如 /dev/ttyUSB0"));
    EXPECT_EQ(ReadConfig(QStringLiteral("serialPort")), before);
}

// While a job holds the printer the pages read the cassette it reported,
// not 0.
TEST_F(PrinterSettingsPageTest, CassetteWidthWhileAJobPrints)
{
    ASSERT_TRUE(ctl.ChooseSerialPort(m_sim.linkPath()).value(QStringLiteral("ok")).toBool());
    const QString label = m_root.path(QStringLiteral("cable-marking.kql"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TESSARYN_SOURCE_DIR "/samples/cable-marking.kql"), label));
    QFile::setPermissions(label, QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_TRUE(frame.openLabel(label));
    const int idle = ctl.PaperBoxHeight(true);
    ASSERT_GT(idle, 0);

    QList<int> during;
    QTimer sample;
    sample.setInterval(15);
    QObject::connect(&sample, &QTimer::timeout, [&] {
        if (host.isPrinting())
            during << ctl.PaperBoxHeight(false);
    });
    sample.start();
    bool shown = false;
    drive([&] { ctl.Print(); }, [&] { return shown && !host.isPrinting() && host.job().workersRunning() == 0; },
          [&](const QString& page, QWebEnginePage* p) {
              if (page == QStringLiteral("printset.htm") && !shown) {
                  shown = true;
                  js(p, QStringLiteral("document.getElementById('copycount').value = 1;"
                                       "document.getElementById('PrintDesignMode').checked = false;"
                                       "document.getElementById('ButtonOK').click(); 0"));
              }
          });
    sample.stop();
    EXPECT_EQ(host.job().lastResult(), SendWorker::Result::Done) << m_ui.messages().join('|').toStdString();
    ASSERT_FALSE(during.isEmpty());
    EXPECT_EQ(during, QList<int>(during.size(), idle));
}
