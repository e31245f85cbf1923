#pragma once

#include "automation/ControlHost.h"
#include "document/PanelHost.h"
#include "print/DocumentPrintSource.h"
#include "print/PrintJobState.h"
#include "print/PrinterConnection.h"
#include "print/PrinterProtocol.h"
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

    // ControlHost
    bool paneVisible(Pane pane) const override;
    void setPaneVisible(Pane pane, bool visible) override;
    void setPaneExpanded(Pane pane, bool expanded) override;
    void showInfo(const QString& text) override;
    PanelHost* panels() override { return this; }
    void newOrOpen() override;
    QString allFontNames(bool forceRefresh) override;
    QString allPrinterNames(bool refresh) override;
    QString odbcSourceNames() override;
    PrintJobState& printState() override { return m_state; }
    bool startPrint(const QString& settingsText, bool needPrintZZ) override;
    int paperBoxHeight(bool force) override;
    bool continuePrint() override;
    void showPrintProgress() override;
    void printMore(const QString& config) override;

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
};

} // namespace tessaryn
