#pragma once

#include "print/PrintJobState.h"

#include <QString>

namespace tessaryn {

class PanelHost;
class PrinterConnection;

// What the control object reaches outside the document and the view: the
// main window's panes and folders, the settings stores of the application
// and the print code. The main window supplies the real one; this base keeps
// the pane state and a job state of its own, so the control object works
// without a window (tests, a page run on its own).
class ControlHost {
public:
    enum class Pane { Property, Data, Group };

    virtual ~ControlHost() = default;

    // Panes: shown or hidden, expanded or collapsed.
    virtual bool paneVisible(Pane pane) const { return m_visible[int(pane)]; }
    virtual void setPaneVisible(Pane pane, bool visible) { m_visible[int(pane)] = visible; }
    virtual bool paneExpanded(Pane pane) const { return m_expanded[int(pane)]; }
    virtual void setPaneExpanded(Pane pane, bool expanded) { m_expanded[int(pane)] = expanded; }
    // A line of information for the status line.
    virtual void showInfo(const QString& text) { (void)text; }
    // The data and label-group commands open the panes through this.
    virtual PanelHost* panels() { return nullptr; }

    // The label-group folder the window keeps, and its command.
    virtual QString labelGroupDir() const { return m_groupDir; }
    virtual void setLabelGroupDir(const QString& folder) { m_groupDir = folder; }
    virtual void openLabelGroup() {}
    // The "生成标签组" command: one label file per record or serial value.
    virtual void generateLabelGroup() {}
    // The new-label flow with its save prompt.
    virtual void newOrOpen() {}

    // Application stores.
    virtual QString allFontNames(bool forceRefresh) { (void)forceRefresh; return {}; }
    // A font was just applied to an object: the font list offers it first.
    virtual void markFontUsed(const QString& name) { (void)name; }
    virtual QString allPrinterNames(bool refresh) { (void)refresh; return {}; }
    virtual QString odbcSourceNames() { return {}; }

    // Printing.
    virtual PrintJobState& printState() { return m_state; }
    // Starts a job; an empty settings text opens the print settings page.
    virtual bool startPrint(const QString& settingsText, bool needPrintZZ)
    {
        (void)settingsText;
        (void)needPrintZZ;
        return false;
    }
    // The user's Print, from the menu, the toolbar or a script: the label
    // as one job, its settings asked in the print settings page unless the
    // caller gives them.
    bool printLabel(const QString& settingsText = QString())
    {
        PrintJobState& state = printState();
        state.labelCount = 1;
        state.currentLabelIndex = 1;
        return startPrint(settingsText, true);
    }
    // Cassette width in mm (or the printer's negative codes); 0 when unknown.
    virtual int paperBoxHeight(bool force) { (void)force; return 0; }
    virtual bool continuePrint() { return false; }
    // The progress window; once at a time however often it is asked for.
    virtual void showPrintProgress() {}
    virtual void printPreview() {}
    virtual void pageSetup() {}
    virtual void createPreviewImage() {}
    // Prints several label files in turn (a JSON array of "name"/"copy").
    virtual void printMore(const QString& config) { (void)config; }
    // The printer menu: every label file of the label-group folder in turn,
    // feeding the tape out and cutting it.
    virtual void printLabelGroup() {}
    // Prints a journaled job on from where it stopped (id 0: the last job);
    // false when it did not start (the reason was told).
    virtual bool resumeJob(qint64 id) { (void)id; return false; }
    virtual bool feedPaper() { return false; }
    virtual bool cutPaper() { return false; }
    // The serial label printer's link, for choosing its port; null without
    // a print stack.
    virtual PrinterConnection* printerConnection() { return nullptr; }

private:
    bool m_visible[3] = {true, false, false};
    bool m_expanded[3] = {true, true, true};
    QString m_groupDir;
    PrintJobState m_state;
};

} // namespace tessaryn
