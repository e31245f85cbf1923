#pragma once

#include <QString>

namespace tessaryn {

class CDrawObj;
class CTessarynDoc;

// A text object bound to a data column, as the data page adds one.
class BoundText {
public:
    // The longest value of the column in the label file's data table
    // (empty when the label has no file, the table has no rows or the column
    // does not exist).
    static QString longestValue(const CTessarynDoc& document, const QString& column);

    // Creates a text object bound to `column`, as wide and high as the
    // column's longest value in the default font, adds it on top and returns
    // it (the caller selects it). It shows the current record's value.
    static CDrawObj* AddBoundText(CTessarynDoc& document, const QString& column);

    // The same with a Code 128 barcode (it takes any text a column holds),
    // sized for the symbol of the column's longest value.
    static CDrawObj* AddBoundBarcode(CTessarynDoc& document, const QString& column);

private:
    static CDrawObj* addBound(CTessarynDoc& document, const QString& column, short kind);
};

} // namespace tessaryn
