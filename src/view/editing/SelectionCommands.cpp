/*
 * Selects every object or deletes the selected ones. Both wrap their selection changes in a
 * QSignalBlocker and then emit changed() once, so listeners see one update rather than one per
 * object.
 */
#include "view/editing/SelectionCommands.h"

#include "document/CTessarynDoc.h"
#include "objects/CDrawObj.h"
#include "platform/Translator.h"
#include "platform/UiHost.h"
#include "view/Selection.h"
#include "view/tools/ToolBox.h"
#include "view/tools/ToolView.h"

namespace tessaryn::SelectionCommands {

bool selectAll(const EditContext& ctx, bool add)
{
    const auto& objects = ctx.document.objectList();
    if (objects.empty())
        return false;
    {
        // Blocking the signals keeps the clear and every add from each emitting changed().
        const QSignalBlocker quiet(&ctx.selection);
        if (!add)
            ctx.selection.clear();
        for (CDrawObj* object : objects)
            ctx.selection.add(object);
    }
    emit ctx.selection.changed();
    if (ctx.view)
        ctx.view->invalidateAll();
    return true;
}

// True as soon as any selected object is locked; an empty selection gives false.
bool anyLocked(const EditContext& ctx)
{
    for (const CDrawObj* object : ctx.selection.objects())
        if (object->fields().locked)
            return true;
    return false;
}

bool deleteSelection(const EditContext& ctx)
{
    if (ctx.selection.isEmpty())
        return false;
    if (anyLocked(ctx)) {
        UiHost::current().messageBox(Translate(QStringLiteral("锁定的对象禁止删除。")), QString(),
                                     UiHost::Icon::Warning);
        return false;
    }
    // The list is copied because the selection is emptied before the loop runs.
    const std::vector<CDrawObj*> doomed = ctx.selection.objects();
    // The current tool is ended before its objects go, and only when both tools and view exist.
    if (ctx.tools && ctx.view)
        ctx.tools->cancel(*ctx.view);
    {
        const QSignalBlocker quiet(&ctx.selection);
        ctx.selection.clear();
    }
    for (CDrawObj* object : doomed) {
        // Without a view the object invalidates itself, since nothing can repaint a region.
        if (ctx.view)
            ctx.view->invalidateObject(object);
        else
            object->invalidate();
        ctx.document.RemoveObject(object);
        object->remove();
    }
    emit ctx.selection.changed();
    ctx.document.RecalcAutoWidth(false);
    // One history entry covers the whole delete, however many objects it removed.
    ctx.document.recordChange(QStringLiteral("删除对象"), LabelChange::Selection);
    return true;
}

} // namespace tessaryn::SelectionCommands
