#pragma once

#include "view/tools/CRectTool.h"

namespace tessaryn {

class CDrawTable;

// Draw shape 13: drops a 4 × 4 table over the printable area. Also carries
// what the selection tool does inside a selected table: choosing a cell
// range and dragging row and column lines.
class CTableTool : public CRectTool {
public:
    static constexpr int kSmallestLine = 400; // 4 dots

    explicit CTableTool(ToolBox& box);

    void mouseDown(ToolView& view, const ToolInput& input) override;

    // point in label coordinates.
    void startTableDrag(ToolView& view, CDrawTable& table, QPoint point);
    void continueTableDrag(ToolView& view, CDrawTable& table, const ToolInput& input);
    void hoverTable(ToolView& view, const CDrawTable& table, QPoint point);
};

} // namespace tessaryn
