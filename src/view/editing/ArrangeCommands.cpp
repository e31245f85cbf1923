/*
 * Arrange commands that act on the selection of an EditContext. Each one reads ctx.selection, then
 * edits the objects' position, degree or flip fields, or the document's object list, in place. It
 * repaints through the view when there is one and otherwise lets the object invalidate itself. It
 * then records one history step on ctx.document. Rotation and alignment write the position field
 * directly, so they also move locked objects. Nudge goes through moveTo instead.
 */
#include "view/editing/ArrangeCommands.h"

#include "document/CTessarynDoc.h"
#include "objects/CDrawObj.h"
#include "objects/CDrawTable.h"
#include "objects/KindCode.h"
#include "view/Selection.h"
#include "view/tools/ToolView.h"

#include <algorithm>
#include <optional>

namespace tessaryn::ArrangeCommands {

namespace {

void repaint(const EditContext& ctx, CDrawObj* object)
{
    if (ctx.view)
        ctx.view->invalidateObject(object);
    else
        object->invalidate();
}

// Moves an object to a rectangle, also when it is locked: alignment moves
// locked objects like the position fields of the pages do.
void place(const EditContext& ctx, CDrawObj* object, const LogicalRect& r)
{
    // Repainting both before and after the change clears the old area and draws the new one.
    repaint(ctx, object);
    object->fields().position = r;
    repaint(ctx, object);
}

int halfDots(int length)
{
    // Half a length, rounded down to whole dots (multiples of 100 logical units): 1250 gives 625,
    // which becomes 600.
    return ((length / 2) / 100) * 100;
}

} // namespace

bool moveLayer(const EditContext& ctx, Layer layer)
{
    CDrawObj* head = ctx.selection.head();
    if (!head)
        return false;
    // The list is the drawing order, with the last entry drawn on top. It is edited in place
    // through a const_cast because the document only hands out a const reference.
    auto& list = const_cast<std::vector<CDrawObj*>&>(ctx.document.objectList());
    const auto found = std::find(list.begin(), list.end(), head);
    if (found == list.end())
        return false;
    // The index is taken before any erase. Up and Down swap the head with its neighbour and do
    // nothing at either end of the list.
    const size_t at = size_t(found - list.begin());
    switch (layer) {
    case Layer::Top:
        list.erase(found);
        list.push_back(head);
        break;
    case Layer::Bottom:
        list.erase(found);
        list.insert(list.begin(), head);
        break;
    case Layer::Up:
        if (at + 1 < list.size())
            std::swap(list[at], list[at + 1]);
        break;
    case Layer::Down:
        if (at > 0)
            std::swap(list[at], list[at - 1]);
        break;
    }
    repaint(ctx, head);
    // The stacking order is part of the label: undo brings it back.
    ctx.document.recordChange(QStringLiteral("层次改变"));
    return true;
}

bool rotate(const EditContext& ctx, int angle)
{
    bool changed = false;
    for (CDrawObj* object : ctx.selection.objects()) {
        DrawObjectFields& f = object->fields();
        if (f.degree == angle)
            continue;
        // The suggested size is taken before the degree changes; an empty size means the kind has
        // none.
        const QSize size = object->suggestedSize(ctx.view);
        repaint(ctx, object);
        LogicalRect& r = f.position;
        // The box in the content's own orientation.
        const bool turned = f.degree == 90 || f.degree == 270;
        // Example: a box 200 wide and 100 high at 90 degrees has content 100 wide and 200 high.
        const int contentWidth = turned ? r.height() : r.width();
        const int contentHeight = turned ? r.width() : r.height();
        f.degree = short(angle);
        // Kinds without a suggested size (shapes, boxes, tables) keep their
        // own box, turned, rather than shrinking to nothing.
        const int w = size.isEmpty() ? std::abs(contentWidth) : size.width();
        const int h = size.isEmpty() ? std::abs(contentHeight) : size.height();
        const bool upright = angle == 0 || angle == 180;
        // Only right and bottom move, so the top-left corner stays put. Example: content 300 by
        // 100 turned to 90 gives a box 100 wide and 300 high.
        r.right = r.left + (upright ? w : h);
        r.bottom = r.top + (upright ? h : w);
        repaint(ctx, object);
        changed = true;
    }
    if (changed) {
        ctx.document.recordChange(QStringLiteral("旋转") + QString::number(angle) + QStringLiteral("度"));
    }
    return changed;
}

bool flip(const EditContext& ctx, int mode)
{
    bool changed = false;
    for (CDrawObj* object : ctx.selection.objects()) {
        if (object->fields().flip == mode)
            continue;
        object->fields().flip = mode;
        repaint(ctx, object);
        changed = true;
    }
    if (changed) {
        static const QString kSummaries[] = {QStringLiteral("取消翻转"), QStringLiteral("垂直翻转"),
                                             QStringLiteral("水平翻转")};
        // The mode is clamped only to pick the summary; the field keeps the value it was given.
        ctx.document.recordChange(kSummaries[std::clamp(mode, 0, 2)]);
    }
    return changed;
}

void alignToArea(const EditContext& ctx, Align align)
{
    const LabelSettings& label = ctx.document.labelSettings();
    // Positions are relative to the printable area, so it spans 0 to W across and 0 to H down.
    const int W = label.printableWidth();
    const int H = label.printableHeight();
    for (CDrawObj* object : ctx.selection.objects()) {
        LogicalRect r = object->position();
        const int width = r.width();
        const int height = r.height();
        switch (align) {
        case Align::Left: r = r.translated(-r.left, 0); break;
        case Align::Middle: {
            // Centre of the printable width, rounded down to whole dots. Example: W = 4850 gives c
            // = 2400, and a width of 1250 gives h = 600, so the box becomes 1800 to 3000. The box
            // is rebuilt from its half width, and it is clipped to 0 to 2c.
            const int c = ((W / 100) / 2) * 100;
            const int h = halfDots(width);
            r.left = std::max(0, c - h);
            r.right = std::min(c + h, 2 * c);
            break;
        }
        case Align::Right: r.left = W - width; r.right = W; break;
        case Align::Top: r = r.translated(0, -r.top); break;
        case Align::Center: {
            // The same centring as Middle, applied to the height.
            const int c = (H / 200) * 100;
            const int h = halfDots(height);
            r.top = std::max(0, c - h);
            r.bottom = std::min(c + h, 2 * c);
            break;
        }
        case Align::Bottom: r.top = H - height; r.bottom = H; break;
        case Align::Width: r.left = 0; r.right = W; break;
        case Align::Height: r.top = 0; r.bottom = H; break;
        }
        place(ctx, object, r);
        // Only Width and Height change the size as well as the place, so only they call
        // afterPropertyChange.
        if (align == Align::Width || align == Align::Height)
            object->afterPropertyChange();
    }
    // One step is recorded for the whole command, after every object has moved.
    ctx.document.recordChange(QStringLiteral("对齐方式改变"));
}

void alignToHead(const EditContext& ctx, Align align)
{
    CDrawObj* head = ctx.selection.head();
    if (!head)
        return;
    const LogicalRect R = head->position();
    // Centre as the left edge plus half the width rounded down to whole dots. Example: left 300
    // and width 1250 give 300 + 600 = 900.
    const auto centreX = [](const LogicalRect& x) { return x.left + (x.width() / 200) * 100; };
    const auto centreY = [](const LogicalRect& x) { return x.top + (x.height() / 200) * 100; };
    for (CDrawObj* object : ctx.selection.objects()) {
        // The head is the reference and does not move.
        if (object == head)
            continue;
        LogicalRect r = object->position();
        switch (align) {
        case Align::Left: r = r.translated(R.left - r.left, 0); break;
        case Align::Middle: r = r.translated(centreX(R) - centreX(r), 0); break;
        case Align::Right: r = r.translated(R.right - r.right, 0); break;
        case Align::Top: r = r.translated(0, R.top - r.top); break;
        case Align::Center: r = r.translated(0, centreY(R) - centreY(r)); break;
        case Align::Bottom: r = r.translated(0, R.bottom - r.bottom); break;
        // Width and Height keep the object's left or top edge and copy the head's size.
        case Align::Width: r.right = r.left + R.width(); break;
        case Align::Height: r.bottom = r.top + R.height(); break;
        }
        place(ctx, object, r);
        if (align == Align::Width || align == Align::Height)
            object->afterPropertyChange();
    }
    ctx.document.recordChange(QStringLiteral("对齐方式改变"));
}

bool nudge(const EditContext& ctx, int dx, int dy, int& counter)
{
    if (ctx.selection.isEmpty())
        return false;
    // Counter 0 moves 1 dot (100 units), counter 1 moves 2 dots, and so on; the caller resets the
    // counter to 0.
    const int step = (counter + 1) * 100;
    ++counter;
    for (CDrawObj* object : ctx.selection.objects())
        object->moveTo(object->position().translated(dx * step, dy * step), nullptr);
    // The panes show one object's position; a group's has nothing to show.
    ctx.document.recordChange(QStringLiteral("移动位置"),
                              ctx.selection.size() == 1 ? std::optional(LabelChange::Position) : std::nullopt);
    return true;
}

bool autoSize(const EditContext& ctx)
{
    if (ctx.selection.isEmpty())
        return false;
    for (CDrawObj* object : ctx.selection.objects()) {
        repaint(ctx, object);
        // Tables are checked first, so their suggested size is never consulted.
        if (auto* table = dynamic_cast<CDrawTable*>(object)) {
            // A table fills the printable area with even rows and columns.
            const LabelSettings& label = ctx.document.labelSettings();
            LogicalRect& r = table->fields().position;
            r.right = r.left + label.printableWidth();
            r.bottom = r.top + label.printableHeight();
            table->equalizeColumns();
            table->equalizeRows();
        } else if (!object->suggestedSize(ctx.view).isEmpty()) {
            // Shapes and boxes have no size of their own to go back to:
            // they keep theirs instead of shrinking to nothing.
            object->autoSize(ctx.view);
        }
        repaint(ctx, object);
    }
    // Automatic widths are recomputed once, after every object has been resized.
    ctx.document.RecalcAutoWidth(false);
    ctx.document.recordChange(QStringLiteral("调整为建议大小"));
    return true;
}

} // namespace tessaryn::ArrangeCommands
