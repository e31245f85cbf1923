/*
 * Builds a private installation for window tests and wires the window objects to the printer
 * simulator for each test. Members are initialised in declaration order, so configure() runs after
 * the simulator starts and before the document and window members read config.ini. configure()
 * copies the print pages and any extra pages, remembers the simulator's link as the serial port,
 * zeroes the printer's pauses and then applies the caller's settings. SetUp requires a ready
 * simulator, shows pages through the scripted host and attaches the page host to the frame.
 * TearDown undoes those steps in reverse order.
 */
#include "app/support/WindowFixture.h"

#include "platform/Settings.h"
#include "support/WindowDialogs.h"
#include "view/CTessarynView.h"

#include <QFile>

namespace tessaryn::test {

// m_sim is declared before m_configured, so configure() can read its link path.
WindowFixture::WindowFixture(WindowSetup setup)
    : m_sim(setup.simulator)
    , m_configured(configure(setup))
{
    doc.setDialogsEnabled(false);
}

bool WindowFixture::configure(const WindowSetup& setup)
{
    const QString html = m_root.path(QStringLiteral("html"));
    copyPages(html, {"js/bridge.js", "js/ui.js", "js/printcheck.js", "css/print.css", "printset.htm",
                     "printprogress.htm", "printerSettings.htm", "js/printerSettings.js"});
    for (const char* page : setup.pages)
        copyPages(html, {page});
    if (setup.portRemembered)
        WriteConfig(QStringLiteral("serialPort"), m_sim.linkPath());
    // The printer's own pauses, which only make the tests slow.
    for (const char* pause : {"sleepBeforePrint", "sleepBeforeZZ", "beforeBlankFeed", "beforeFinalCut",
                              "afterFinalCut", "afterFeed", "afterFeedReply"})
        WriteConfig(QString::fromLatin1(pause), QStringLiteral("0"));
    if (setup.configure)
        setup.configure(m_root);
    return true;
}

void WindowFixture::SetUp()
{
    ASSERT_TRUE(m_sim.isReady());
    m_ui.showPagesIn(pages);
    host.attach(pages);
    frame.setPrintHost(&host);
}

void WindowFixture::TearDown()
{
    m_ui.stopShowingPages();
    frame.setPrintHost(nullptr);
}

QString WindowFixture::copySample(const QString& name)
{
    const QString label = m_root.path(name);
    const bool copied = QFile::copy(QStringLiteral(TESSARYN_SOURCE_DIR "/samples/cable-marking.kql"), label);
    EXPECT_TRUE(copied) << label.toStdString();
    if (!copied)
        return QString();
    // Owner read and write only, so the copy is writable whatever permissions the bundled sample
    // had.
    QFile::setPermissions(label, QFile::ReadOwner | QFile::WriteOwner);
    return label;
}

void WindowFixture::drive(const std::function<void()>& call, const std::function<bool()>& done,
                          const std::function<void(const QString&, QWebEnginePage*)>& act, int waitMs)
{
    driveDialogs(call, done, act, waitMs);
}

QAction* WindowFixture::menuAction(const QString& text)
{
    return test::menuAction(frame, text);
}

} // namespace tessaryn::test
