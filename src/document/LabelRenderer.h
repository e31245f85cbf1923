#pragma once

#include <QImage>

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
    };

    static QImage render(const CTessarynDoc& document, const Options& options);
};

} // namespace tessaryn
