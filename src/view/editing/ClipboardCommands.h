#pragma once

#include "view/editing/EditContext.h"

#include <QString>
#include <vector>

namespace tessaryn {

class CDrawObj;

// Copies of objects travel as text: {"define": [records]}, the form labels
// store their objects in. The view keeps the text (the system clipboard is
// not used).
namespace ClipboardCommands {

constexpr int kPasteOffset = 2000;

// The records of the selection, in selection order; empty for none.
QString copyText(const EditContext& ctx);
// Adds copies of the objects in `text`, each `offset` right and down of
// where it was and under a new identifier, and selects them. Text that is
// not copied objects (or holds a damaged record) changes nothing.
std::vector<CDrawObj*> paste(const EditContext& ctx, const QString& text, int offset);
// A copy of the one selected text or barcode right below it, turned by
// 180 degrees and linked to it: value changes of the source follow.
CDrawObj* mirrorCopy(const EditContext& ctx, QString& clipboard);
bool canMirror(const EditContext& ctx);
// The mirror copy of any object, as labels with automatic mirroring make
// for each new object; the selection ends on the source again.
CDrawObj* mirrorObject(const EditContext& ctx, CDrawObj* source);

} // namespace ClipboardCommands

} // namespace tessaryn
