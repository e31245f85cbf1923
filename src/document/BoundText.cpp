#include "document/BoundText.h"

#include "document/CTessarynDoc.h"
#include "document/LabelDatabase.h"
#include "objects/CDrawRect.h"
#include "objects/KindCode.h"

namespace tessaryn {

namespace {

constexpr short kStaticValue = 0;
constexpr short kDataValue = 4;
constexpr int kBarcodeHeight = 6400;

} // namespace

QString BoundText::longestValue(const CTessarynDoc& document, const QString& column)
{
    if (document.PathName().isEmpty())
        return {};
    LabelDatabase db;
    if (!db.Open(document.PathName()))
        return {};
    // The column name comes from the page: it only ever reaches SQL quoted
    // as an identifier, and only when the table has it (SQLite would read an
    // unknown quoted name as a text literal).
    if (!db.Execute(QStringLiteral("select * from mirovel_data limit 0"))
        || !db.columnNames().contains(column.trimmed())) {
        db.Close();
        return {};
    }
    const QString c = LabelDatabase::quoteIdentifier(column);
    const bool ok = db.Execute(QStringLiteral(" select ") + c + QStringLiteral(" from mirovel_data where length(") + c
                               + QStringLiteral(" ) = (select max(length ( ") + c
                               + QStringLiteral("))  from mirovel_data) "));
    const QString value = ok && !db.columnNames().isEmpty() ? db.Value(0, db.columnNames().first()) : QString();
    db.Close();
    return value;
}

CDrawObj* BoundText::AddBoundText(CTessarynDoc& document, const QString& column)
{
    return addBound(document, column, kKindText);
}

CDrawObj* BoundText::AddBoundBarcode(CTessarynDoc& document, const QString& column)
{
    return addBound(document, column, kKindBarcode);
}

CDrawObj* BoundText::addBound(CTessarynDoc& document, const QString& column, short kind)
{
    const QString longest = longestValue(document, column);
    auto* object = new CDrawRect({0, 0, 0, 0}, kind);
    DrawObjectFields& f = object->fields();
    if (kind == kKindBarcode) {
        f.barcodetype = QStringLiteral("CODE128");
        // A symbol's width follows its text; its height is ours to choose:
        // 8 mm at 203 dpi, or the label's printable height when that is less.
        const int printable = document.labelSettings().printableHeight();
        f.position.bottom = printable > 0 ? std::min(kBarcodeHeight, printable) : kBarcodeHeight;
    }
    f.dbcol = column;
    // Measured as a static text holding the longest value, then bound.
    f.textType = kStaticValue;
    f.value = longest;
    object->autoSize(nullptr, &longest);
    f.value.clear();
    f.textType = kDataValue;
    document.AddObject(object);
    object->invalidate();
    return object;
}

} // namespace tessaryn
