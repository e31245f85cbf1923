#include "automation/LabelSettingPuts.h"

#include "automation/ScriptValue.h"
#include "document/CTessarynDoc.h"

namespace tessaryn {

namespace {

using Kind = LabelSettingPut::Kind;
using Refresh = LabelSettingPut::Refresh;

const LabelSettings& s(const CTessarynDoc& d)
{
    return d.labelSettings();
}

LabelSettings& s(CTessarynDoc& d)
{
    return d.settings();
}

// Turning the label moves every margin one place round.
void storeDirection(CTessarynDoc& d, const QVariant& v)
{
    LabelSettings& l = s(d);
    const int direction = v.toInt();
    if (direction == l.direction)
        return;
    const int left = l.leftMargin, top = l.topMargin, right = l.rightMargin, bottom = l.bottomMargin;
    l.direction = direction;
    l.leftMargin = bottom;
    l.topMargin = left;
    l.rightMargin = top;
    l.bottomMargin = right;
}

// Sizes and margins travel in whole dots and are kept in hundredths.
#define DOTS(field) [](const CTessarynDoc& d) { return QVariant(s(d).field / 100); }, \
                    [](CTessarynDoc& d, const QVariant& v) { s(d).field = v.toInt() * 100; }
#define PLAIN(field, type) [](const CTessarynDoc& d) { return QVariant(type(s(d).field)); }, \
                           [](CTessarynDoc& d, const QVariant& v) { s(d).field = v.value<type>(); }

const LabelSettingPut kRows[] = {
    // member         kind         get / set                         cmp    null   refresh                 autoW  mod    summary
    {"printerType",   Kind::Text,  PLAIN(printerType, QString),      false, false, Refresh::None,          false, true,  "打印机类型改变"},
    {"DPI",           Kind::Short, PLAIN(dpi, int),                  false, false, Refresh::ViewsAndRuler, false, true,  "DPI改变"},
    {"width",         Kind::Short, DOTS(width),                      false, false, Refresh::Views,         false, true,  nullptr},
    {"height",        Kind::Short, DOTS(height),                     false, false, Refresh::ViewsAndRuler, false, true,  "标签宽度改变"},
    {"AutoWidth",     Kind::Bool,  PLAIN(autoWidth, bool),           false, false, Refresh::None,          false, true,  "自动宽度改变"},
    {"Direction",     Kind::Short, [](const CTessarynDoc& d) { return QVariant(s(d).direction); }, storeDirection,
                                                                     true,  false, Refresh::ViewsAndRuler, false, true,  "方向改变"},
    {"LeftMargin",    Kind::Short, DOTS(leftMargin),                 false, false, Refresh::Views,         true,  true,  "左边留白改变"},
    {"TopMargin",     Kind::Short, DOTS(topMargin),                  false, false, Refresh::Views,         true,  true,  "上边留白改变"},
    {"RightMargin",   Kind::Short, DOTS(rightMargin),                false, false, Refresh::Views,         true,  true,  "右边留白改变"},
    {"BottomMargin",  Kind::Short, DOTS(bottomMargin),               false, false, Refresh::Views,         true,  true,  "下边留白改变"},
    {"ClipOutOfLabel", Kind::Bool, [](const CTessarynDoc& d) { return QVariant(d.clipToLabel()); },
                                   [](CTessarynDoc& d, const QVariant& v) { d.setClipToLabel(v.toBool()); },
                                                                     false, false, Refresh::None,          false, false, nullptr},
    {"Dither",        Kind::Short, PLAIN(dither, int),               true,  false, Refresh::Views,         false, true,  "图像输出方式改变"},
    {"Contrast",      Kind::Short, PLAIN(contrast, int),             true,  false, Refresh::Views,         false, true,  "图片对比度设置改变"},
    {"BKColor",       Kind::Text,  PLAIN(bkcolor, QString),          true,  false, Refresh::Views,         false, true,  "图片背景色设置改变"},
    {"Color",         Kind::Text,  PLAIN(color, QString),            true,  false, Refresh::Views,         false, true,  "图片文字色设置改变"},
    {"ColorMode",     Kind::Text,  PLAIN(colormode, QString),        true,  false, Refresh::Views,         false, true,  "图片文字色设置改变"},
    {"BackGround",    Kind::Text,  PLAIN(background, QString),       true,  true,  Refresh::Views,         false, true,  "图片文字色设置改变"},
    {"HotThrink",     Kind::Bool,  PLAIN(hotThrink, bool),           true,  false, Refresh::None,          false, true,  "热缩管标记改变"},
    {"autoMirror",    Kind::Bool,  PLAIN(autoMirror, bool),          true,  false, Refresh::None,          false, true,  "自动镜像标记改变"},
    {"printCutLine",  Kind::Bool,  PLAIN(printCutLine, bool),        true,  false, Refresh::None,          false, true,  "打印裁纸线标记改变"},
};

#undef DOTS
#undef PLAIN

QVariant convert(Kind kind, const QVariant& value)
{
    switch (kind) {
    case Kind::Short: return QVariant(int(ScriptValue::toShort(value)));
    case Kind::Bool: return QVariant(ScriptValue::toBool(value));
    case Kind::Text: return QVariant(ScriptValue::toText(value));
    }
    return {};
}

} // namespace

std::span<const LabelSettingPut> LabelSettingPuts::rows()
{
    return kRows;
}

const LabelSettingPut* LabelSettingPuts::find(const QString& member)
{
    for (const LabelSettingPut& row : kRows) {
        if (member == QLatin1String(row.member))
            return &row;
    }
    return nullptr;
}

QVariant LabelSettingPuts::get(const CTessarynDoc& document, const QString& member)
{
    const LabelSettingPut* row = find(member);
    return row ? row->get(document) : QVariant();
}

bool LabelSettingPuts::put(CTessarynDoc& document, const QString& member, const QVariant& value)
{
    const LabelSettingPut* row = find(member);
    if (!row || (row->ignoreNull && ScriptValue::isNull(value)))
        return false;
    const QVariant converted = convert(row->kind, value);
    if (row->compareFirst && row->get(document) == converted)
        return false;
    row->set(document, converted);
    if (row->marksModified)
        document.SetModified(true);
    if (row->refresh != LabelSettingPut::Refresh::None)
        document.RefreshViews(row->refresh == LabelSettingPut::Refresh::ViewsAndRuler);
    if (row->recalcAutoWidth)
        document.RecalcAutoWidth(false);
    if (row->summary)
        document.requestSnapshot(QString::fromUtf8(row->summary));
    return true;
}

} // namespace tessaryn
