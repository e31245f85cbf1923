#pragma once

#include "objects/ObjectView.h"

#include <QRect>
#include <Qt>
#include <optional>

namespace tessaryn {

class CDrawObj;
class CTessarynDoc;
class Selection;

// What the mouse tools need from the editing view. Points handed to the
// tools are device pixels of the view; ObjectView's toLogical turns them
// into label coordinates. The canvas widget implements it, and tests
// implement it without any widget.
class ToolView : public ObjectView {
public:
    virtual CTessarynDoc& document() = 0;
    virtual Selection& selectionModel() = 0;
    // The device point lies on the label (creating tools only work there
    // unless the label grows with its content).
    virtual bool insideLabel(QPoint device) const = 0;
    virtual void setToolCursor(Qt::CursorShape shape) = 0;
    // The view keeps receiving moves while it holds the mouse.
    virtual void setMouseCapture(bool on) = 0;
    virtual bool hasMouseCapture() const = 0;
    // The rubber band in device pixels; nothing hides it.
    virtual void setRubberBand(std::optional<QRect> band) = 0;
    virtual void invalidateAll() = 0;
    // The current draw shape went back to selection (toolbar page and the
    // control object's event).
    virtual void drawShapeChanged() = 0;
    // A newly drawn object is announced once the mouse has been released:
    // initialised, sized and recorded in the history.
    virtual void announceLater(CDrawObj* object) = 0;
    // The grid moves and resizes snap to, in label units (0: no snapping),
    // and a label point its lines pass through.
    virtual int gridStep() const { return 0; }
    virtual QPoint gridOrigin() const { return {}; }
};

} // namespace tessaryn
