/*
 * Keeps every editing command as one row of a table: its number, menu text, key, an action and a
 * rule for when it may run. The constructor fills the table once through build(), and find(),
 * enabled() and run() look rows up by number. Each row's lambdas capture this, so they always act
 * on the object that built them. The member commands make a fresh EditContext from context() and
 * hand it to the namespaced command functions. Only the internal clipboard text, the nudge counter
 * and the screen grabber are kept here between runs.
 */
#include "view/editing/EditCommands.h"

#include "document/CTessarynDoc.h"
#include "view/Selection.h"
#include "view/editing/ClipboardCommands.h"
#include "view/editing/FontCommands.h"
#include "view/editing/SelectionCommands.h"
#include "view/editing/TableCommands.h"
#include "view/tools/ToolView.h"

namespace tessaryn {

using ArrangeCommands::Align;
using ArrangeCommands::Layer;

EditCommands::EditCommands(CTessarynDoc& document, Selection& selection, ToolView* view, ToolBox* tools)
    : m_document(document)
    , m_selection(selection)
    , m_view(view)
    , m_tools(tools)
{
    // The table exists only after this call, so find(), enabled() and run() see no commands before
    // it.
    build();
}

// A linear search in table order; an unknown number gives nullptr, and if a number appeared twice
// the earlier row would win.
const EditCommands::Command* EditCommands::find(int id) const
{
    for (const Command& c : m_table)
        if (c.id == id)
            return &c;
    return nullptr;
}

bool EditCommands::enabled(int id) const
{
    const Command* c = find(id);
    return c && c->enabled();
}

// The rule is checked again at run time, so a stale menu cannot run a disabled command. True means
// only that the action was called, because run() returns nothing; a delete that refuses locked
// objects still counts as run.
bool EditCommands::run(int id)
{
    const Command* c = find(id);
    if (!c || !c->enabled())
        return false;
    c->run();
    return true;
}

bool EditCommands::hasSelection() const
{
    return !m_selection.isEmpty();
}

bool EditCommands::tableSelected() const
{
    return TableCommands::selectedTable(context()) != nullptr;
}

// The selection is emptied before the document steps back, even when there is no step to undo.
bool EditCommands::undo()
{
    m_selection.clear();
    return m_document.Undo();
}

bool EditCommands::redo()
{
    m_selection.clear();
    return m_document.Redo();
}

bool EditCommands::selectAll(bool add)
{
    return SelectionCommands::selectAll(context(), add);
}

// With nothing selected the clipboard keeps its old text rather than being emptied.
void EditCommands::copy()
{
    if (hasSelection())
        m_clipboard = ClipboardCommands::copyText(context());
}

// Copies first, while the objects are still selected. If the delete then refuses, for example
// because an object is locked, the clipboard already holds the copy and false is returned.
bool EditCommands::cut()
{
    if (!hasSelection())
        return false;
    copy();
    return deleteSelection();
}

// True only when at least one object was pasted; every paste is shifted by kPasteOffset.
bool EditCommands::paste()
{
    return !ClipboardCommands::paste(context(), m_clipboard, ClipboardCommands::kPasteOffset).empty();
}

bool EditCommands::deleteSelection()
{
    return SelectionCommands::deleteSelection(context());
}

// The counter is passed by reference and may change on each nudge; keyReleased() sets it back to
// 0.
bool EditCommands::nudge(int dx, int dy)
{
    return ArrangeCommands::nudge(context(), dx, dy, m_nudgeCounter);
}

bool EditCommands::mirror()
{
    return ClipboardCommands::mirrorCopy(context(), m_clipboard) != nullptr;
}

bool EditCommands::properties()
{
    return DialogCommands::properties(context());
}

CDrawObj* EditCommands::newTable()
{
    return DialogCommands::newTable(context());
}

bool EditCommands::insertTemplate()
{
    return DialogCommands::insertTemplate(context());
}

bool EditCommands::chooseBackground()
{
    return DialogCommands::chooseBackground(context());
}

CDrawObj* EditCommands::screenCapture()
{
    return DialogCommands::screenCapture(context(), m_grabber);
}

// Each predicate is shared by many rows. The ctx lambda builds a new EditContext on every call
// instead of keeping one made at build time.
void EditCommands::build()
{
    const auto always = [] { return true; };
    const auto selected = [this] { return hasSelection(); };
    const auto table = [this] { return tableSelected(); };
    const auto add = [this](int id, const char* text, const char* key, std::function<void()> run,
                            std::function<bool()> enabled) {
        // Menu texts are UTF-8 because they hold Chinese characters; key texts are plain Latin-1.
        m_table.push_back({id, QString::fromUtf8(text), QString::fromLatin1(key), std::move(run), std::move(enabled)});
    };
    const auto ctx = [this] { return context(); };

    // Undo and redo ask the document whether a step exists, not the selection.
    add(kUndo, "撤销\tCtrl+Z", "Ctrl+Z", [this] { undo(); }, [this] { return m_document.CanUndo(); });
    add(kRedo, "恢复\tCtrl+Y", "Ctrl+Y", [this] { redo(); }, [this] { return m_document.CanRedo(); });
    add(kCut, "剪切\tCtrl+X", "Ctrl+X", [this] { cut(); }, selected);
    add(kCopy, "复制\tCtrl+C", "Ctrl+C", [this] { copy(); }, selected);
    // Paste depends only on the internal clipboard text, never on the system clipboard.
    add(kPaste, "粘贴\tCtrl+V", "Ctrl+V", [this] { paste(); }, [this] { return !m_clipboard.isEmpty(); });
    add(kDelete, "删除(&D)\tＤel", "Del", [this] { deleteSelection(); }, selected);
    // Select-all replaces the selection and the add-all row below adds to it; both need at least
    // one object in the document.
    add(kSelectAll, "全选\tCtrl+A", "Ctrl+A", [this] { selectAll(false); },
        [this] { return !m_document.objectList().empty(); });
    add(kAddAll, "全选", "", [this] { selectAll(true); }, [this] { return !m_document.objectList().empty(); });

    add(kToTop, "移动到顶层", "", [ctx] { ArrangeCommands::moveLayer(ctx(), Layer::Top); }, selected);
    add(kLayerUp, "上移一层", "", [ctx] { ArrangeCommands::moveLayer(ctx(), Layer::Up); }, selected);
    add(kLayerDown, "下移一层", "", [ctx] { ArrangeCommands::moveLayer(ctx(), Layer::Down); }, selected);
    add(kToBottom, "移动到底层", "", [ctx] { ArrangeCommands::moveLayer(ctx(), Layer::Bottom); }, selected);
    add(kAutoSize, "调整为建议大小", "", [ctx] { ArrangeCommands::autoSize(ctx()); }, selected);

    add(kRotate0, "取消旋转", "", [ctx] { ArrangeCommands::rotate(ctx(), 0); }, selected);
    add(kRotate90, "逆时针旋转90度", "", [ctx] { ArrangeCommands::rotate(ctx(), 90); }, selected);
    add(kRotate180, "逆时针旋转180度", "", [ctx] { ArrangeCommands::rotate(ctx(), 180); }, selected);
    add(kRotate270, "逆时针旋转270度", "", [ctx] { ArrangeCommands::rotate(ctx(), 270); }, selected);
    // The flip code is 2 for horizontal, 1 for vertical and 0 to cancel.
    add(kFlipHorizontal, "水平翻转", "", [ctx] { ArrangeCommands::flip(ctx(), 2); }, selected);
    add(kFlipVertical, "垂直翻转", "", [ctx] { ArrangeCommands::flip(ctx(), 1); }, selected);
    add(kFlipNone, "取消翻转", "", [ctx] { ArrangeCommands::flip(ctx(), 0); }, selected);

    // The six alignment rows differ only in number, text and Align value, so they are listed here
    // and added in the loop below.
    const std::pair<int, std::pair<const char*, Align>> aligns[] = {
        {kAlignLeft, {"左", Align::Left}},     {kAlignMiddle, {"水平居中", Align::Middle}},
        {kAlignRight, {"右", Align::Right}},   {kAlignTop, {"上", Align::Top}},
        {kAlignCenter, {"垂直居中", Align::Center}}, {kAlignBottom, {"下", Align::Bottom}},
    };
    for (const auto& [id, entry] : aligns) {
        const Align align = entry.second;
        // align is captured by value, so each row keeps its own Align after the loop variable
        // moves on.
        add(id, entry.first, "", [ctx, align] { ArrangeCommands::alignToArea(ctx(), align); }, selected);
    }

    add(kFontBigger, "变大", "", [ctx] { FontCommands::bigger(ctx()); }, selected);
    add(kFontSmaller, "变小", "", [ctx] { FontCommands::smaller(ctx()); }, selected);
    add(kFontMaximum, "最大", "", [ctx] { FontCommands::maximum(ctx()); }, selected);

    // Each press moves by one unit times whatever factor nudge() derives from the counter.
    add(kNudgeLeft, "左移\t<", "", [this] { nudge(-1, 0); }, selected);
    add(kNudgeRight, "右移\t>", "", [this] { nudge(1, 0); }, selected);
    add(kNudgeUp, "上移\t^", "", [this] { nudge(0, -1); }, selected);
    add(kNudgeDown, "下移\tv", "", [this] { nudge(0, 1); }, selected);

    add(kMirror, "创建镜像", "", [this] { mirror(); }, [ctx] { return ClipboardCommands::canMirror(ctx()); });
    // Enabled only for exactly one selected object, the case that DialogCommands::properties works
    // on.
    add(kProperties, "属性", "", [this] { properties(); }, [this] { return m_selection.size() == 1; });

    // The row and column commands need exactly one selected table; merge and split add their own
    // checks on the cell range.
    add(kRowBefore, "前插一行", "", [ctx] { TableCommands::insertRow(ctx(), true); }, table);
    add(kRowAfter, "后插一行", "", [ctx] { TableCommands::insertRow(ctx(), false); }, table);
    add(kColumnBefore, "前插一列", "", [ctx] { TableCommands::insertColumn(ctx(), true); }, table);
    add(kColumnAfter, "后插一列", "", [ctx] { TableCommands::insertColumn(ctx(), false); }, table);
    add(kDeleteRows, "删除行", "", [ctx] { TableCommands::deleteRows(ctx()); }, table);
    add(kDeleteColumns, "删除列", "", [ctx] { TableCommands::deleteColumns(ctx()); }, table);
    add(kMerge, "合并", "", [ctx] { TableCommands::merge(ctx()); }, [ctx] { return TableCommands::canMerge(ctx()); });
    add(kSplit, "拆分", "", [ctx] { TableCommands::split(ctx()); }, [ctx] { return TableCommands::canSplit(ctx()); });
    add(kCellProperties, "单元格属性", "", [ctx] { TableCommands::cellProperties(ctx()); }, table);

    add(kNewTable, "表格", "", [this] { newTable(); }, always);
    add(kTemplate, "模板", "", [this] { insertTemplate(); }, always);
    add(kBackground, "背景", "", [this] { chooseBackground(); }, always);
    // Screen capture is enabled only after setScreenGrabber() has supplied a non-empty function.
    add(kScreenCapture, "图面捕捉", "", [this] { screenCapture(); }, [this] { return bool(m_grabber); });
}

} // namespace tessaryn
