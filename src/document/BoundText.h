#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace tessaryn {

class CDrawObj;
class CTessarynDoc;

// Fields bound to a data column: the one way a column becomes a new text or
// barcode on the label, and the values such a field is sized for.
class BoundText {
public:
    // How many of a column's longest values a bound field is measured with:
    // the longest text is not always the widest one printed.
    static constexpr int kSizingValues = 16;

    // The longest value of the column in the label file's data table
    // (empty when the label has no file, the table has no rows or the column
    // does not exist).
    static QString longestValue(const CTessarynDoc& document, const QString& column);

    // The column's longest distinct values, longest first (at most `count`);
    // none when the label has no file or the table has no such column.
    // The column's value in the first row of the label file's data, what a
    // bound field shows while designing; none without data or such a column.
    static std::optional<QString> firstValue(const CTessarynDoc& document, const QString& column);
    static QStringList longestValues(const CTessarynDoc& document, const QString& column,
                                     int count = kSizingValues);

    // Creates a text object bound to `column`, as wide and high as the
    // column's values print in the default font, adds it on top as one
    // history step and returns it (the caller selects it).
    static CDrawObj* AddBoundText(CTessarynDoc& document, const QString& column);

    // The same with a Code 128 barcode (it takes any text a column holds),
    // sized for the symbols of the column's values.
    static CDrawObj* AddBoundBarcode(CTessarynDoc& document, const QString& column);

private:
    static CDrawObj* addBound(CTessarynDoc& document, const QString& column, short kind);
};

} // namespace tessaryn
