#pragma once

#include <QPoint>
#include <Qt>

namespace tessaryn {

// The state one press-move-release of the mouse works on, shared by every
// tool of a view.
struct DragState {
    enum class SelectMode { None, NetSelect, Move, Size };
    enum class TableDrag { RowHeight = 0, ColumnWidth = 1, CellRange = 2 };

    short drawShape = 1;
    // Text type given to new text and barcode objects.
    short textType = 0;
    QPoint downPoint; // device pixels
    QPoint lastPoint;
    Qt::KeyboardModifiers downModifiers;
    // The press landed on the hatched edit frame of a text or table.
    bool downOnBody = false;
    SelectMode selectMode = SelectMode::None;
    int dragHandle = 0;
    QPoint lastObjectPoint; // label coordinates of the last move
    // Where the press was, and the top left of the first selected object
    // then, in label coordinates: a snapped move follows the mouse from them.
    QPoint downObjectPoint;
    QPoint headStart;
    TableDrag tableDrag = TableDrag::CellRange;
    int tableDragIndex = 0;
    int tableDragOffset = 0;
};

// One mouse event as the tools see it.
struct ToolInput {
    QPoint point; // device pixels
    Qt::KeyboardModifiers modifiers;
    Qt::MouseButtons buttons;
};

} // namespace tessaryn
