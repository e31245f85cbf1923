/*
 * Changes the font size of the selected text objects, either one step through kSizes or to the
 * largest size that fits the printable area. Other selected objects are skipped. Each command
 * records a single history entry only when at least one object changed, and returns false
 * otherwise.
 */
#include "view/editing/FontCommands.h"

#include "document/CTessarynDoc.h"
#include "objects/CDrawObj.h"
#include "objects/KindCode.h"
#include "objects/TextRenderer.h"
#include "view/Selection.h"
#include "view/tools/ToolView.h"

#include <algorithm>
#include <functional>

namespace tessaryn::FontCommands {

namespace {

// next gives the new size for a current size, or nothing to leave that object as it is; each
// changed object refits its box to the view, which may be null.
bool step(const EditContext& ctx, const std::function<std::optional<short>(short)>& next)
{
    bool changed = false;
    for (CDrawObj* object : ctx.selection.objects()) {
        if (object->shape() != kKindText)
            continue;
        const std::optional<short> size = next(object->fields().fontsize);
        if (!size)
            continue;
        object->fields().fontsize = *size;
        object->autoSize(ctx.view);
        changed = true;
    }
    if (changed) {
        ctx.document.recordChange(QStringLiteral("改变字体大小"));
    }
    return changed;
}

} // namespace

bool bigger(const EditContext& ctx)
{
    return step(ctx, [](short current) -> std::optional<short> {
        // upper_bound finds the first listed size above the current one: 12 becomes 14, an
        // unlisted 13 also becomes 14, and 152 or more gives nothing.
        const auto it = std::upper_bound(kSizes.begin(), kSizes.end(), current);
        return it == kSizes.end() ? std::nullopt : std::optional<short>(*it);
    });
}

bool smaller(const EditContext& ctx)
{
    return step(ctx, [](short current) -> std::optional<short> {
        // lower_bound finds the first size not below the current one, and the step takes the entry
        // before it: 14 becomes 12, 13 becomes 12, and 5 or less gives nothing.
        const auto it = std::lower_bound(kSizes.begin(), kSizes.end(), current);
        return it == kSizes.begin() ? std::nullopt : std::optional<short>(*(it - 1));
    });
}

bool maximum(const EditContext& ctx)
{
    const LabelSettings& label = ctx.document.labelSettings();
    const int W = label.printableWidth();
    const int H = label.printableHeight();
    bool changed = false;
    for (CDrawObj* object : ctx.selection.objects()) {
        if (object->shape() != kKindText)
            continue;
        DrawObjectFields& f = object->fields();
        const QSize fit = TextRenderer::suggestFontSize(W, H, f.fontname, f.fontbold, f.fontitalic, f.fontunderline,
                                                        object->resolvedValue(0, true));
        // The height is kept at least 1 and the width at least 0; both are clamped so they fit a
        // short.
        const short size = short(std::clamp(fit.height(), 1, 32767));
        const short width = short(std::clamp(fit.width(), 0, 32767));
        if (f.fontsize == size && f.fontwidth == width)
            continue;
        f.fontsize = size;
        f.fontwidth = width;
        // The box takes the printable size from its own top-left corner, so an object that does
        // not start at the origin can reach past the area.
        f.position.right = f.position.left + W;
        f.position.bottom = f.position.top + H;
        object->invalidate();
        changed = true;
    }
    if (changed) {
        ctx.document.recordChange(QStringLiteral("改变字体大小"));
    }
    return changed;
}

} // namespace tessaryn::FontCommands
