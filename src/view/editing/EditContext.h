#pragma once

namespace tessaryn {

class CTessarynDoc;
class Selection;
class ToolBox;
class ToolView;

// What an editing command works on: the document, the view's selection
// and, where there is one, the view (repainting, suggested sizes) and its
// tools (a delete ends what the current tool was doing).
struct EditContext {
    CTessarynDoc& document;
    Selection& selection;
    ToolView* view = nullptr;
    ToolBox* tools = nullptr;
};

} // namespace tessaryn
