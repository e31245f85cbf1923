#pragma once

#include <QString>

namespace tessaryn {

class CTessarynDoc;

// The label's name as the window title and the canvas caption show it:
// "Tessaryn — New label" for a label not saved yet, "Tessaryn — name.kql"
// for one read from or saved to a file, in the interface's language.
class LabelTitle {
public:
    static QString of(const CTessarynDoc& document);
    // The same from the label's path ("" for a new label).
    static QString forPath(const QString& path);
};

} // namespace tessaryn
