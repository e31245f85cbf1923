#pragma once

#include "objects/LogicalRect.h"

class QPainter;

namespace tessaryn {

class CDrawTable;
struct DrawColours;

// Draws a table's ruled grid: cell backgrounds that differ from the
// table's, the edges of every cell (merged blocks as one cell) and, on the
// design screen, the highlight of the selected cells.
class TablePainter {
public:
    static void draw(QPainter& painter, const LogicalRect& rect, const CDrawTable& table, const DrawColours& colours,
                     bool highlightSelection);
};

} // namespace tessaryn
