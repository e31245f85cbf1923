#pragma once

#include "objects/LogicalRect.h"

#include <QColor>
#include <QString>

class QPainter;

namespace tessaryn {

// The background patterns text and barcode objects may lie on: small
// pictures in the background folder whose black pixels are repeated over the
// object, one dot per pixel. Each pattern is read once and kept (shared by the
// screen and the print worker under one lock).
class BackgroundPatterns {
public:
    // Fills a dot in `colour` for every black pixel of the tiled pattern
    // whose dot starts inside `rect`. Unknown, unreadable or outside names
    // draw nothing.
    static void drawBackground(QPainter& painter, const LogicalRect& rect, const QString& name, const QColor& colour);

    // Where a pattern name is read from; empty when the name would leave
    // the background folder.
    static QString patternPath(const QString& name);
};

} // namespace tessaryn
