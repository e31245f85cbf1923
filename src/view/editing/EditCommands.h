#pragma once

#include "view/editing/ArrangeCommands.h"
#include "view/editing/DialogCommands.h"
#include "view/editing/EditContext.h"

#include <QString>
#include <functional>
#include <vector>

namespace tessaryn {

// Every editing command of the view in one place: the menus, the context
// menus, the keys and the control object all run them from here. Holds
// what the commands keep between runs: the internal clipboard and the
// nudge counter.
class EditCommands {
public:
    // One entry of the menus: the command number, its text (untranslated;
    // after a tab the key shown in the menu), the key that runs it and
    // when it may run.
    struct Command {
        int id;
        QString text;
        QString shortcut; // portable key text ("Ctrl+Z"), empty for none
        std::function<void()> run;
        std::function<bool()> enabled;
    };

    // The command numbers the menus use.
    enum Id {
        kUndo = 57643, kRedo = 57644, kSelectAll = 32944, kAddAll = 57642,
        kCut = 57635, kCopy = 57634, kPaste = 57637, kDelete = 32772,
        kToTop = 32778, kLayerUp = 32782, kLayerDown = 32784, kToBottom = 32780,
        kAutoSize = 32807,
        kRotate0 = 32947, kRotate90 = 32948, kRotate180 = 32949, kRotate270 = 32950,
        kFlipHorizontal = 32951, kFlipVertical = 32952, kFlipNone = 32954,
        kAlignLeft = 32955, kAlignMiddle = 32956, kAlignRight = 32957,
        kAlignTop = 32958, kAlignCenter = 32959, kAlignBottom = 32960,
        kFontBigger = 32961, kFontSmaller = 32962, kFontMaximum = 32963,
        kNudgeLeft = 32967, kNudgeRight = 32971, kNudgeUp = 32973, kNudgeDown = 32975,
        kMirror = 33037, kProperties = 32998,
        kRowBefore = 33001, kRowAfter = 33002, kColumnBefore = 33003, kColumnAfter = 33004,
        kDeleteRows = 33007, kDeleteColumns = 33006, kMerge = 33008, kSplit = 33009, kCellProperties = 33011,
        kNewTable = 32999, kTemplate = 32984, kBackground = 33032, kScreenCapture = 32992,
    };

    EditCommands(CTessarynDoc& document, Selection& selection, ToolView* view, ToolBox* tools);

    EditContext context() const { return {m_document, m_selection, m_view, m_tools}; }
    const std::vector<Command>& table() const { return m_table; }
    const Command* find(int id) const;
    // Runs a command when its rule holds; false otherwise.
    bool run(int id);
    bool enabled(int id) const;

    // The internal clipboard: copied objects as text.
    const QString& clipboard() const { return m_clipboard; }
    void setClipboard(const QString& text) { m_clipboard = text; }
    int nudgeCounter() const { return m_nudgeCounter; }
    // Any key released: the next nudge moves one dot again.
    void keyReleased() { m_nudgeCounter = 0; }
    void setScreenGrabber(DialogCommands::ScreenGrabber grabber) { m_grabber = std::move(grabber); }

    // The commands themselves.
    bool undo();
    bool redo();
    bool selectAll(bool add);
    void copy();
    bool cut();
    bool paste();
    bool deleteSelection();
    bool nudge(int dx, int dy);
    bool mirror();
    bool properties();
    CDrawObj* newTable();
    bool insertTemplate();
    bool chooseBackground();
    CDrawObj* screenCapture();

private:
    void build();
    bool hasSelection() const;
    bool tableSelected() const;

    CTessarynDoc& m_document;
    Selection& m_selection;
    ToolView* m_view;
    ToolBox* m_tools;
    QString m_clipboard;
    int m_nudgeCounter = 0;
    DialogCommands::ScreenGrabber m_grabber;
    std::vector<Command> m_table;
};

} // namespace tessaryn
