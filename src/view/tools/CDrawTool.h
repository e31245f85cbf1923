#pragma once

#include "view/tools/DragState.h"

#include <QRect>

namespace tessaryn {

class CDrawObj;
class ToolBox;
class ToolView;

// A mouse tool: what a press, move, release or double click means while
// its draw shape is current. The common behaviour lives here.
class CDrawTool {
public:
    CDrawTool(ToolBox& box, short shape);
    virtual ~CDrawTool() = default;
    CDrawTool(const CDrawTool&) = delete;
    CDrawTool& operator=(const CDrawTool&) = delete;

    short shape() const { return m_shape; }

    virtual void mouseDown(ToolView& view, const ToolInput& input);
    virtual void doubleClick(ToolView& view, const ToolInput& input);
    virtual void mouseUp(ToolView& view, const ToolInput& input);
    virtual void mouseMove(ToolView& view, const ToolInput& input);
    virtual void editProperties(ToolView& view);
    virtual void cancel(ToolView& view);
    virtual bool canUse(ToolView& view, QPoint point);

    // Selection helpers shared by the tools and the commands.
    // Without add the selection is emptied first.
    static void select(ToolView& view, CDrawObj* object, bool add);
    static void deselect(ToolView& view, CDrawObj* object);
    // Adds (after clearing, without add) every object the device rectangle
    // touches, in drawing order.
    static void selectWithin(ToolView& view, const QRect& device, bool add);
    // The object under a label point: the topmost one hit, or the selected
    // text or table whose edit frame holds the point.
    static CDrawObj* objectUnder(ToolView& view, QPoint point);

protected:
    DragState& state();
    ToolBox& m_box;

private:
    short m_shape;
};

} // namespace tessaryn
