/*
 * Commands on the one selected table, found through selectedTable(). Each command reads the
 * table's current cell range, edits rows, columns, merges or backgrounds, then calls changed().
 * That call repaints the table and records one history entry with the command's summary.
 * canMerge() and canSplit() serve both as menu rules and as guards inside merge() and split().
 */
#include "view/editing/TableCommands.h"

#include "document/CTessarynDoc.h"
#include "objects/CDrawTable.h"
#include "objects/KindCode.h"
#include "platform/Translator.h"
#include "platform/UiHost.h"
#include "view/Selection.h"
#include "view/tools/ToolView.h"


namespace tessaryn::TableCommands {

namespace {

// The view repaints the table's region only when there is a view; the table itself is always
// invalidated and one history entry is recorded.
void changed(const EditContext& ctx, CDrawTable* table, const QString& summary)
{
    if (ctx.view)
        ctx.view->invalidateObject(table);
    table->invalidate();
    ctx.document.recordChange(summary);
}

} // namespace

CDrawTable* selectedTable(const EditContext& ctx)
{
    // A table is returned only when exactly one object is selected, its kind is table and the cast
    // succeeds; otherwise nullptr.
    CDrawObj* only = ctx.selection.single();
    return only && only->shape() == kKindTable ? dynamic_cast<CDrawTable*>(only) : nullptr;
}

bool insertRow(const EditContext& ctx, bool before)
{
    CDrawTable* table = selectedTable(ctx);
    if (!table)
        return false;
    const CDrawTable::CellRange& r = table->cellRange();
    // The index comes from the range edge: with rows 2 to 4 selected, before passes 1 and after
    // passes 4.
    table->insertRow(before ? r.firstRow - 1 : r.lastRow, 0, true);
    changed(ctx, table, QStringLiteral("插入一行"));
    return true;
}

bool insertColumn(const EditContext& ctx, bool before)
{
    CDrawTable* table = selectedTable(ctx);
    if (!table)
        return false;
    const CDrawTable::CellRange& r = table->cellRange();
    table->insertColumn(before ? r.firstColumn - 1 : r.lastColumn, 0);
    changed(ctx, table, QStringLiteral("插入一列"));
    return true;
}

bool deleteRows(const EditContext& ctx)
{
    CDrawTable* table = selectedTable(ctx);
    if (!table)
        return false;
    // A copy, so the loop bounds stay those from before the first deletion.
    const CDrawTable::CellRange r = table->cellRange();
    bool any = false;
    // Going from the last row down means deleting one row never moves the rows still to go. If
    // every row of a three-row table is selected, two rows go and the message stops the loop, so
    // true is returned.
    for (int row = r.lastRow; row >= r.firstRow; --row) {
        if (table->rowCount() == 1) {
            showMessage(QStringLiteral("表格至少需要一行"));
            break;
        }
        // A row that deleteRow refuses does not end the loop; any stays true once one deletion
        // succeeded.
        any = table->deleteRow(row) || any;
    }
    if (any)
        changed(ctx, table, QStringLiteral("删除行"));
    return any;
}

bool deleteColumns(const EditContext& ctx)
{
    CDrawTable* table = selectedTable(ctx);
    if (!table)
        return false;
    const CDrawTable::CellRange r = table->cellRange();
    bool any = false;
    // Same order and stop rule as deleteRows, applied to columns.
    for (int column = r.lastColumn; column >= r.firstColumn; --column) {
        if (table->columnCount() == 1) {
            showMessage(QStringLiteral("表格至少需要一列"));
            break;
        }
        any = table->deleteColumn(column) || any;
    }
    if (any)
        changed(ctx, table, QStringLiteral("删除列"));
    return any;
}

bool canMerge(const EditContext& ctx)
{
    const CDrawTable* table = selectedTable(ctx);
    if (!table)
        return false;
    const CDrawTable::CellRange& r = table->cellRange();
    // Merging needs a range of more than one cell, in either direction.
    return r.firstRow != r.lastRow || r.firstColumn != r.lastColumn;
}

bool merge(const EditContext& ctx)
{
    if (!canMerge(ctx))
        return false;
    CDrawTable* table = selectedTable(ctx);
    const CDrawTable::CellRange r = table->cellRange();
    table->merge(r.firstRow, r.firstColumn, r.lastRow, r.lastColumn);
    changed(ctx, table, QStringLiteral("合并单元格"));
    return true;
}

bool canSplit(const EditContext& ctx)
{
    const CDrawTable* table = selectedTable(ctx);
    // Splitting needs some merge inside the current range.
    return table && table->rangeHasMerge();
}

bool split(const EditContext& ctx)
{
    if (!canSplit(ctx))
        return false;
    CDrawTable* table = selectedTable(ctx);
    const CDrawTable::CellRange r = table->cellRange();
    table->unmergeRange(r.firstRow, r.firstColumn, r.lastRow, r.lastColumn);
    changed(ctx, table, QStringLiteral("取消合并单元格"));
    return true;
}

bool cellProperties(const EditContext& ctx)
{
    CDrawTable* table = selectedTable(ctx);
    if (!table)
        return false;
    const CDrawTable::CellRange r = table->cellRange();
    // The page starts from the first cell's background, or from an empty one when that cell is
    // missing.
    const TableCell* first = table->cellAt(r.firstRow, r.firstColumn);
    CellBackgroundQuestion question;
    question.current = first ? first->background : QString();
    const CellBackgroundAnswer answer = UiHost::current().ask(question);
    // A cancelled page changes nothing and records no history.
    if (!answer.answered)
        return false;
    const QString& background = answer.background;
    for (int row = r.firstRow; row <= r.lastRow; ++row) {
        for (int column = r.firstColumn; column <= r.lastColumn; ++column) {
            TableCell* cell = table->cellAt(row, column);
            // Cells covered by a merge keep their background; missing cells are skipped.
            if (cell && !cell->BeMerged)
                cell->background = background;
        }
    }
    // The entry is recorded even when the answer equals the old background.
    changed(ctx, table, QStringLiteral("单元格格式改变"));
    return true;
}

} // namespace tessaryn::TableCommands
