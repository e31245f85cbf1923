// The printer settings page in the real engine, opened from the window's
// Printer menu, against the printer simulator: a typed link is found and
// chosen, and the printer answers there at once. Also what the printer
// members report to the pages while and after the printer works.
#include "app/support/WindowFixture.h"
#include "support/PageScript.h"

#include "platform/Settings.h"
#include "print/PrinterConnection.h"

#include <QAction>
#include <QTimer>
#include <gtest/gtest.h>

using namespace tessaryn;
using test::js;
using test::waitFor;

namespace {

class PrinterSettingsPageTest : public test::WindowFixture {
protected:
    PrinterSettingsPageTest()
        : WindowFixture({.simulator = {QStringLiteral("--model"), QStringLiteral("SIM-8"), QStringLiteral("--delay"),
                                       QStringLiteral("30")},
                         .configure = [](const test::TempRoot& root) {
                             // The port the program starts with is gone.
                             WriteConfig(QStringLiteral("serialPort"), root.path(QStringLiteral("unplugged")));
                             WriteConfig(QStringLiteral("feedCommandPause"), QStringLiteral("0"));
                             WriteConfig(QStringLiteral("feedWait"), QStringLiteral("500"));
                         }})
    {
    }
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
    EXPECT_TRUE(ctl.FeedPaper()) << told();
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
    ASSERT_TRUE(frame.openLabel(copySample()));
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
    drive([&] { ctl.Print(); }, [&] { return shown && jobEnded(); },
          [&](const QString& page, QWebEnginePage* p) {
              if (page == QStringLiteral("printset.htm") && !shown) {
                  shown = true;
                  js(p, QStringLiteral("document.getElementById('copycount').value = 1;"
                                       "document.getElementById('PrintDesignMode').checked = false;"
                                       "document.getElementById('ButtonOK').click(); 0"));
              }
          });
    sample.stop();
    EXPECT_EQ(host.job().lastResult(), SendWorker::Result::Done) << told();
    ASSERT_FALSE(during.isEmpty());
    EXPECT_EQ(during, QList<int>(during.size(), idle));
}
