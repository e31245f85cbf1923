#pragma once

#include "view/tools/DragState.h"

#include <memory>
#include <vector>

namespace tessaryn {

class CDrawTool;
class CPolyTool;
class CSelectTool;
class CTableTool;
class ToolView;

// The tools of one view in their fixed order (selection, the rectangle
// tools for shapes 2, 3, 4, 10, 8, 9, 11, 12, 5, 6, polygon, table), the
// drag state they share and the routing of mouse input to the current one.
class ToolBox {
public:
    ToolBox();
    ~ToolBox();

    DragState& state() { return m_state; }
    const DragState& state() const { return m_state; }
    short drawShape() const { return m_state.drawShape; }
    // Does not notify: the callers say what changed.
    void setDrawShape(short shape) { m_state.drawShape = shape; }
    short textType() const { return m_state.textType; }
    void setTextType(short type) { m_state.textType = type; }

    // The first tool with this shape; null for an unknown shape.
    CDrawTool* find(short shape) const;
    CDrawTool* current() const { return find(m_state.drawShape); }
    CSelectTool& selectTool() const { return *m_select; }
    CTableTool& tableTool() const { return *m_table; }
    CPolyTool& polyTool() const { return *m_poly; }

    // Press, move and double click reach the current tool only when it can
    // be used at the point; a release always reaches it.
    void mouseDown(ToolView& view, const ToolInput& input);
    void mouseMove(ToolView& view, const ToolInput& input);
    void mouseUp(ToolView& view, const ToolInput& input);
    void doubleClick(ToolView& view, const ToolInput& input);
    // Releases the mouse, cancels the current tool, back to selection.
    void cancel(ToolView& view);

private:
    DragState m_state;
    std::vector<std::unique_ptr<CDrawTool>> m_tools;
    CSelectTool* m_select = nullptr;
    CTableTool* m_table = nullptr;
    CPolyTool* m_poly = nullptr;
};

} // namespace tessaryn
