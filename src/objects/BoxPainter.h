#pragma once

#include "objects/LogicalRect.h"

#include <QColor>
#include <QString>
#include <cstdint>

class QPainter;

namespace tessaryn {

struct DrawObjectFields;

// Decoration boxes built from the small border pictures of a box folder:
// "B8" boxes from eight 8 x 8 dot tiles, "B3" bars from a left end, a
// stretched middle and a right end, "R6" boxes with rounded ends of half the
// box height. Every piece's black takes the foreground colour.
class BoxPainter {
public:
    static void draw(QPainter& painter, const LogicalRect& rect, const DrawObjectFields& fields,
                     const QColor& foreground, bool printing);

    // The folder of a box name; empty when the name would leave the box folder.
    static QString boxFolder(const QString& box);
    // Height in logical units of a "B3" box's left piece; 0 when it is missing.
    static int leftPieceHeight(const QString& box);
};

} // namespace tessaryn
