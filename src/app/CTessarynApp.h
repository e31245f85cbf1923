#pragma once

#include <QStringList>
#include <memory>

namespace tessaryn {

class AppControlHost;
class CMainFrame;
class CTessarynDoc;
class GuiUiHost;
class HandOverQueue;
class QtTranslations;
class HtmlHost;
class ICTessarynCtrl;
class OdbcSourceWatch;
class DesignerService;
class SingleInstance;
class ViewDesignerCommands;

// Starts the program: one copy per user, the desktop registration
// switches, the document and the main window, the label from the command
// line or a new one.
class CTessarynApp {
public:
    CTessarynApp();
    ~CTessarynApp();

    // Returns the exit code when the program should end right away
    // (another copy runs, a registration switch), otherwise -1 with the
    // main window shown.
    int start(const QStringList& arguments);
    CMainFrame* mainWindow() const { return m_frame.get(); }
    CTessarynDoc* document() const { return m_document.get(); }

    // A label a second start handed over: the window comes to the front,
    // asks to save unsaved changes, and opens it; while a job prints or a
    // dialog is open, once that has ended.
    void openHandedOver(const QString& path);

private:
    // The control object, the page host and the panes.
    void startPages();

    std::unique_ptr<SingleInstance> m_instance;
    std::unique_ptr<HandOverQueue> m_handOvers;
    std::unique_ptr<QtTranslations> m_qtTexts;
    std::unique_ptr<GuiUiHost> m_host;
    std::unique_ptr<CTessarynDoc> m_document;
    std::unique_ptr<CMainFrame> m_frame;
    // The pages' side: made after the window, gone before it.
    std::unique_ptr<ViewDesignerCommands> m_designer;
    std::unique_ptr<AppControlHost> m_controlHost;
    std::unique_ptr<ICTessarynCtrl> m_control;
    std::unique_ptr<OdbcSourceWatch> m_odbcWatch;
    std::unique_ptr<DesignerService> m_service;
    bool m_serviceOnBus = false;
    std::unique_ptr<HtmlHost> m_pages;
};

} // namespace tessaryn
