#pragma once

#include "automation/ControlHost.h"
#include "document/LabelGroupGenerator.h"
#include "document/PanelHost.h"
#include "print/DocumentPrintSource.h"
#include "print/PrintJobState.h"
#include "print/PrinterConnection.h"
#include "print/PrinterProtocol.h"
#include "print/KeepAliveWorker.h"
#include "print/PrinterMenuCommands.h"
#include "print/SerialPrintJob.h"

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
// widgets, the settings stores and the print stack of the window.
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
    void closePrinterLink();

    // ControlHost
    bool paneVisible(Pane pane) const override;
    void setPaneVisible(Pane pane, bool visible) override;
    void setPaneExpanded(Pane pane, bool expanded) override;
    void showInfo(const QString& text) override;
    PanelHost* panels() override { return this; }
    // Label groups: asks, saves, and writes the files on the generator's
    // thread; its progress shows in the progress box and the group pane, and
    // the group opens in the group pane when it is done. The window takes no
    // input meanwhile, so nothing edits the label the worker is writing.
    void generateLabelGroup() override;
    void openLabelGroup() override;
    bool isGeneratingGroup() const { return m_generator.isRunning() || m_groupRunning; }
    GroupProgressBox* groupProgressBox() const;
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

    // The printer menu of the window. The feed answers once the printer has
    // (or has not); the window keeps serving events meanwhile.
    bool feedPaper() override;
    bool cutPaper() override { return m_menuCommands.cutCommand(); }
    PrinterConnection* printerConnection() override { return &m_connection; }
    // Batch printing of the label group folder: every label file in it, one
    // copy each, after the batch settings page.
    void printLabelGroup() override;
    // Prints a journaled job on from its first label the printer did not
    // confirm (id 0: the last job, when it did not finish), asking about a
    // label sent but not confirmed; or prints records of it again ("3-7,9",
    // empty for all). Either only from its label file as the job printed it.
    void resumeJob(qint64 id);
    void reprintJob(qint64 id, const QString& records);
    // The print journal page's answer: {"action":"resume","job":N} or
    // {"action":"reprint","job":N,"records":"3-7"}; anything else does
    // nothing (the page was closed).
    void printFromJournal(const QString& answer);
    bool isPrinting() const { return m_state.isPrinting; }
    // A print job, a batch of label files or a label group is under way:
    // the label in the window must not be replaced meanwhile.
    bool isBusy() const
    {
        return m_state.isPrinting || m_job.workersRunning() > 0 || m_batchRunning || isGeneratingGroup();
    }
    SerialPrintJob& job() { return m_job; }

    // PanelHost
    bool dataPanelVisible() const override { return paneVisible(Pane::Data); }
    bool dataPanelExists() const override;
    void openDataPanel(const QString& page) override;
    void expandDataPanel() override;
    // The same switch as the pages' `PropertyPanelVisible`.
    void setPropertyPanelVisible(bool visible) override { setPaneExpanded(Pane::Property, visible); }
    void giveSidePanelRoom() override;
    void showGroupPanel(const QString& page) override;

    // The dock of a pane or tab strip by its page name ("property",
    // "leftTabBar", ...); null when its page is not installed.
    QDockWidget* dockNamed(const QString& name) const;

private:
    class GroupProgressRelay;

    void giveDataPaneRoom();
    QDockWidget* dock(Pane pane) const;
    QDockWidget* makeDock(const QString& name, const QString& page, bool startsHidden = false);
    void openGroupFolder(const QString& folder);
    void groupProgress(int done, int total, const QString& text);
    void groupFinished(const QString& folder, bool ok, const QString& error);
    void setWindowInputEnabled(bool enabled);
    void applyPane(Pane pane);
    void giveWidth(QDockWidget* d);
    void rememberWidth(const QDockWidget* d);
    void dockVisibilityChanged(Pane pane);
    void leaveBlankDataPage();
    // Resumes the job (no records) or prints its records again ("" for all).
    void printJournaledJob(qint64 id, const std::optional<QString>& reprintRecords);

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
    QPointer<GroupProgressBox> m_groupBox;
    std::unique_ptr<GroupProgressRelay> m_groupRelay;
    bool m_groupRunning = false;
    bool m_applying = false;
    bool m_dataOnBlank = false;
    bool m_progressShowing = false;
    bool m_batchRunning = false;
    PrintJobState m_state;
    DocumentPrintSource m_source;
    PrinterConnection m_connection;
    PrinterProtocol m_protocol;
    SerialPrintJob m_job;
    PrinterMenuCommands m_menuCommands;
    KeepAliveWorker m_keepAlive;
    // Last: it waits for its worker before anything it reports to goes.
    LabelGroupGenerator m_generator;
};

} // namespace tessaryn
