#pragma once

#include "view/editing/EditContext.h"

#include <QImage>
#include <QString>
#include <functional>
#include <optional>

namespace tessaryn {

class CDrawObj;

// Commands that ask a page (or the screen) first. A page that answers
// nothing counts as cancelled: nothing changes.
namespace DialogCommands {

// What a new table may have: rows and columns each, and the line width in
// dots. The new-table page asks for these too.
inline constexpr int kMaxTableLines = 100;
inline constexpr int kMaxTableLineWidth = 1000;

// The property pop-up for the one selected object. Cancelling restores the
// label as it was when the pop-up opened.
bool properties(const EditContext& ctx);
// A table of the rows, columns, line style, line width (dots) and
// background the "新建表格" page answers, over the printable area, at the
// bottom of the drawing order.
CDrawObj* newTable(const EditContext& ctx);
// Adds the objects of a chosen template and selects them.
bool insertTemplate(const EditContext& ctx);
// The "选择背景" page's answer becomes the label's background pattern.
bool chooseBackground(const EditContext& ctx);
bool setLabelBackground(const EditContext& ctx, const QString& name);

// Lets the user pick a region of the screen; nothing when cancelled.
using ScreenGrabber = std::function<std::optional<QImage>()>;
// The grabbed picture as a new image object at the printable origin.
CDrawObj* screenCapture(const EditContext& ctx, const ScreenGrabber& grab);

} // namespace DialogCommands

} // namespace tessaryn
