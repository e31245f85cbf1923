/*
 * Maps kind codes to their shown names, and both ways between codes and script keys. The key
 * lookups both use one table, so the two directions stay in step.
 */
#include "objects/KindCode.h"

namespace tessaryn {

QString kindName(int shape)
{
    switch (shape) {
    case kKindText: return QStringLiteral("文字");
    case kKindLine: return QStringLiteral("线条");
    // The rectangle and box kinds return the same name, so the name alone cannot tell them apart.
    case kKindRectangle: return QStringLiteral("装饰框");
    case kKindRoundRect: return QStringLiteral("圆角矩形");
    case kKindEllipse: return QStringLiteral("椭圆形");
    case kKindPolygon: return QStringLiteral("多边形");
    case kKindBarcode: return QStringLiteral("条形码");
    case kKindImage: return QStringLiteral("图像");
    case kKindBox: return QStringLiteral("装饰框");
    case kKindSymbol: return QStringLiteral("符号");
    case kKindBuiltinImage: return QStringLiteral("内建图像");
    case kKindTable: return QStringLiteral("表格");
    // Any code outside the enumeration, 0 and 1 included, gets the unknown-type name.
    default: return QStringLiteral("未知类型");
    }
}

namespace {

struct KindKey {
    short shape;
    const char* key;
};

// Scripts see these strings and not the enumerator names: images are "picture" and
// "builtinPicture".
constexpr KindKey kKindKeys[] = {
    {kKindText, "text"},       {kKindLine, "line"},       {kKindRectangle, "rectangle"},
    {kKindRoundRect, "roundRectangle"}, {kKindEllipse, "ellipse"}, {kKindPolygon, "polygon"},
    {kKindBarcode, "barcode"}, {kKindImage, "picture"},   {kKindBox, "box"},
    {kKindSymbol, "symbol"},   {kKindBuiltinImage, "builtinPicture"}, {kKindTable, "table"},
};

} // namespace

QString kindKey(int shape)
{
    for (const KindKey& k : kKindKeys)
        if (k.shape == shape)
            return QString::fromLatin1(k.key);
    // An empty string for a code with no entry, such as 1.
    return {};
}

short kindFromKey(const QString& key)
{
    // The match is exact and case-sensitive, so "Text" gives 0. No kind uses 0, since the codes
    // start at 2.
    for (const KindKey& k : kKindKeys)
        if (key == QLatin1String(k.key))
            return k.shape;
    return 0;
}

} // namespace tessaryn
