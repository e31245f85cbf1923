#pragma once

#include "document/DocumentObserver.h"

#include <QHash>
#include <QMainWindow>

class QAction;
class QSpinBox;

namespace tessaryn {

class AppControlHost;
class CTessarynDoc;
class CTessarynView;

// The main window around the editing view: the file commands, the ruler
// unit and the zoom. The panes dock around it once the pages exist.
class CMainFrame : public QMainWindow, public DocumentObserver {
    Q_OBJECT
public:
    CMainFrame(CTessarynDoc& document, QWidget* parent = nullptr);
    ~CMainFrame() override;

    CTessarynView* view() const { return m_view; }

    void titleChanged(const QString& title) override { setWindowTitle(title); }

    // Commands, also reachable without the menus.
    bool openLabel(const QString& path);
    bool save();
    bool saveAs();
    void newLabel();
    // Asks to save a modified label; false when the user cancels.
    bool confirmDiscard();

    // The print commands need the window's print stack, made after the
    // window: this adds them to the menus.
    void setPrintHost(AppControlHost* host);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void buildEditMenus();
    // An action for an editing command of the view; its key works while
    // the canvas has the focus.
    QAction* commandAction(QMenu* menu, int id, const QList<QKeySequence>& keys = {});
    QAction* insertAction(QMenu* menu, int id, const QString& text, short shape, short textType);
    // Enables each command's action by its rule.
    void updateCommandStates();

    CTessarynDoc& m_document;
    CTessarynView* m_view = nullptr;
    QSpinBox* m_zoom = nullptr;
    QAction* m_unitMm = nullptr;
    QAction* m_unitPx = nullptr;
    QHash<int, QAction*> m_commandActions;
    QMenu* m_fileMenu = nullptr;
    QAction* m_exitAction = nullptr;
    AppControlHost* m_printHost = nullptr;
    QList<QAction*> m_printActions;
};

} // namespace tessaryn
