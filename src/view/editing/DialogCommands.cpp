/*
 * Commands that ask the user through UiHost and then change the document: the properties page, new
 * tables, inserted templates, label backgrounds and screen captures. The commands that add objects
 * select exactly those objects through selectOnly. selectOnly emits one changed notice and
 * repaints the whole view.
 */
#include "view/editing/DialogCommands.h"

#include "document/CTessarynDoc.h"
#include "document/TemplateStore.h"
#include "objects/CDrawRect.h"
#include "objects/CDrawTable.h"
#include "objects/KindCode.h"
#include "platform/Folders.h"
#include "platform/Settings.h"
#include "platform/Translator.h"
#include "platform/UiHost.h"
#include "view/Selection.h"
#include "view/editing/ArrangeCommands.h"
#include "view/tools/ToolView.h"

#include <memory>

namespace tessaryn::DialogCommands {

namespace {

void selectOnly(const EditContext& ctx, const std::vector<CDrawObj*>& objects)
{
    {
        // Blocking signals avoids one changed notice per add.
        const QSignalBlocker quiet(&ctx.selection);
        ctx.selection.clear();
        for (CDrawObj* object : objects)
            ctx.selection.add(object);
    }
    emit ctx.selection.changed();
    if (ctx.view)
        ctx.view->invalidateAll();
}

} // namespace

bool properties(const EditContext& ctx)
{
    CDrawObj* only = ctx.selection.single();
    if (!only)
        return false;
    const QString guid = only->fields().guid;
    CTessarynDoc& doc = ctx.document;
    // The snapshot is the point RevertToCurrent returns to on cancel. The history is off while the
    // page runs, and its earlier state is then restored rather than forced on.
    doc.TakeSnapshot(QStringLiteral("弹出属性窗口前的还原点"));
    const bool wasOn = doc.history().enabled();
    doc.history().setEnabled(false);
    const PropertyDialogAnswer answer = UiHost::current().ask(PropertyDialogQuestion{});
    doc.history().setEnabled(wasOn);
    if (!answer.answered) {
        // Whatever the page changed goes; the object is selected again.
        ctx.selection.clear();
        doc.RevertToCurrent();
        // The old pointer is not reused: the object is found again by its guid after the revert.
        for (CDrawObj* object : doc.objectList())
            if (object->fields().guid == guid)
                ctx.selection.add(object);
        return false;
    }
    // The page's changes were made with the history off: they become one step.
    doc.recordChange(QStringLiteral("属性改变"), LabelChange::Properties);
    return true;
}

CDrawObj* newTable(const EditContext& ctx)
{
    const NewTableAnswer answer = UiHost::current().ask(NewTableQuestion{});
    const int rows = answer.rows;
    const int columns = answer.columns;
    const int style = answer.lineStyle;
    const int width = answer.lineWidth;
    const QString background = answer.background;
    // A cancel or any out-of-range answer creates nothing; kMaxTableLines bounds both rows and
    // columns.
    if (!answer.answered || rows < 1 || columns < 1 || rows > kMaxTableLines || columns > kMaxTableLines
        || width < 0 || width > kMaxTableLineWidth)
        return nullptr;
    const LabelSettings& label = ctx.document.labelSettings();
    // The table fills the printable area from its origin.
    auto* table = new CDrawTable({0, 0, label.printableWidth(), label.printableHeight()}, rows, columns);
    table->fields().penStyle = style;
    // Line width is given in dots and stored in logical units, 100 per dot: 2 becomes (200, 200).
    table->fields().penWidth = QPoint(width * 100, width * 100);
    table->fields().background = background;
    ctx.document.AddObject(table);
    selectOnly(ctx, {table});
    table->announceCreated(ctx.view);
    // The new table is the head of the selection, so moving it to the bottom of the drawing order
    // puts it under existing objects. moveLayer records that change itself.
    ArrangeCommands::moveLayer(ctx, ArrangeCommands::Layer::Bottom);
    return table;
}

bool insertTemplate(const EditContext& ctx)
{
    // The objects the template appended are those past the old count; the min covers a list that
    // got shorter.
    const size_t before = ctx.document.objectList().size();
    if (!TemplateStore::InsertTemplate(ctx.document))
        return false;
    const auto& objects = ctx.document.objectList();
    selectOnly(ctx, std::vector<CDrawObj*>(objects.begin() + qsizetype(std::min(before, objects.size())),
                                           objects.end()));
    return true;
}

bool setLabelBackground(const EditContext& ctx, const QString& name)
{
    // An empty name, or the current background, changes nothing and returns false.
    if (name.isEmpty() || name == ctx.document.labelSettings().background)
        return false;
    ctx.document.settings().background = name;
    ctx.document.recordChange(QStringLiteral("图片文字色设置改变"));
    ctx.document.RefreshViews(false);
    return true;
}

bool chooseBackground(const EditContext& ctx)
{
    const BackgroundAnswer answer = UiHost::current().ask(BackgroundQuestion{});
    return answer.answered && setLabelBackground(ctx, answer.background);
}

CDrawObj* screenCapture(const EditContext& ctx, const ScreenGrabber& grab)
{
    // No grabber, a failed grab or a null picture returns null before anything is written.
    const std::optional<QImage> picture = grab ? grab() : std::nullopt;
    if (!picture || picture->isNull())
        return nullptr;
    const QString folder = WritableDataFolder() + QStringLiteral("cache/capture/");
    MakeFolders(folder);
    // Each capture is saved under a new identifier in the capture cache folder.
    const QString file = folder + NewGuidText() + QStringLiteral(".bmp");
    if (!picture->save(file, "BMP")) {
        showMessage(QStringLiteral("保存截屏失败"));
        return nullptr;
    }
    // The box is the picture's pixel size taken as dots, in logical units (100 per pixel).
    auto* image = new CDrawRect({0, 0, picture->width() * 100, picture->height() * 100}, kKindImage);
    image->fields().value = file;
    ctx.document.AddObject(image);
    // A saved label carries its pictures from now on.
    if (!ctx.document.PathName().isEmpty())
        ctx.document.storeResource(image->resourceName(), file);
    ctx.document.recordChange(QStringLiteral("插入截屏"));
    selectOnly(ctx, {image});
    return image;
}

} // namespace tessaryn::DialogCommands
