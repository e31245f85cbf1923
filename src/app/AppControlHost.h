#pragma once

#include "automation/ControlHost.h"
#include "document/PanelHost.h"
#include "print/DocumentPrintSource.h"
#include "print/PrintJobState.h"
#include "print/PrinterConnection.h"
#include "print/PrinterProtocol.h"
#include "print/KeepAliveWorker.h"
#include "print/PrinterMenuCommands.h"
#include "print/SerialPrintJob.h"

#include <QPointer>
#include <QString>
#include <memory>

class QDockWidget;

namespace tessaryn {

class CMainFrame;
class CTessarynDoc;
class HtmlHost;
class ICTessarynCtrl;

// The main window's side of the control object: the page panes as dock
// widgets, the settings stores and the print stack of the window.
class AppControlHost final : public ControlHost, public PanelHost {
public:
    AppControlHost(CTessarynDoc& document, CMainFrame& frame);
    ~AppControlHost() override;

    // The pages need the control object and the page host, made after us.
    void attach(HtmlHost& pages);
    // Docks the panes whose pages are installed.
    void createPanes();
    // After a language switch: titles in the new language, pages loaded
    // again (what a page held is lost).
    void reloadPanes();
    // The window may close unless a print job runs; then the user is told
    // and sees the job's progress.
    bool mayClose();
    // The window closes: the serial link to the printer is let go.
    void closePrinterLink();

    // ControlHost
    bool paneVisible(Pane pane) const override;
    void setPaneVisible(Pane pane, bool visible) override;
    void setPaneExpanded(Pane pane, bool expanded) override;
    void showInfo(const QString& text) override;
    PanelHost* panels() override { return this; }
    void newOrOpen() override;
    QString allFontNames(bool forceRefresh) override;
    void markFontUsed(const QString& name) override;
    QString allPrinterNames(bool refresh) override;
    QString odbcSourceNames() override;
    PrintJobState& printState() override { return m_state; }
    bool startPrint(const QString& settingsText, bool needPrintZZ) override;
    int paperBoxHeight(bool force) override;
    bool continuePrint() override;
    void showPrintProgress() override;
    void printMore(const QString& config) override;
    void printPreview() override;
    void pageSetup() override;
    void createPreviewImage() override;

    // The printer menu of the window.
    bool feedPaper() override { return m_menuCommands.feedCommand(); }
    bool cutPaper() override { return m_menuCommands.cutCommand(); }
    // Batch printing of the label group folder: every label file in it, one
    // copy each, after the batch settings page.
    void printLabelGroup() override;
    bool isPrinting() const { return m_state.isPrinting; }
    SerialPrintJob& job() { return m_job; }

    // PanelHost
    bool dataPanelVisible() const override { return paneVisible(Pane::Data); }
    bool dataPanelExists() const override;
    void openDataPanel(const QString& page) override;
    void expandDataPanel() override;
    void setPropertyPanelVisible(bool visible) override { setPaneVisible(Pane::Property, visible); }
    void showGroupPanel(const QString& page) override;

private:
    void giveDataPaneRoom();
    QDockWidget* dock(Pane pane) const;
    QDockWidget* makeDock(const QString& name, const QString& page, Qt::DockWidgetArea area);

    CTessarynDoc& m_document;
    CMainFrame& m_frame;
    HtmlHost* m_pages = nullptr;
    QPointer<QDockWidget> m_docks[3];
    bool m_progressShowing = false;
    PrintJobState m_state;
    DocumentPrintSource m_source;
    PrinterConnection m_connection;
    PrinterProtocol m_protocol;
    SerialPrintJob m_job;
    PrinterMenuCommands m_menuCommands;
    KeepAliveWorker m_keepAlive;
};

} // namespace tessaryn
