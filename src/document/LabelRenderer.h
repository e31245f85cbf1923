#pragma once

#include <QImage>
#include <QPoint>

namespace tessaryn {

class CTessarynDoc;

// Draws a whole label, one pixel per dot at zoom 100. Printing draws the
// printable objects on white; the design screen (printing off) draws every
// object on the label's background colour "bkcolor". The label's background
// pattern ("background") lies under the objects in both.
class LabelRenderer {
public:
    struct Options {
        int recordIndex = 0;
        bool designMode = false;
        bool printing = true;
        int zoom = 100;
        // Extra shift of every object, in logical units.
        QPoint objectOffset;
        // Fill with the label's own background colour even when printing.
        bool labelBackground = false;
        // Draw for a printer with this many dots per millimetre instead of
        // the label's own dots (0): the image is the label's size in that
        // printer's dots, text is drawn at that resolution without grey
        // edges, and barcode modules take whole dots of it.
        double deviceDotsPerMm = 0;
    };

    static QImage render(const CTessarynDoc& document, const Options& options);
};

} // namespace tessaryn
