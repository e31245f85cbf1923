/*
 * Maps each label setting a page can read or put to a table row giving its conversion kind,
 * getter, setter and what a successful put must do afterwards. put finds the row, drops nulls
 * where the row says so, converts and range-checks the value, skips equal values where asked,
 * stores it, and rolls back any result outside the label's limits. It then refreshes views,
 * recomputes auto width and records history as the row directs. Failures that are not silent show
 * a warning and fill the caller's reason.
 */
#include "automation/LabelSettingPuts.h"

#include "automation/ScriptValue.h"
#include "document/CTessarynDoc.h"
#include "objects/ValueLimits.h"
#include "platform/Translator.h"
#include "platform/UiHost.h"

#include <limits>
#include <optional>

namespace tessaryn {

namespace {

using Kind = LabelSettingPut::Kind;
using Refresh = LabelSettingPut::Refresh;

// The const overload reads through labelSettings() and the other writes through settings(), so the
// getters and setters in the table pick one by the document's constness.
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
    // An unchanged direction leaves the margins alone, so a repeated put cannot rotate them twice.
    if (direction == l.direction)
        return;
    const int left = l.leftMargin, top = l.topMargin, right = l.rightMargin, bottom = l.bottomMargin;
    l.direction = direction;
    // Each margin takes its neighbour's old value: left 1, top 2, right 3, bottom 4 become left 4,
    // top 1, right 2, bottom 3.
    l.leftMargin = bottom;
    l.topMargin = left;
    l.rightMargin = top;
    l.bottomMargin = right;
}

// Sizes and margins travel in whole dots and are kept in hundredths.
#define DOTS(field) [](const CTessarynDoc& d) { return QVariant(s(d).field / 100); }, \
                    [](CTessarynDoc& d, const QVariant& v) { s(d).field = v.toInt() * 100; }
// Reads cast the field to the given type and writes take QVariant::value of that type, with no
// change of units.
#define PLAIN(field, type) [](const CTessarynDoc& d) { return QVariant(type(s(d).field)); }, \
                           [](CTessarynDoc& d, const QVariant& v) { s(d).field = v.value<type>(); }

// Rows are searched in order by member name. Sized rows travel in whole dots, so a stored width of
// 1250 reads as 12 and a put of 12 stores 1200, dropping the remainder.
const LabelSettingPut kRows[] = {
    // member         kind         get / set                         cmp    null   refresh                 autoW  summary
    {"printerType",   Kind::Text,  PLAIN(printerType, QString),      false, false, Refresh::None,          false, "打印机类型改变"},
    {"DPI",           Kind::Short, PLAIN(dpi, int),                  false, false, Refresh::ViewsAndRuler, false, "DPI改变"},
    {"width",         Kind::Short, DOTS(width),                      false, false, Refresh::Views,         false, "标签宽度改变"},
    {"height",        Kind::Short, DOTS(height),                     false, false, Refresh::ViewsAndRuler, false, "标签宽度改变"},
    {"AutoWidth",     Kind::Bool,  PLAIN(autoWidth, bool),           false, false, Refresh::None,          false, "自动宽度改变"},
    {"Direction",     Kind::Short, [](const CTessarynDoc& d) { return QVariant(s(d).direction); }, storeDirection,
                                                                     true,  false, Refresh::ViewsAndRuler, false, "方向改变"},
    {"LeftMargin",    Kind::Short, DOTS(leftMargin),                 false, false, Refresh::Views,         true,  "左边留白改变"},
    {"TopMargin",     Kind::Short, DOTS(topMargin),                  false, false, Refresh::Views,         true,  "上边留白改变"},
    {"RightMargin",   Kind::Short, DOTS(rightMargin),                false, false, Refresh::Views,         true,  "右边留白改变"},
    {"BottomMargin",  Kind::Short, DOTS(bottomMargin),               false, false, Refresh::Views,         true,  "下边留白改变"},
    {"ClipOutOfLabel", Kind::Bool, [](const CTessarynDoc& d) { return QVariant(d.clipToLabel()); },
                                   [](CTessarynDoc& d, const QVariant& v) { d.setClipToLabel(v.toBool()); },
                                                                     false, false, Refresh::None,          false, nullptr},
    {"Dither",        Kind::Short, PLAIN(dither, int),               true,  false, Refresh::Views,         false, "图像输出方式改变"},
    {"Contrast",      Kind::Short, PLAIN(contrast, int),             true,  false, Refresh::Views,         false, "图片对比度设置改变"},
    {"BKColor",       Kind::Text,  PLAIN(bkcolor, QString),          true,  false, Refresh::Views,         false, "图片背景色设置改变"},
    {"Color",         Kind::Text,  PLAIN(color, QString),            true,  false, Refresh::Views,         false, "图片文字色设置改变"},
    {"ColorMode",     Kind::Text,  PLAIN(colormode, QString),        true,  false, Refresh::Views,         false, "图片文字色设置改变"},
    {"BackGround",    Kind::Text,  PLAIN(background, QString),       true,  true,  Refresh::Views,         false, "图片文字色设置改变"},
    {"HotThrink",     Kind::Bool,  PLAIN(hotThrink, bool),           true,  false, Refresh::None,          false, "热缩管标记改变"},
    {"autoMirror",    Kind::Bool,  PLAIN(autoMirror, bool),          true,  false, Refresh::None,          false, "自动镜像标记改变"},
    {"printCutLine",  Kind::Bool,  PLAIN(printCutLine, bool),        true,  false, Refresh::None,          false, "打印裁纸线标记改变"},
};

#undef DOTS
#undef PLAIN

std::optional<QVariant> convert(Kind kind, const QVariant& value, QString* why)
{
    switch (kind) {
    // Short values must be whole numbers within the range of a short, and then travel as int.
    case Kind::Short:
        if (auto n = ScriptValue::wholeNumber(value, std::numeric_limits<short>::min(),
                                              std::numeric_limits<short>::max(), why))
            return QVariant(int(*n));
        return std::nullopt;
    case Kind::Bool:
        if (auto on = ScriptValue::flag(value, why))
            return QVariant(*on);
        return std::nullopt;
    case Kind::Text:
        // Text is checked against kMaxValueChars.
        if (auto text = ScriptValue::text(value, kMaxValueChars, why))
            return QVariant(*text);
        return std::nullopt;
    }
    // Only reached by a Kind value outside the three cases, which is refused.
    return std::nullopt;
}

bool refuse(const QString& member, const QString& reason, QString* why)
{
    // The message names the member first, as in "DPI: reason", and the same text goes both to the
    // caller and to the warning box.
    const QString said = QStringLiteral("%1: %2").arg(member, reason);
    if (why)
        *why = said;
    UiHost::current().messageBox(said, Translate(QStringLiteral("提示")), UiHost::Icon::Warning);
    return false;
}

} // namespace

std::span<const LabelSettingPut> LabelSettingPuts::rows()
{
    return kRows;
}

const LabelSettingPut* LabelSettingPuts::find(const QString& member)
{
    for (const LabelSettingPut& row : kRows) {
        // An exact, case-sensitive match against the ASCII member names; the first matching row
        // wins.
        if (member == QLatin1String(row.member))
            return &row;
    }
    return nullptr;
}

QVariant LabelSettingPuts::get(const CTessarynDoc& document, const QString& member)
{
    const LabelSettingPut* row = find(member);
    // An unknown member reads as an invalid QVariant.
    return row ? row->get(document) : QVariant();
}

bool LabelSettingPuts::put(CTessarynDoc& document, const QString& member, const QVariant& value, QString* why)
{
    const LabelSettingPut* row = find(member);
    // Unknown members and ignored nulls return false without any warning, unlike a value that
    // fails conversion.
    if (!row || (row->ignoreNull && ScriptValue::isNull(value)))
        return false;
    QString reason;
    const std::optional<QVariant> checked = convert(row->kind, value, &reason);
    if (!checked)
        return refuse(member, reason, why);
    const QVariant& converted = *checked;
    // Rows marked to compare first treat an equal value as no change: nothing is refreshed and no
    // history is recorded.
    if (row->compareFirst && row->get(document) == converted)
        return false;
    // Sizes, margins and resolution are checked together, as opening a
    // label checks them: a label the put would leave beyond them keeps
    // what it had.
    const LabelSettings before = s(document);
    // The whole settings block was saved before this, not just the field, because a Direction put
    // also moves all four margins.
    row->set(document, converted);
    if (!s(document).withinLimits()) {
        // Restoring undoes the put entirely, so no refresh or history follows a refused value.
        s(document) = before;
        return refuse(member,
                      Translate(QStringLiteral("标签的尺寸、留白或分辨率超出范围（每边最多%1点，分辨率1到%2点/毫米）"))
                          .arg(LabelSettings::kMaxSideDots)
                          .arg(LabelSettings::kMaxDpi),
                      why);
    }
    if (row->refresh != LabelSettingPut::Refresh::None)
        document.RefreshViews(row->refresh == LabelSettingPut::Refresh::ViewsAndRuler);
    // Only the four margin rows ask for this, and it runs after the views refresh.
    if (row->recalcAutoWidth)
        document.RecalcAutoWidth(false);
    // ClipOutOfLabel has no summary, so its puts leave no history entry.
    if (row->summary)
        document.recordChange(QString::fromUtf8(row->summary));
    return true;
}

} // namespace tessaryn
