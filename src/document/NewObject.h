#pragma once

namespace tessaryn {

class CDrawObj;
class CTessarynDoc;

// Objects a command makes without a drawing gesture (a column bound from
// the data pane, an object a script asks for): what a new object of each
// kind starts as, at the printable area's corner.
class NewObject {
public:
    // Added to the label but not yet recorded in its history (the caller
    // sets its fields first); null for a kind that needs a drawing, such as
    // a polygon, and for a code that names no kind.
    static CDrawObj* add(CTessarynDoc& document, short kind);
};

} // namespace tessaryn
