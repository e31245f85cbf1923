/*
 * Routes every property a page can set on a drawn object through one table of rows, each giving
 * the member's page name, stored key, value kind, getter and setter, and the follow-up flags. put
 * finds the row by name, runs checked (convert by kind, then the combined length of a serial
 * text), skips a value equal to the current one when the row asks it to, and hands the setter to
 * applyChange. applyChange runs the same change on the object and, when the row says so, on its
 * mirror copy, refits both and records one history entry. acceptable runs the same check without
 * storing anything, and setSequence takes the same final path without a table row.
 */
#include "automation/ObjectFieldPuts.h"

#include "automation/ScriptValue.h"
#include "objects/CDrawObj.h"
#include "objects/JsonRules.h"
#include "objects/ObjectHost.h"
#include "objects/ValueLimits.h"
#include "objects/text/SerialNumber.h"
#include "platform/Translator.h"
#include "platform/UiHost.h"
#include "objects/TextTypeCode.h"

#include <algorithm>
#include <cfloat>
#include <functional>
#include <limits>
#include <optional>

namespace tessaryn {

namespace {

using Kind = ObjectFieldPut::Kind;

// Shorthand used by the table macros and helpers below to reach the object's stored fields.
DrawObjectFields& f(CDrawObj& o)
{
    return o.fields();
}

const DrawObjectFields& f(const CDrawObj& o)
{
    return o.fields();
}

// A turned box keeps its content's size: width and height swap at 90 and
// 270 degrees.
void storeDegree(CDrawObj& o, const QVariant& v, const ObjectView* view)
{
    // The size is taken before the new degree is stored. With a size of 300 by 100 and degree 90,
    // right becomes left plus 100 and bottom becomes top plus 300; any degree other than 90 or
    // 270, such as 45, keeps the unswapped size.
    const QSize size = o.suggestedSize(view);
    const short degree = short(v.toInt());
    f(o).degree = degree;
    LogicalRect& r = f(o).position;
    const bool across = degree == 90 || degree == 270;
    r.right = r.left + (across ? size.height() : size.width());
    r.bottom = r.top + (across ? size.width() : size.height());
}

// A first value typed with leading zeros ("001") asks for that width: the
// length follows it, so every label of the job prints as wide as the first.
// (Stored labels keep their length: only this put changes it.)
void storeFirstSequence(CDrawObj& o, const QVariant& v, const ObjectView*)
{
    DrawObjectFields& fields = f(o);
    fields.firstSequence = v.toString();
    const QString& first = fields.firstSequence;
    // Only sequence types 0 and 1 count as numeric here. "007" sets the length to 3, while "0" or
    // "7" leave it, and so does a text longer than kLongCounterThreshold.
    const bool numeric = fields.sequenceType == 0 || fields.sequenceType == 1;
    if (numeric && first.size() > 1 && first.size() <= SerialNumber::kLongCounterThreshold
        && first.startsWith(QLatin1Char('0')))
        fields.sequenceLength = short(first.size());
}

// The getter wraps the field in a QVariant of the given type and the setter reads that type back
// out of the value convert has already produced, so a Short row stores from an int variant.
#define FIELD(field, type) [](const CDrawObj& o) { return QVariant::fromValue(type(f(o).field)); }, \
                           [](CDrawObj& o, const QVariant& v, const ObjectView*) { f(o).field = v.value<type>(); }
// Positions travel in whole dots and are kept in hundredths.
#define EDGE(edge) [](const CDrawObj& o) { return QVariant(f(o).position.edge / 100); }, \
                   [](CDrawObj& o, const QVariant& v, const ObjectView*) { f(o).position.edge = v.toInt() * 100; }

// The key is what serialValueFits and put compare against ("prefix", "suffix", "firstSequence"),
// so renaming a key changes which rows those checks treat specially.
const ObjectFieldPut kRows[] = {
    // member            key                   kind         get / set                        cmp    fit    react  serial summary
    {"Value",            "value",              Kind::Text,  [](const CDrawObj& o) { return QVariant(f(o).value); },
                                                            [](CDrawObj& o, const QVariant& v, const ObjectView*) { o.setValue(v.toString()); },
                                                                                             true,  true,  false, false, "修改内容", true},
    {"FontName",         "fontname",           Kind::Text,  FIELD(fontname, QString),        true,  true,  false, false, "字体名称改变"},
    {"FontSize",         "fontsize",           Kind::Short, FIELD(fontsize, int),            true,  true,  false, false, "字体大小改变"},
    {"FontBold",         "fontbold",           Kind::Bool,  FIELD(fontbold, bool),           true,  true,  false, false, "字体加粗改变"},
    {"FontItalic",       "fontitalic",         Kind::Bool,  FIELD(fontitalic, bool),         true,  true,  false, false, "字体倾斜改变"},
    {"FontUnderline",    "fontunderline",      Kind::Bool,  FIELD(fontunderline, bool),      true,  true,  false, false, "字体下划线改变"},
    {"Alignment",        "alignment",          Kind::Short, FIELD(alignment, int),           true,  true,  false, false, "对齐方式改变"},
    {"Direction",        "direction",          Kind::Short, FIELD(direction, int),           false, true,  false, false, "方向"},
    {"Shape",            "shape",              Kind::Short, FIELD(shape, int),               true,  true,  false, false, "形状改变"},
    {"BarcodeType",      "barcodetype",        Kind::Text,  FIELD(barcodetype, QString),     true,  true,  false, false, "条码类型改变", true},
    {"Left",             "position_left",      Kind::Dots,  EDGE(left),                      true,  false, true,  false, "左坐标改变"},
    {"Top",              "position_top",       Kind::Dots,  EDGE(top),                       true,  false, true,  false, "上坐标改变"},
    {"Right",            "position_right",     Kind::Dots,  EDGE(right),                     true,  false, true,  false, "右坐标改变"},
    {"Bottom",           "position_bottom",    Kind::Dots,  EDGE(bottom),                    true,  false, true,  false, "下坐标改变"},
    {"WordWrap",         "fontwordwrap",       Kind::Bool,  FIELD(fontwordwrap, bool),       true,  true,  false, false, "自动换行改变"},
    {"Visible",          "visible",            Kind::Bool,  FIELD(visible, bool),            true,  false, false, false, "可见改变"},
    {"LineStyle",        "penStyle",           Kind::Int,   FIELD(penStyle, int),            true,  false, false, false, "线型改变"},
    {"LineWidth",        "penWidth",           Kind::Dots,  [](const CDrawObj& o) { return QVariant(f(o).penWidth.x() / 100); },
                                                            [](CDrawObj& o, const QVariant& v, const ObjectView*) {
                                                                // One dot count sets both components of the pen
                                                                // width, while the getter reads only x.
                                                                f(o).penWidth = QPoint(v.toInt() * 100, v.toInt() * 100); },
                                                                                             true,  false, false, false, "线宽改变"},
    {"Box",              "box",                Kind::Text,  FIELD(box, QString),             true,  true,  false, false, "装饰框改变"},
    {"BarCodeTextVisible", "barCodeTextVisible", Kind::Bool, FIELD(barCodeTextVisible, bool), true, true,  false, false, "条码文字可见改变"},
    {"BarCodeLineWidth", "barCodeLineWidth",   Kind::Short, FIELD(barCodeLineWidth, int),    true,  true,  true,  false, "条码线宽改变", true},
    {"Degree",           "degree",             Kind::Short, [](const CDrawObj& o) { return QVariant(int(f(o).degree)); }, storeDegree,
                                                                                             true,  false, false, false, "旋转角度改变"},
    {"Ratio",            "ratio",              Kind::Float, FIELD(ratio, float),             false, true,  false, false, "PDF417长宽比改变", true},
    {"TextType",         "textType",           Kind::Short, FIELD(textType, int),            false, false, false, false, "文本类型改变"},
    {"Prefix",           "prefix",             Kind::Text,  FIELD(prefix, QString),          false, true,  false, true,  "前缀改变", true},
    {"Suffix",           "suffix",             Kind::Text,  FIELD(suffix, QString),          false, true,  false, true,  "后缀改变", true},
    {"SequenceType",     "sequenceType",       Kind::Short, FIELD(sequenceType, int),        true,  false, false, true,  "序列号类型改变", true},
    {"SequenceLength",   "sequenceLength",     Kind::Short, FIELD(sequenceLength, int),      true,  false, false, true,  "序列号长度改变", true},
    {"FirstSequence",    "firstSequence",      Kind::Text,  [](const CDrawObj& o) { return QVariant(f(o).firstSequence); }, storeFirstSequence,
                                                                                             false, true,  false, true,  "序列号起始号改变", true},
    {"Format",           "format",             Kind::Text,  FIELD(format, QString),          false, true,  false, false, "格式改变"},
    {"SequenceStep",     "sequenceStep",       Kind::Short, FIELD(sequenceStep, int),        true,  false, false, false, "序列号步进值改变", true},
    {"DBCol",            "dbcol",              Kind::Text,  FIELD(dbcol, QString),           false, false, false, false, "数据绑定改变", true},
    {"Dither",           "dither",             Kind::Short, FIELD(dither, int),              true,  false, false, false, "图像抖动方式改变"},
    {"Flip",             "flip",               Kind::Short, FIELD(flip, int),                true,  false, false, false, "翻转方式改变"},
    {"SequenceCount",    "sequenceCount",      Kind::Short, FIELD(sequenceCount, int),       true,  false, false, false, "序列号数量改变", true},
    {"Printable",        "printable",          Kind::Bool,  FIELD(printable, bool),          true,  false, false, false, "对象可视属性改变"},
    {"Locked",           "locked",             Kind::Bool,  FIELD(locked, bool),             false, false, false, false, "对象锁定属性改变"},
    {"BackGround",       "background",         Kind::Text,  FIELD(background, QString),      true,  false, false, false, "底纹发生改变"},
    {"ColorReverse",     "colorreverse",       Kind::Bool,  FIELD(colorreverse, bool),       false, false, false, false, "颜色反转发生改变"},
    {"UseDefaultDither", "usedefaultdither",   Kind::Bool,  FIELD(usedefaultdither, bool),   false, false, false, false, "使用全局图像抖动属性发生改变"},
    {"Contrast",         "contrast",           Kind::Short, FIELD(contrast, int),            false, false, false, false, "图像对比度发生改变"},
    {"guid_mirror_to",   "guid_mirror_to",     Kind::Text,  FIELD(guid_mirror_to, QString),  false, false, false, false, "关联镜像"},
    {"guid_mirror_from", "guid_mirror_from",   Kind::Text,  FIELD(guid_mirror_from, QString), false, false, false, false, "关联镜像"},
};

#undef FIELD
#undef EDGE

// The one check of a put's value: what the member's field holds and what
// reading a label file takes back unchanged (lengths within
// JsonRules::kMaxDots, texts within kMaxValueChars, finite numbers).
std::optional<QVariant> convert(Kind kind, const QVariant& value, QString* why)
{
    // Each kind maps to one ScriptValue check whose failure also fills `why`; Short is
    // range-checked to a short but stored as an int variant so the FIELD setters read it as int.
    switch (kind) {
    case Kind::Text:
        if (auto text = ScriptValue::text(value, kMaxValueChars, why))
            return QVariant(*text);
        return std::nullopt;
    case Kind::Short:
        if (auto n = ScriptValue::wholeNumber(value, std::numeric_limits<short>::min(),
                                              std::numeric_limits<short>::max(), why))
            return QVariant(int(*n));
        return std::nullopt;
    case Kind::Int:
        if (auto n = ScriptValue::wholeNumber(value, std::numeric_limits<int>::min(),
                                              std::numeric_limits<int>::max(), why))
            return QVariant(int(*n));
        return std::nullopt;
    case Kind::Dots:
        if (auto n = ScriptValue::wholeNumber(value, -JsonRules::kMaxDots, JsonRules::kMaxDots, why))
            return QVariant(int(*n));
        return std::nullopt;
    case Kind::Bool:
        if (auto on = ScriptValue::flag(value, why))
            return QVariant(*on);
        return std::nullopt;
    case Kind::Float:
        // The double is range-checked against the float limits before narrowing, so the float cast
        // cannot overflow to infinity.
        if (auto d = ScriptValue::realNumber(value, -FLT_MAX, FLT_MAX, why))
            return QVariant(float(*d));
        return std::nullopt;
    }
    return std::nullopt;
}

// A serial text's value is its prefix, first number (padded to its
// length) and suffix: together they must still fit a value.
bool serialValueFits(const DrawObjectFields& fields, const char* key, const QString& text)
{
    // Only serial texts are limited here; for any other text type the convert check alone applies.
    if (fields.textType != kTextSerial)
        return true;
    const QLatin1String k(key);
    // The part being put counts with its new length, the other parts with what the object holds
    // now.
    const qsizetype prefix = k == QLatin1String("prefix") ? text.size() : fields.prefix.size();
    const qsizetype suffix = k == QLatin1String("suffix") ? text.size() : fields.suffix.size();
    const qsizetype first = k == QLatin1String("firstSequence") ? text.size() : fields.firstSequence.size();
    // The number counts with the larger of its typed width and the stored length. With a prefix of
    // 3, suffix of 2, first number of 4 and length 6, the total 3 + 2 + 6 + 1 = 12 must not exceed
    // kMaxValueChars.
    return prefix + suffix + std::max<qsizetype>(first, fields.sequenceLength) + 1 <= kMaxValueChars;
}

QString tooLong()
{
    return Translate(QStringLiteral("文字过长（最多%1个字符）")).arg(kMaxValueChars);
}

// The member's value as put() would store it, or nothing and the reason.
std::optional<QVariant> checked(const ObjectFieldPut& row, const CDrawObj& object, const QVariant& value, QString* why)
{
    std::optional<QVariant> converted = convert(row.kind, value, why);
    // The serial check applies only to text rows that rebuild the serial value, so a put to
    // SequenceLength is not measured against the combined length.
    if (converted && row.rebuildSerial && row.kind == Kind::Text
        && !serialValueFits(f(object), row.key, converted->toString())) {
        // The convert reason is not in play here because convert succeeded; the length message
        // takes its place.
        if (why)
            *why = tooLong();
        return std::nullopt;
    }
    return converted;
}

// The stored-kind zero for each row's kind, used by emptyValue; an unknown kind gives an invalid
// variant.
QVariant empty(Kind kind)
{
    switch (kind) {
    case Kind::Text: return QVariant(QString());
    case Kind::Short:
    case Kind::Int:
    case Kind::Dots: return QVariant(0);
    case Kind::Bool: return QVariant(false);
    case Kind::Float: return QVariant(0.0f);
    }
    return {};
}

// A serial text shows its first number between prefix and suffix, as the
// first label prints it (padded to the length).
void rebuildSerialValue(CDrawObj& object)
{
    DrawObjectFields& fields = f(object);
    if (fields.textType != kTextSerial)
        return;
    SerialSettings serial;
    serial.sequenceType = fields.sequenceType;
    serial.firstSequence = fields.firstSequence;
    serial.sequenceStep = fields.sequenceStep;
    serial.sequenceLength = fields.sequenceLength;
    // If serialText gives nothing, the typed first number is shown unchanged.
    const QString first = SerialNumber::serialText(serial, 0).value_or(fields.firstSequence);
    object.setValue(fields.prefix + first + fields.suffix);
    if (ObjectHost* document = object.document())
        document->labelChanged(LabelChange::Text);
}

// What a put does after storing, and whether the mirror copy follows.
struct Effects {
    bool autoSize = false;
    bool afterChange = false;
    bool mirrored = false;
    const char* summary = "";
};

void refit(CDrawObj& object, const Effects& effects, const ObjectView* view)
{
    // Auto-sizing runs before the property reaction, and every put invalidates the object whether
    // or not either flag is set.
    if (effects.autoSize)
        object.autoSize(view);
    if (effects.afterChange)
        object.afterPropertyChange();
    object.invalidate();
}

// The one path every put ends in: the change is made on the object and, for
// content, on its mirror copy (the second half of a heat-shrink tube must
// print the same text), then both are refitted and the document records a
// single history entry for the two.
void applyChange(CDrawObj& object, const std::function<void(CDrawObj&)>& change, const Effects& effects,
                 const ObjectView* view)
{
    change(object);
    refit(object, effects, view);
    if (effects.mirrored) {
        CDrawObj* copy = object.findMirrorTarget();
        // The identity check keeps an object that names itself as its mirror from being changed
        // twice.
        if (copy && copy != &object) {
            change(*copy);
            refit(*copy, effects, view);
        }
    }
    // Recorded once, after both objects, so one undo step covers the pair; an object without a
    // document records nothing.
    if (ObjectHost* document = object.document())
        document->recordChange(QString::fromUtf8(effects.summary));
}

} // namespace

std::span<const ObjectFieldPut> ObjectFieldPuts::rows()
{
    return kRows;
}

const ObjectFieldPut* ObjectFieldPuts::find(const QString& member)
{
    // A linear search with an exact, case-sensitive match on the page name; the first row with
    // that name wins.
    for (const ObjectFieldPut& row : kRows) {
        if (member == QLatin1String(row.member))
            return &row;
    }
    return nullptr;
}

QVariant ObjectFieldPuts::get(const CDrawObj& object, const QString& member)
{
    const ObjectFieldPut* row = find(member);
    return row ? row->get(object) : QVariant();
}

QVariant ObjectFieldPuts::emptyValue(const QString& member)
{
    const ObjectFieldPut* row = find(member);
    return row ? empty(row->kind) : QVariant();
}

bool ObjectFieldPuts::acceptable(const CDrawObj& object, const QString& member, const QVariant& value, QString* why)
{
    const ObjectFieldPut* row = find(member);
    QString reason;
    // An unknown member is not refused here: there is no row to check it against, and put then
    // declines it on its own.
    if (!row || checked(*row, object, value, &reason))
        return true;
    if (why)
        *why = QStringLiteral("%1: %2").arg(member, reason);
    return false;
}

bool ObjectFieldPuts::put(CDrawObj& object, const QString& member, const QVariant& value, const ObjectView* view,
                          QString* why)
{
    const ObjectFieldPut* row = find(member);
    if (!row)
        return false;
    QString reason;
    const std::optional<QVariant> checkedValue = checked(*row, object, value, &reason);
    if (!checkedValue) {
        reason = QStringLiteral("%1: %2").arg(member, reason);
        if (why)
            *why = reason;
        // The refusal is shown to the person as well as returned, so a page that ignores `why`
        // still reports it.
        UiHost::current().messageBox(reason, Translate(QStringLiteral("提示")), UiHost::Icon::Warning);
        return false;
    }
    const QVariant& converted = *checkedValue;
    if (row->compareFirst && row->get(object) == converted)
        return false;
    // Taken before the change so the status line below can report a length that storeFirstSequence
    // set automatically; only the object is compared, not its mirror.
    const short lengthBefore = f(object).sequenceLength;
    applyChange(
        object,
        [&](CDrawObj& target) {
            // Runs once per target, so the mirror copy also gets its serial value rebuilt from its
            // own fields.
            row->set(target, converted, view);
            if (row->rebuildSerial)
                rebuildSerialValue(target);
        },
        {row->autoSize, row->afterChange, row->mirrored, row->summary}, view);
    if (f(object).sequenceLength != lengthBefore && QLatin1String(row->key) == QLatin1String("firstSequence"))
        UiHost::current().statusText(Translate(QStringLiteral("起始值带前导零：序列号长度已设为%1"))
                                         .arg(f(object).sequenceLength));
    return true;
}

void ObjectFieldPuts::setSequence(CDrawObj& object, const QString& prefix, const QString& suffix,
                                  const QString& first, const QString& text, const ObjectView* view)
{
    for (const QString* part : {&prefix, &suffix, &first, &text}) {
        // Each part is limited on its own; their combined length is not measured as
        // serialValueFits does.
        if (part->size() > kMaxValueChars) {
            UiHost::current().messageBox(tooLong(), Translate(QStringLiteral("提示")), UiHost::Icon::Warning);
            return;
        }
    }
    // The fields and the shown text are stored as given, without rebuilding the serial value or
    // touching its length, then refitted on the object and its mirror.
    applyChange(
        object,
        [&](CDrawObj& target) {
            DrawObjectFields& fields = f(target);
            fields.prefix = prefix;
            fields.suffix = suffix;
            fields.firstSequence = first;
            target.setValue(text);
        },
        {true, false, true, "序列号设置改变"}, view);
}

} // namespace tessaryn
