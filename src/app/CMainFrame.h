#pragma once

#include "document/DocumentObserver.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <functional>

class QAction;

namespace tessaryn {

class AppControlHost;
class CTessarynDoc;
class CTessarynView;

// The main window around the editing view: the file commands and the ruler
// unit (the zoom is on the toolbar page). The panes dock around it once the
// pages exist.
class CMainFrame : public QMainWindow, public DocumentObserver {
    Q_OBJECT
public:
    CMainFrame(CTessarynDoc& document, QWidget* parent = nullptr);
    ~CMainFrame() override;

    CTessarynView* view() const { return m_view; }

    void titleChanged(const QString& title) override;

    // Commands, also reachable without the menus.
    bool openLabel(const QString& path);
    bool save();
    bool saveAs();
    bool saveAsTemplate();
    void newLabel();
    // Asks to save a modified label; false when the user cancels.
    bool confirmDiscard();

    // Shows the folder of a group of labels the new-label command wrote.
    void setGroupOpener(std::function<void(const QString&)> open) { m_openGroup = std::move(open); }
    // The print commands need the window's print stack, made after the
    // window: this adds them to the menus.
    void setPrintHost(AppControlHost* host);
    // Shows menus and panes in another language ("Chinese", "English");
    // nothing happens when it is the language already shown.
    void SwitchLanguage(const QString& language);
    // Asked before the window closes: false keeps it open (a print job is
    // running); called again only once the label question was answered.
    void setCloseGuard(std::function<bool()> mayClose, std::function<void()> closing)
    {
        m_mayClose = std::move(mayClose);
        m_closing = std::move(closing);
    }
    // The language commands: ask first; Ctrl or Shift held while
    // confirming reads the translations again.
    void askToSwitchLanguage(const QString& language);
    // Help → About: version, copyright and the libraries' licences.
    void showAbout();

signals:
    // Menus are translated; the panes load their pages again.
    void languageSwitched();

protected:
    void closeEvent(QCloseEvent* event) override;
    // A double click on the canvas brings the property pane back.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    void buildZoomActions(QMenu* viewMenu);
    void buildEditMenus();
    void buildLanguageMenu(QMenu* menu);
    // Keeps each menu text's Chinese source so the menus can be shown in
    // any language later.
    void rememberMenuSources();
    void translateMenus();
    // An action for an editing command of the view; its key works while
    // the canvas has the focus.
    // The menu entry of command id; runs (when not 0) is the command it
    // runs instead, with the same text and rule.
    QAction* commandAction(QMenu* menu, int id, const QList<QKeySequence>& keys = {}, int runs = 0);
    QAction* insertAction(QMenu* menu, int id, const QString& text, short shape, short textType);
    // Enables each command's action by its rule.
    void updateCommandStates();
    // Shows the property pane when one text, barcode or shape is selected.
    void showPropertiesOfSelection();

    CTessarynDoc& m_document;
    CTessarynView* m_view = nullptr;
    QAction* m_unitMm = nullptr;
    QAction* m_showGrid = nullptr;
    QAction* m_snapToGrid = nullptr;
    QAction* m_unitPx = nullptr;
    QHash<int, QAction*> m_commandActions;
    QMenu* m_fileMenu = nullptr;
    QMenu* m_helpMenu = nullptr; // stays the last menu
    QAction* m_exitAction = nullptr;
    AppControlHost* m_printHost = nullptr;
    QList<QAction*> m_printActions;
    QMenu* m_viewMenu = nullptr;
    QAction* m_paneActionsBefore = nullptr;
    QList<QPointer<QAction>> m_paneActions;
    QAction* m_chinese = nullptr;
    QAction* m_english = nullptr;
    QString m_shownLanguage;
    std::function<bool()> m_mayClose;
    std::function<void()> m_closing;
    std::function<void(const QString&)> m_openGroup;
};

} // namespace tessaryn
