#pragma once

#include "view/editing/ArrangeCommands.h"

#include <QString>
#include <functional>
#include <vector>

namespace tessaryn {

class CDrawObj;
class ObjectView;

// Everything the control object asks of the editing view and its editing
// commands, in one place. The designer implements it over its tools, its
// selection and its undo history (ViewDesignerCommands). A command the implementation cannot carry out returns false
// and changes nothing.
class DesignerCommands {
public:
    // The arrangement commands' own kinds, one enumeration each.
    using Align = ArrangeCommands::Align;
    using Layer = ArrangeCommands::Layer;
    enum class Clipboard { Cut, Copy, Paste, Delete };

    virtual ~DesignerCommands() = default;

    // The view drawing objects measure themselves against; may be null.
    virtual ObjectView* objectView() = 0;

    // Selection, in selection order (head first).
    virtual std::vector<CDrawObj*> selection() const = 0;
    virtual void select(CDrawObj* object) = 0;     // adds to the selection
    virtual void deselect(CDrawObj* object) = 0;   // removes, without notice
    virtual void clearSelection() = 0;
    // Called after every selection change made through select/clear.
    virtual void setSelectionListener(std::function<void()> listener) = 0;
    // Called whenever the current tool returns to selection by itself (end
    // of a drawing, of a polygon, a cancelled tool).
    virtual void setDrawShapeListener(std::function<void()> listener) = 0;
    // True when the view itself calls the panes' callbacks on those
    // changes, so the control object only raises its own events.
    virtual bool viewTellsPages() const { return false; }

    // The current tool and the text type new text objects get.
    virtual int drawShape() const = 0;
    virtual void setDrawShape(int shape) = 0;
    virtual int textType() const = 0;
    virtual void setTextType(int type) = 0;

    // View settings.
    virtual int zoom() const = 0;
    virtual bool setZoom(int zoom) = 0; // shows the range message itself
    virtual bool designMode() const = 0;
    virtual void setDesignMode(bool on) = 0;
    virtual int previewIndex() const = 0;
    virtual void setPreviewIndex(int index) = 0;
    // The first record again, whatever records are loaded.
    virtual void resetPreviewIndex() = 0;
    virtual void repaint() = 0;

    // Editing commands; each records its own history entry.
    virtual bool align(Align how, bool toPrintableArea) = 0;
    virtual bool moveLayer(Layer where) = 0;
    virtual bool clipboard(Clipboard command) = 0;
    virtual bool insertTemplate() = 0;

    // History.
    virtual bool undo() = 0;
    virtual bool redo() = 0;
    virtual bool historyEnabled() const = 0;
    virtual void setHistoryEnabled(bool on) = 0;
};

} // namespace tessaryn
