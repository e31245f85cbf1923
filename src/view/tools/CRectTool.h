#pragma once

#include "view/tools/CDrawTool.h"

namespace tessaryn {

// Creates a rectangle-based object (text, line, boxes, shapes, barcode,
// picture, symbol) by dragging its bottom-right corner.
class CRectTool : public CDrawTool {
public:
    CRectTool(ToolBox& box, short shape);

    void mouseDown(ToolView& view, const ToolInput& input) override;
    void mouseUp(ToolView& view, const ToolInput& input) override;
    void mouseMove(ToolView& view, const ToolInput& input) override;
    bool canUse(ToolView& view, QPoint point) override;

protected:
    // The object this press created; a release after a press the tool
    // refused announces nothing.
    CDrawObj* m_created = nullptr;
};

} // namespace tessaryn
