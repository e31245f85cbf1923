#pragma once

#include "view/editing/EditContext.h"

namespace tessaryn {

class CDrawTable;

// Rows, columns, merges and cell backgrounds of the one selected table.
// Every command does nothing unless exactly one table is selected.
namespace TableCommands {

CDrawTable* selectedTable(const EditContext& ctx);
bool insertRow(const EditContext& ctx, bool before);
bool insertColumn(const EditContext& ctx, bool before);
// The selected rows (columns), last to first; the last row or column of
// the table stays ("表格至少需要一行" / "表格至少需要一列").
bool deleteRows(const EditContext& ctx);
bool deleteColumns(const EditContext& ctx);
bool canMerge(const EditContext& ctx);
bool merge(const EditContext& ctx);
bool canSplit(const EditContext& ctx);
bool split(const EditContext& ctx);
// The "单元格属性" page; its answer becomes the background of every cell
// of the range not covered by a merge.
bool cellProperties(const EditContext& ctx);

} // namespace TableCommands

} // namespace tessaryn
