#include "document/NewObject.h"

#include "document/CTessarynDoc.h"
#include "objects/CDrawRect.h"
#include "objects/CDrawTable.h"
#include "objects/KindCode.h"

#include <algorithm>

namespace tessaryn {

namespace {

// 8 mm at 203 dpi, or the label's printable height when that is less.
constexpr int kBarcodeHeight = 6400;
constexpr short kNewTextFontSize = 16;
// Shapes, pictures and tables start as a 10 x 5 mm box.
constexpr int kShapeWidth = 8000;
constexpr int kShapeHeight = 4000;

} // namespace

CDrawObj* NewObject::add(CTessarynDoc& document, short kind)
{
    const int printable = document.labelSettings().printableHeight();
    const int shapeHeight = printable > 0 ? std::min(kShapeHeight, printable) : kShapeHeight;
    CDrawRect* object = nullptr;
    switch (kind) {
    case kKindText:
        object = new CDrawRect({0, 0, 0, 0}, kind);
        // A plain text: no outline, as a text drawn with the text tool.
        object->fields().fontsize = kNewTextFontSize;
        object->fields().penWidth = QPoint(0, 0);
        break;
    case kKindBarcode:
        object = new CDrawRect({0, 0, 0, 0}, kind);
        // A symbol's width follows its text; its height is ours to choose.
        object->fields().barcodetype = QStringLiteral("CODE128");
        object->fields().position.bottom = printable > 0 ? std::min(kBarcodeHeight, printable) : kBarcodeHeight;
        break;
    case kKindTable:
        object = new CDrawTable({0, 0, kShapeWidth, shapeHeight}, 2, 2);
        break;
    case kKindLine:
    case kKindRectangle:
    case kKindRoundRect:
    case kKindEllipse:
    case kKindImage:
    case kKindBox:
    case kKindSymbol:
        object = new CDrawRect({0, 0, kShapeWidth, kind == kKindLine ? 0 : shapeHeight}, kind);
        break;
    default:
        return nullptr;
    }
    document.AddObject(object);
    return object;
}

} // namespace tessaryn
