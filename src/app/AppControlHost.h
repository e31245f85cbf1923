#pragma once

#include "app/LabelGroupRun.h"
#include "automation/ControlHost.h"
#include "document/PanelHost.h"
#include "print/PrintStation.h"

#include <QList>
#include <QObject>
#include <QHash>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class QDockWidget;

namespace tessaryn {

class CMainFrame;
class CTessarynDoc;
class GroupProgressBox;
class HtmlHost;
class ICTessarynCtrl;

// The main window's side of the control object: the page panes as dock
// widgets and the settings stores. Printing is the print station's and a
// label group's writing the group run's; this host hands them on.
class AppControlHost final : public ControlHost, public PanelHost {
public:
    AppControlHost(CTessarynDoc& document, CMainFrame& frame);
    ~AppControlHost() override;

    // The pages need the control object and the page host, made after us.
    void attach(HtmlHost& pages);
    // Docks the panes whose pages are installed: the toolbar and the status
    // line as bands, the property, data and label-group panes, and the narrow
    // tab strips beside them that show and hide them.
    void createPanes();
    // Told when a pane is shown or hidden, whoever did it (the pages' copy
    // of the pane properties must follow a pane closed by its own button).
    void setPanesChangedHandler(std::function<void()> handler) { m_panesChanged = std::move(handler); }
    // After a language switch: titles in the new language, pages loaded
    // again (what a page held is lost).
    void reloadPanes();
    // The window may close unless a print job runs (then the user is told
    // and sees the job's progress) or a label group is being written.
    bool mayClose();
    // The window closes: the serial link to the printer is let go.
    void closePrinterLink() { m_station.closeLink(); }

    // ControlHost
    bool paneVisible(Pane pane) const override;
    void setPaneVisible(Pane pane, bool visible) override;
    void setPaneExpanded(Pane pane, bool expanded) override;
    void showInfo(const QString& text) override;
    PanelHost* panels() override { return this; }
    void generateLabelGroup() override { m_groupRun.start(); }
    void openLabelGroup() override;
    bool isGeneratingGroup() const { return m_groupRun.isRunning(); }
    GroupProgressBox* groupProgressBox() const { return m_groupRun.progressBox(); }
    void newOrOpen() override;
    QString allFontNames(bool forceRefresh) override;
    void markFontUsed(const QString& name) override;
    QString allPrinterNames(bool refresh) override;
    QString odbcSourceNames() override;
    PrintJobState& printState() override { return m_station.state(); }
    bool startPrint(const QString& settingsText, bool needPrintZZ) override
    {
        return m_station.start(settingsText, needPrintZZ);
    }
    int paperBoxHeight(bool force) override { return m_station.paperBoxHeight(force); }
    bool continuePrint() override { return m_station.continuePrint(); }
    void showPrintProgress() override { m_station.showProgress(); }
    void printMore(const QString& config) override { m_station.printMore(config); }
    void printPreview() override { m_station.printPreview(); }
    void pageSetup() override;
    void createPreviewImage() override { m_station.createPreviewImage(); }
    bool feedPaper() override { return m_station.feedPaper(); }
    bool cutPaper() override { return m_station.cutPaper(); }
    bool releasePort() { return m_station.releasePort(); }
    PrinterConnection* printerConnection() override { return &m_station.connection(); }
    void printLabelGroup() override { m_station.printFolder(labelGroupDir()); }

    PrintStation& printStation() { return m_station; }
    bool resumeJob(qint64 id) override { return m_station.resumeJob(id); }
    void printFromJournal(const QString& answer) { m_station.printFromJournal(answer); }
    bool isPrinting() const { return m_station.isPrinting(); }
    // A print job, a batch of label files or a label group is under way:
    // the label in the window must not be replaced meanwhile.
    bool isBusy() const { return m_station.isBusy() || isGeneratingGroup(); }
    SerialPrintJob& job() { return m_station.job(); }

    // PanelHost
    bool dataPanelVisible() const override { return paneVisible(Pane::Data); }
    bool dataPanelExists() const override;
    void openDataPanel(DataPanelStart start) override;
    void expandDataPanel() override;
    // The same switch as the pages' `PropertyPanelVisible`.
    void setPropertyPanelVisible(bool visible) override { setPaneExpanded(Pane::Property, visible); }
    void giveSidePanelRoom() override;
    void showGroupPanel() override;

    // The dock of a pane or tab strip by its page name ("property",
    // "leftTabBar", ...); null when its page is not installed.
    QDockWidget* dockNamed(const QString& name) const;

private:
    void giveDataPaneRoom();
    QDockWidget* dock(Pane pane) const;
    QDockWidget* makeDock(const QString& name, const QString& page, bool startsHidden = false);
    void openGroupFolder(const QString& folder);
    void setWindowInputEnabled(bool enabled);
    void applyPane(Pane pane);
    void giveWidth(QDockWidget* d);
    void rememberWidth(const QDockWidget* d);
    void dockVisibilityChanged(Pane pane);
    void leaveBlankDataPage();

    CTessarynDoc& m_document;
    CMainFrame& m_frame;
    HtmlHost* m_pages = nullptr;
    QPointer<QDockWidget> m_docks[3];
    QList<QPointer<QDockWidget>> m_allDocks;
    std::function<void()> m_panesChanged;
    // Context of the connections to the docks, which may outlive us.
    QObject m_connections;
    // The width each side pane had when it was last hidden.
    QHash<QString, int> m_paneWidths;
    bool m_applying = false;
    bool m_dataOnBlank = false;
    PrintStation m_station;
    // Last: it waits for its worker before anything it reports to goes.
    LabelGroupRun m_groupRun;
};

} // namespace tessaryn
