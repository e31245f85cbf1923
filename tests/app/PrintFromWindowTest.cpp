#include "app/support/WindowFixture.h"
#include "print/PrivateCups.h"
#include "support/PageScript.h"
#include "support/ReadSymbol.h"

#include "print/PrinterProtocol.h"
#include "print/system/CupsLibrary.h"
#include "print/system/SystemPrinterOutput.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace tessaryn;
using test::js;

namespace {

// The QR code of a printed piece.
QString readQr(const QString& png)
{
    return test::readPrinted(png, ZXing::BarcodeFormat::QRCode);
}

class PrintFromWindowTest : public test::WindowFixture {
protected:
    PrintFromWindowTest()
        : WindowFixture({.pages = {"check.htm", "printMoreSet.htm", "printpreview.htm"},
                         .simulator = {QStringLiteral("--delay"), QStringLiteral("40")}})
    {
    }
    void SetUp() override
    {
        WindowFixture::SetUp();
        m_label = copySample();
        ASSERT_FALSE(m_label.isEmpty());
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

    QString m_label;
};

} // namespace

// Ctrl+P in the window: the settings page's answer starts the job, the
// progress page follows it to the end, and every selected record comes out
// of the printer as its own label.
TEST_F(PrintFromWindowTest, SettingsPageToJobToProgressToPrintedLabels)
{
    ASSERT_TRUE(frame.openLabel(m_label));
    QStringList seen; // what the progress page showed
    bool settingsShown = false;
    drive([&] { ctl.Print(); },
          [&] { return settingsShown && jobEnded(); },
          [&](const QString& page, QWebEnginePage* p) {
              if (page == QStringLiteral("printset.htm") && !settingsShown) {
                  settingsShown = true;
                  // A label with records prints them unless told otherwise.
                  EXPECT_FALSE(js(p, QStringLiteral("document.getElementById('PrintDesignMode').checked")).toBool());
                  chooseSettings(p);
              } else if (page == QStringLiteral("printprogress.htm")) {
                  // Nothing comes back from a page that closed meanwhile.
                  const QVariant shown = js(p, QStringLiteral("document.getElementById('page').textContent"));
                  if (shown.isValid())
                      seen << shown.toString();
              }
          });
    EXPECT_TRUE(settingsShown);
    EXPECT_EQ(host.job().lastResult(), SendWorker::Result::Done) << told();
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

// Between jobs the window keeps the printer's port (to keep the printer
// awake) until the Printer menu lets it go. Without a printer at hand the
// settings page, with its estimate and check, still comes first, and the
// message that the printer cannot be reached offers the printer settings.
TEST_F(PrintFromWindowTest, ThePortIsLetGoAndTheSettingsPageComesBeforeThePrinter)
{
    ASSERT_TRUE(frame.openLabel(m_label));
    const auto portTaken = [&] {
        const int fd = ::open(QFile::encodeName(m_sim.linkPath()).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (fd < 0)
            return true;
        const bool taken = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
        ::close(fd);
        return taken;
    };
    bool settingsShown = false;
    drive([&] { ctl.Print(); }, [&] { return settingsShown && jobEnded(); },
          [&](const QString& page, QWebEnginePage* p) {
              if (page == QStringLiteral("printset.htm") && !settingsShown) {
                  settingsShown = true;
                  chooseSettings(p);
              }
          });
    ASSERT_EQ(host.job().lastResult(), SendWorker::Result::Done) << told();
    EXPECT_TRUE(portTaken());
    QAction* release = menuAction(QStringLiteral("释放打印机端口"));
    ASSERT_NE(release, nullptr);
    release->trigger();
    EXPECT_FALSE(portTaken());

    host.printerConnection()->setRememberedPort(m_root.path(QStringLiteral("no-printer-here")));
    m_ui.clear();
    m_ui.answer = UiHost::Answer::Yes;
    QStringList pages;
    drive([&] { ctl.Print(); }, [&] { return pages.contains(QStringLiteral("printerSettings.htm")) && jobEnded(); },
          [&](const QString& page, QWebEnginePage* p) {
              if (pages.contains(page))
                  return;
              pages << page;
              if (page == QStringLiteral("printset.htm")) {
                  EXPECT_TRUE(test::waitFor(p, QStringLiteral("document.body.dataset.ready === '1'")));
                  chooseSettings(p);
              } else {
                  js(p, QStringLiteral("document.getElementById('ButtonCancel').click(); 0"));
              }
          });
    EXPECT_EQ(pages, (QStringList{QStringLiteral("printset.htm"), QStringLiteral("printerSettings.htm")}));
    ASSERT_EQ(m_ui.questions().size(), 1) << told();
    EXPECT_TRUE(m_ui.questions().front().contains(QStringLiteral("要打开打印机设置"))) << told();
    m_ui.answer = UiHost::Answer::No;
}

// Too little tape: the job pauses and says so; after a new cassette the
// progress page's button goes on. The new cassette holds one label, so the
// job pauses again; the person cancels while paused and the job ends with
// its message.
TEST_F(PrintFromWindowTest, ShortTapeNewCassetteThenCancelWhilePaused)
{
    ASSERT_TRUE(frame.openLabel(m_label));
    ASSERT_TRUE(m_sim.control(QStringLiteral("tape 40")));
    bool settingsShown = false;
    bool continued = false;
    drive([&] { ctl.Print(); },
          [&] { return settingsShown && jobEnded(); },
          [&](const QString& page, QWebEnginePage* p) {
              if (page == QStringLiteral("printset.htm") && !settingsShown) {
                  settingsShown = true;
                  chooseSettings(p);
              } else if (page == QStringLiteral("printprogress.htm") && host.printState().isPaused) {
                  if (!js(p, QStringLiteral("!document.getElementById('continue').hidden")).toBool())
                      return;
                  if (!continued) {
                      continued = true;
                      // A cassette with tape for one more 40 mm label.
                      ASSERT_TRUE(m_sim.control(QStringLiteral("tape 400")));
                      js(p, QStringLiteral("document.getElementById('continue').click(); 0"));
                  } else if (!host.printState().cancelRequested) {
                      js(p, QStringLiteral("document.getElementById('cancel').click(); 0"));
                  }
              }
          });
    EXPECT_TRUE(continued);
    EXPECT_TRUE(m_ui.messages().contains(QString::fromUtf8(printmsg::kTapeTooShort)))
        << told();
    EXPECT_EQ(host.job().lastResult(), SendWorker::Result::Cancelled)
        << told();
    EXPECT_TRUE(m_ui.messages().contains(QString::fromUtf8(printmsg::kCancelled)));
    EXPECT_FALSE(host.printState().isPaused);
    // The label the new cassette had room for, and no other.
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_sim.pieces().size() >= 1; }, kWaitMs));
    EXPECT_EQ(m_sim.pieces().size(), 1);
}

// Batch printing stops at a file that fails: the first prints, the second
// is not a label, and the third is never opened.
TEST_F(PrintFromWindowTest, BatchStopsAtAFailingFile)
{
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
    drive([&] { ctl.printMore(config); },
          [&] { return jobEnded(); },
          [&](const QString& page, QWebEnginePage* p) {
              if (page == QStringLiteral("printMoreSet.htm") && !chosen) {
                  chosen = true;
                  js(p, QStringLiteral("document.getElementById('AutoCut').checked = true;"
                                       "document.getElementById('ButtonOK').click(); 0"));
              }
          });
    EXPECT_TRUE(chosen);
    EXPECT_EQ(host.job().lastResult(), SendWorker::Result::Done);
    EXPECT_EQ(host.printState().currentLabelIndex, 2);
    EXPECT_NE(QFileInfo(doc.PathName()).fileName(), QStringLiteral("third.kql"));
    // Every serial label of the first file, each cut off; the last one is
    // fed out although its job was not the batch's last.
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_sim.pieces().size() == 4; }, kWaitMs)) << m_sim.commands().join(QLatin1Char('|')).toStdString();
}

// A label whose printer is a system printer prints from the window through
// CUPS: one document per print; a queue that is gone says so and the next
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
    // The CUPS library keeps the server it first asked on each thread: a
    // test before this one may have listed the printers already.
    CupsLibrary::get()->cupsSetServer(cups.socketPath().toUtf8().constData());

    ASSERT_TRUE(frame.openLabel(m_label));
    const auto printTo = [&](const QString& printer) {
        ctl.set_printerType(printer);
        bool shown = false;
        drive([&] { ctl.Print(); }, [&] { return shown && !host.isPrinting(); },
              [&](const QString& page, QWebEnginePage* p) {
                  if (page == QStringLiteral("printset.htm") && !shown) {
                      shown = true;
                      chooseSettings(p);
                  }
              });
  };
  printTo(QStringLiteral("tessaryn-window"));
  EXPECT_TRUE(QTest::qWaitFor([&] { return listener.documents().size() == 1; }, kWaitMs));
  for (const QByteArray& document : listener.documents())
      EXPECT_TRUE(document.startsWith("%PDF")) << document.left(16).toStdString();

  // A queue that is gone: the message names it, the printer choice offers
  // the queues there are, and the job prints on the one chosen there.
  m_ui.clear();
  ctl.set_printerType(QStringLiteral("tessaryn-gone"));
  bool chosen = false;
  bool shown = false;
  drive([&] { ctl.Print(); }, [&] { return shown && !host.isPrinting(); },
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
        << told();
    EXPECT_TRUE(QTest::qWaitFor([&] { return listener.documents().size() == 2; }, kWaitMs));
    EXPECT_EQ(ctl.get_printerType().toString(), QStringLiteral("tessaryn-gone"));

    printTo(QStringLiteral("tessaryn-window"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return listener.documents().size() == 3; }, kWaitMs));
    EXPECT_TRUE(frame.isEnabled());

    if (previousServer.isEmpty())
        qunsetenv("CUPS_SERVER");
    else
        qputenv("CUPS_SERVER", previousServer);
    CupsLibrary::get()->cupsSetServer(nullptr);
}

// Cancelling the settings page starts nothing and says nothing; data mode on
// a label without records says so; preview shows the labels; after all of
// it the next job prints.
TEST_F(PrintFromWindowTest, CancelNoRecordsAndPreviewLeaveTheWindowReadyToPrint)
{
    doc.NewLabel();
    ctl.set_height(12 * 8); // the cassette's width
    m_ui.clear();
    const auto print = [&](const QString& script) {
        bool shown = false;
        drive([&] { ctl.Print(); }, [&] { return shown && jobEnded(); },
              [&](const QString& page, QWebEnginePage* p) {
                  if (page == QStringLiteral("printset.htm") && !shown) {
                      shown = true;
                      js(p, script);
                  }
              });
  };
  print(QStringLiteral("document.getElementById('ButtonCancel').click(); 0"));
  EXPECT_TRUE(m_ui.messages().isEmpty()) << told();
  // The cassette was asked about before the page; nothing was printed.
  EXPECT_FALSE(m_sim.commands().join(QLatin1Char('|')).contains(QStringLiteral("SG")))
      << m_sim.commands().join(QLatin1Char('|')).toStdString();

  print(QStringLiteral("document.getElementById('PrintDesignMode').checked = false;"
                       "document.getElementById('ButtonOK').click(); 0"));
  EXPECT_TRUE(m_ui.messages().contains(QStringLiteral("没有数据"))) << told();
  EXPECT_EQ(m_sim.pieces().size(), 0);

  // Preview: the settings page for it, then the labels it drew.
  QStringList previewPages;
  int images = -1;
  drive([&] { ctl.PrintPreview(); }, [&] { return images >= 0; },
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
    EXPECT_EQ(host.job().lastResult(), SendWorker::Result::Done) << told();
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_sim.pieces().size() == 1; }, kWaitMs));
}

// The printer menu: cut and feed reach the printer, and the label-group
// folder prints file after file after its settings page.
TEST_F(PrintFromWindowTest, PrinterMenuCutsFeedsAndPrintsTheLabelGroup)
{
    ASSERT_TRUE(frame.openLabel(m_label));
    const auto action = [&](const QString& text) { return menuAction(text); };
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
    host.setLabelGroupDir(group);
    const int before = int(m_sim.pieces().size());
    bool chosen = false;
    drive([&] { action(QStringLiteral("批量打印标签组..."))->trigger(); },
          [&] { return chosen && jobEnded(); },
          [&](const QString& page, QWebEnginePage* p) {
              if (page == QStringLiteral("printMoreSet.htm") && !chosen) {
                  chosen = true;
                  js(p, QStringLiteral("document.getElementById('AutoCut').checked = true;"
                                       "document.getElementById('ButtonOK').click(); 0"));
              }
          });
    EXPECT_EQ(host.job().lastResult(), SendWorker::Result::Done) << told();
    EXPECT_EQ(host.printState().currentLabelIndex, 2);
    EXPECT_EQ(QFileInfo(doc.PathName()).fileName(), QStringLiteral("g2.kql"));
    // Four serial labels of each file, every one cut off.
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_sim.pieces().size() >= before + 8; }, kWaitMs));
    EXPECT_EQ(m_sim.pieces().size(), before + 8);
}

// File > Check Labels: the sample's findings are listed with pictures of
// their labels, the label stays as it was, and the page goes on to print.
TEST_F(PrintFromWindowTest, CheckCommandListsFindingsThenPrints)
{
    ASSERT_TRUE(frame.openLabel(m_label));
    QAction* check = menuAction(QStringLiteral("检查标签..."));
    ASSERT_NE(check, nullptr);

    int findings = 0;
    bool thumbnails = false;
    bool printed = false;
    drive([&] { check->trigger(); },
          [&] { return printed && jobEnded(); },
          [&](const QString& page, QWebEnginePage* p) {
              if (page == QStringLiteral("check.htm") && findings == 0) {
                  findings = js(p, QStringLiteral("document.querySelectorAll('#findings li').length")).toInt();
                  thumbnails = js(p, QStringLiteral("document.querySelectorAll('#findings img').length > 0")).toBool();
                  EXPECT_TRUE(js(p, QStringLiteral("document.getElementById('checkTitle').textContent"))
                                  .toString()
                                  .startsWith(QStringLiteral("检查发现")));
                  EXPECT_FALSE(doc.IsModified());
                  js(p, QStringLiteral("document.getElementById('ButtonOK').click(); 0"));
              } else if (page == QStringLiteral("printset.htm") && !printed) {
                  printed = true;
                  chooseSettings(p);
              }
          });
    EXPECT_GT(findings, 0);
    EXPECT_TRUE(thumbnails);
    EXPECT_TRUE(printed);
    EXPECT_EQ(host.job().lastResult(), SendWorker::Result::Done) << told();
    EXPECT_EQ(m_sim.pieces().size(), 3);
}

// While a job runs every command that would start one is refused with the
// same words, before any page opens: Check Labels as well as Print and
// Print Preview. Closing the window is refused too, until the job ends.
TEST_F(PrintFromWindowTest, CommandsThatStartAJobAndClosingAreRefusedWhileOneRuns)
{
    ASSERT_TRUE(frame.openLabel(m_label));
    frame.show();
    host.printState().isPrinting = true;
    for (const char* command : {"检查标签...", "打印(&P)...", "打印预览"}) {
        SCOPED_TRACE(command);
        m_ui.clear();
        QAction* action = menuAction(QString::fromUtf8(command));
        ASSERT_NE(action, nullptr);
        action->trigger();
        EXPECT_EQ(m_ui.messages(), QStringList{QString::fromUtf8(printmsg::kBusyStart)});
        EXPECT_EQ(m_ui.dialogs(), QStringList());
    }

    m_ui.clear();
    EXPECT_FALSE(frame.close());
    EXPECT_TRUE(frame.isVisible());
    EXPECT_EQ(m_ui.messages(), QStringList{QStringLiteral("正在打印，禁止退出，除非取消打印。")});

    host.printState().isPrinting = false;
    doc.SetModified(false);
    EXPECT_TRUE(frame.close());
}
