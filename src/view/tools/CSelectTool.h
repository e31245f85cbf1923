#pragma once

#include "view/tools/CDrawTool.h"

namespace tessaryn {

// Draw shape 1: selects (click, Shift to add, rubber band), moves, resizes
// by the handles and drives the cells, rows and columns of a table.
class CSelectTool : public CDrawTool {
public:
    explicit CSelectTool(ToolBox& box);

    void mouseDown(ToolView& view, const ToolInput& input) override;
    void doubleClick(ToolView& view, const ToolInput& input) override;
    void mouseUp(ToolView& view, const ToolInput& input) override;
    void mouseMove(ToolView& view, const ToolInput& input) override;
    void editProperties(ToolView& view) override;

private:
    void hover(ToolView& view, const ToolInput& input);
};

} // namespace tessaryn
