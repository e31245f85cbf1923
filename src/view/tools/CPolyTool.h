#pragma once

#include "view/tools/CDrawTool.h"

namespace tessaryn {

class CDrawPoly;

// Draw shape 7: a polygon click by click (or freehand with the button
// held). Clicking the first vertex again or double-clicking ends it.
class CPolyTool : public CDrawTool {
public:
    explicit CPolyTool(ToolBox& box);

    void mouseDown(ToolView& view, const ToolInput& input) override;
    void doubleClick(ToolView& view, const ToolInput& input) override;
    void mouseUp(ToolView& view, const ToolInput& input) override;
    void mouseMove(ToolView& view, const ToolInput& input) override;
    void cancel(ToolView& view) override;

    CDrawPoly* underConstruction() const { return m_poly; }

private:
    // The polygon, unless something (an undo) took it out of the label.
    CDrawPoly* livePolygon(ToolView& view);
    void finish(ToolView& view);

    CDrawPoly* m_poly = nullptr;
};

} // namespace tessaryn
