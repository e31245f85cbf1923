#pragma once

#include <QImage>
#include <QPoint>

namespace tessaryn {

class CTessarynDoc;

// Draws a whole label the way printing does: white background, printable
// objects only, one pixel per dot at zoom 100.
class LabelRenderer {
public:
    struct Options {
        int recordIndex = 0;
        bool designMode = false;
        bool printing = true;
        int zoom = 100;
        // Extra shift of every object, in logical units.
        QPoint objectOffset;
        // Fill with the label's own background colour instead of white.
        bool labelBackground = false;
    };

    static QImage render(const CTessarynDoc& document, const Options& options);
};

} // namespace tessaryn
