#pragma once

#include "print/SimulatorProcess.h"
#include "support/ScriptedUiHost.h"
#include "support/ShownPageQuestions.h"
#include "support/TempRoot.h"

#include "app/AppControlHost.h"
#include "app/CMainFrame.h"
#include "automation/HtmlHost.h"
#include "automation/ICTessarynCtrl.h"
#include "automation/ViewDesignerCommands.h"
#include "document/CTessarynDoc.h"
#include "view/CTessarynView.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

class QAction;
class QWebEnginePage;

namespace tessaryn::test {

// What a window test needs in place before the window is made.
struct WindowSetup {
    // Pages installed besides the print pages every window test has
    // (settings, progress, printer settings), as paths below html/.
    std::vector<const char*> pages = {};
    // tessaryn-printer-sim's arguments besides --instant.
    QStringList simulator = {};
    // The simulator's link is the serial port config.ini remembers.
    bool portRemembered = true;
    // Settings written after the common ones (the port, the printer's
    // pauses shortened) and before the window reads them.
    std::function<void(const TempRoot& root)> configure = {};
};

// The window as the program builds it, in a private installation folder
// (its own config.ini, pages and journal), printing to the printer
// simulator: document, main window, its print station, the control object
// and the page host, with every dialog a page shown in the real engine.
class WindowFixture : public ::testing::Test {
protected:
    static constexpr int kWaitMs = 30000;

    explicit WindowFixture(WindowSetup setup = {});

    void SetUp() override;
    void TearDown() override;

    // The bundled cable-marking label copied into the private folder,
    // writable; its path ("" when it could not be copied).
    QString copySample(const QString& name = QStringLiteral("cable-marking.kql"));
    // Runs `call`; `act` works on every page shown as a dialog meanwhile
    // (with the page's file name) until `done` holds and every dialog has
    // closed.
    void drive(const std::function<void()>& call, const std::function<bool()>& done,
               const std::function<void(const QString&, QWebEnginePage*)>& act, int waitMs = kWaitMs);
    // No job runs and its workers are gone.
    bool jobEnded() { return !host.isPrinting() && host.job().workersRunning() == 0; }
    QAction* menuAction(const QString& text);
    // What the window told the person, for failure messages.
    std::string told() const { return m_ui.messages().join(QLatin1Char('|')).toStdString(); }

    TempRoot m_root;
    ScriptedUiHost m_ui;
    // Typed questions are asked with their pages, as in the window.
    ShownPageQuestions m_shownQuestions{m_ui};
    SimulatorProcess m_sim;

private:
    bool configure(const WindowSetup& setup);
    bool m_configured;

protected:
    CTessarynDoc doc;
    CMainFrame frame{doc};
    AppControlHost host{doc, frame};
    ViewDesignerCommands designer{doc, frame.view()};
    ICTessarynCtrl ctl{doc, designer, host};
    HtmlHost pages{ctl, doc};
};

} // namespace tessaryn::test
