#pragma once

#include <QString>

namespace tessaryn {

// Object kinds as stored in the "shape" member of a record.
enum KindCode : short {
    kKindText = 2,
    kKindLine = 3,
    kKindRectangle = 4,
    kKindRoundRect = 5,
    kKindEllipse = 6,
    kKindPolygon = 7,
    kKindBarcode = 8,
    kKindImage = 9,
    kKindBox = 10,
    kKindSymbol = 11,
    kKindBuiltinImage = 12,
    kKindTable = 13,
};

// The name an object reports for its kind (history summaries, pages).
// Untranslated: callers pass it through Translate when they show it.
QString kindName(int shape);

// A kind's name for scripts, the same in every language ("text",
// "barcode", …); empty for a code that names no kind.
QString kindKey(int shape);
// The kind a script names with kindKey's names; 0 for none.
short kindFromKey(const QString& key);

} // namespace tessaryn
