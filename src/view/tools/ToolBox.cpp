/*
 * Builds the tools of one view in a fixed order and routes each mouse event to the tool whose
 * shape equals the shared drawShape. The selection, polygon and table tools are also kept as typed
 * pointers for direct access.
 */
#include "view/tools/ToolBox.h"

#include "objects/KindCode.h"
#include "view/tools/CPolyTool.h"
#include "view/tools/CRectTool.h"
#include "view/tools/CSelectTool.h"
#include "view/tools/CTableTool.h"
#include "view/tools/ToolView.h"

namespace tessaryn {

ToolBox::ToolBox()
{
    // Each typed pointer is taken before its unique_ptr moves into m_tools, which owns the tool
    // for the ToolBox's whole life, so the pointer stays valid.
    auto select = std::make_unique<CSelectTool>(*this);
    m_select = select.get();
    m_tools.push_back(std::move(select));
    for (short shape : {kKindText, kKindLine, kKindRectangle, kKindBox, kKindBarcode, kKindImage, kKindSymbol,
                        kKindBuiltinImage, kKindRoundRect, kKindEllipse})
        m_tools.push_back(std::make_unique<CRectTool>(*this, shape));
    auto poly = std::make_unique<CPolyTool>(*this);
    m_poly = poly.get();
    m_tools.push_back(std::move(poly));
    auto table = std::make_unique<CTableTool>(*this);
    m_table = table.get();
    m_tools.push_back(std::move(table));
}

ToolBox::~ToolBox() = default;

CDrawTool* ToolBox::find(short shape) const
{
    // This is a linear search, so if two tools report the same shape, the one earlier in m_tools
    // wins.
    for (const auto& tool : m_tools) {
        if (tool->shape() == shape)
            return tool.get();
    }
    return nullptr;
}

void ToolBox::mouseDown(ToolView& view, const ToolInput& input)
{
    CDrawTool* tool = current();
    if (tool && tool->canUse(view, input.point))
        tool->mouseDown(view, input);
}

void ToolBox::mouseMove(ToolView& view, const ToolInput& input)
{
    CDrawTool* tool = current();
    if (tool && tool->canUse(view, input.point))
        tool->mouseMove(view, input);
}

void ToolBox::mouseUp(ToolView& view, const ToolInput& input)
{
    // A release skips canUse, so a drag that wanders off the usable area still ends in the tool
    // that began it.
    if (CDrawTool* tool = current())
        tool->mouseUp(view, input);
}

void ToolBox::doubleClick(ToolView& view, const ToolInput& input)
{
    CDrawTool* tool = current();
    if (tool && tool->canUse(view, input.point))
        tool->doubleClick(view, input);
}

void ToolBox::cancel(ToolView& view)
{
    // Capture is dropped first, and drawShape is reset only after the tool's cancel, so cancel
    // reaches the tool that was current at the time.
    view.setMouseCapture(false);
    if (CDrawTool* tool = current())
        tool->cancel(view);
    m_state.drawShape = 1;
}

} // namespace tessaryn
