/*
 * Exposes one table's cells to pages by identifier: every member finds the table again through the
 * control, so getters read zeros or empty values once it is gone. Commands either set a cell range
 * or run a designer table command on a one-table selection, then publish. After each control
 * change a snapshot of all properties is compared with the last one, and changed is emitted only
 * when a value moved.
 */
#include "automation/ITableCells.h"

#include "automation/BridgeCall.h"
#include "automation/ICTessarynCtrl.h"
#include "objects/CDrawTable.h"
#include "objects/KindCode.h"
#include "view/Selection.h"
#include "view/editing/TableCommands.h"


#include <algorithm>

namespace tessaryn {

ITableCells::ITableCells(ICTessarynCtrl* control, const QString& guid, QObject* parent)
    : QObject(parent)
    , m_control(control)
    , m_guid(guid)
{
    // Taken at construction so the first refresh signals only a real difference.
    m_last = snapshot();
    if (control)
        connect(control, &ICTessarynCtrl::changed, this, &ITableCells::refresh);
}

CDrawTable* ITableCells::table() const
{
    CDrawObj* o = m_control ? m_control->findObject(m_guid) : nullptr;
    // The kind check comes before the cast; any other kind of object with this identifier counts
    // as no table.
    return o && o->shape() == kKindTable ? dynamic_cast<CDrawTable*>(o) : nullptr;
}

int ITableCells::RowCount() const { const CDrawTable* t = table(); return t ? t->rowCount() : 0; }
int ITableCells::ColumnCount() const { const CDrawTable* t = table(); return t ? t->columnCount() : 0; }
int ITableCells::FirstRow() const { const CDrawTable* t = table(); return t ? t->cellRange().firstRow : 0; }
int ITableCells::FirstColumn() const { const CDrawTable* t = table(); return t ? t->cellRange().firstColumn : 0; }
int ITableCells::LastRow() const { const CDrawTable* t = table(); return t ? t->cellRange().lastRow : 0; }
int ITableCells::LastColumn() const { const CDrawTable* t = table(); return t ? t->cellRange().lastColumn : 0; }

QString ITableCells::Background() const
{
    const CDrawTable* t = table();
    // Only the range's top-left cell is read, whatever the rest of the range holds.
    const TableCell* cell = t ? t->cellAt(t->cellRange().firstRow, t->cellRange().firstColumn) : nullptr;
    return cell ? cell->background : QString();
}

bool ITableCells::CanMerge() const
{
    const CDrawTable* t = table();
    if (!t)
        return false;
    const CDrawTable::CellRange& r = t->cellRange();
    // True once the range covers more than one cell, for example rows 1 to 1 and columns 0 to 2.
    return r.firstRow != r.lastRow || r.firstColumn != r.lastColumn;
}

bool ITableCells::CanSplit() const
{
    const CDrawTable* t = table();
    return t && t->rangeHasMerge();
}

bool ITableCells::SelectCells(int row1, int column1, int row2, int column2)
{
    const BridgeCall call;
    CDrawTable* t = table();
    // An empty grid has no cell to clamp to, since rowCount() - 1 would be -1.
    if (!t || t->rowCount() == 0 || t->columnCount() == 0)
        return false;
    const auto row = [t](int r) { return std::clamp(r, 0, t->rowCount() - 1); };
    const auto column = [t](int c) { return std::clamp(c, 0, t->columnCount() - 1); };
    // Corners are ordered, then clamped: on a 3 by 4 table, SelectCells(5, 2, -1, 0) becomes rows
    // 0 to 2 and columns 0 to 2.
    t->setCellRange({row(std::min(row1, row2)), column(std::min(column1, column2)), row(std::max(row1, row2)),
                     column(std::max(column1, column2))});
    t->invalidate();
    m_control->publish();
    return true;
}

// The designer's table commands work on the one selected table; here that
// is this table, whatever the view has selected.
template<typename Command>
bool ITableCells::run(Command command)
{
    const BridgeCall call;
    CDrawTable* t = table();
    if (!t)
        return false;
    Selection only;
    only.add(t);
    const bool done = command(EditContext{m_control->document(), only, nullptr, nullptr});
    // Published whether or not the command did anything, so pages read the table again either way.
    m_control->publish();
    return done;
}

bool ITableCells::InsertRow(bool before)
{
    return run([before](const EditContext& ctx) { return TableCommands::insertRow(ctx, before); });
}

bool ITableCells::InsertColumn(bool before)
{
    return run([before](const EditContext& ctx) { return TableCommands::insertColumn(ctx, before); });
}

bool ITableCells::DeleteRows() { return run(TableCommands::deleteRows); }
bool ITableCells::DeleteColumns() { return run(TableCommands::deleteColumns); }
bool ITableCells::Merge() { return run(TableCommands::merge); }
bool ITableCells::Split() { return run(TableCommands::split); }
bool ITableCells::CellProperties()
{
    const BridgeCall call;
    if (!table())
        return false;
    // True only means the table existed when asked; the command's own result is dropped when it
    // runs later.
    BridgeCall::afterReturn(this, [this] { run(TableCommands::cellProperties); }); // the dialog is a page
    return true;
}

QVariantList ITableCells::snapshot() const
{
    return {RowCount(), ColumnCount(), FirstRow(), FirstColumn(), LastRow(), LastColumn(), Background(),
            CanMerge(), CanSplit()};
}

void ITableCells::Refresh()
{
    const BridgeCall call;
    refresh();
}

void ITableCells::refresh()
{
    QVariantList now = snapshot();
    // Equal snapshots emit nothing, so pages are not told of changes that moved no property.
    if (now == m_last)
        return;
    m_last = std::move(now);
    emit changed();
}

} // namespace tessaryn
