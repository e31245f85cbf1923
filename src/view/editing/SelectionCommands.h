#pragma once

#include "view/editing/EditContext.h"

namespace tessaryn {

// Selecting everything and deleting what is selected.
namespace SelectionCommands {

// Every object in drawing order; without add the selection is emptied first.
bool selectAll(const EditContext& ctx, bool add);
// Refuses as a whole ("锁定的对象禁止删除。") when a selected object is locked.
bool deleteSelection(const EditContext& ctx);
bool anyLocked(const EditContext& ctx);

} // namespace SelectionCommands

} // namespace tessaryn
