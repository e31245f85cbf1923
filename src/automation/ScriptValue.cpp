/*
 * Turns values handed in by scripts into checked numbers, flags and texts. The checked readers
 * (wholeNumber, realNumber, flag, text) return nothing when a value does not fit and put a
 * translated reason in `why` when one is given. The lenient readers (toInteger, toBool, toText)
 * never fail: values they cannot use become 0, false or empty text. Both kinds share one reading:
 * true is -1, and null or blank text is zero or false.
 */
#include "automation/ScriptValue.h"

#include "platform/Translator.h"

#include <cmath>
#include <limits>

namespace tessaryn::ScriptValue {

namespace {

// Bool and QString are left out on purpose; each is handled on its own paths.
bool isNumberType(int type)
{
    switch (type) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// What a value shows as in a reason: long texts are cut.
QString shown(const QVariant& value)
{
    const QString text = value.toString();
    // A 50-character value shows as its first 40 characters followed by "…".
    return text.size() > 40 ? text.left(40) + QStringLiteral("…") : text;
}

// `why` may be null, in which case the reason is dropped.
void refuse(QString* why, const QString& reason)
{
    if (why)
        *why = reason;
}

// Any number the value stands for, before a range is applied: booleans as
// -1/0, numeric text, null and empty text as 0. Nothing for other types.
std::optional<double> anyNumber(const QVariant& value, QString* why)
{
    // A text value is trimmed first, so " 12.5 " reads as 12.5; non-numeric text such as "abc"
    // falls through to the refusal.
    if (isNull(value))
        return 0.0;
    const int type = value.typeId();
    if (type == QMetaType::Bool)
        return value.toBool() ? -1.0 : 0.0;
    if (isNumberType(type))
        return value.toDouble();
    if (type == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        if (text.isEmpty())
            return 0.0;
        bool ok = false;
        const double d = text.toDouble(&ok);
        if (ok)
            return d;
    }
    refuse(why, Translate(QStringLiteral("“%1”不是数字")).arg(shown(value)));
    return std::nullopt;
}

QString outOfRange(const QVariant& value, const QString& min, const QString& max)
{
    return Translate(QStringLiteral("%1 超出范围（%2 到 %3）")).arg(shown(value), min, max);
}

} // namespace

std::optional<qint64> wholeNumber(const QVariant& value, qint64 min, qint64 max, QString* why)
{
    const std::optional<double> number = anyNumber(value, why);
    if (!number)
        return std::nullopt;
    // The value is cut toward zero before the range check: 3.9 becomes 3, and -0.5 becomes -0,
    // which passes a minimum of 0 and returns 0.
    const double cut = std::trunc(*number);
    // The check also refuses infinity and NaN. Both bounds are inclusive.
    if (!std::isfinite(cut) || cut < double(min) || cut > double(max)) {
        refuse(why, outOfRange(value, QString::number(min), QString::number(max)));
        return std::nullopt;
    }
    return qint64(cut);
}

std::optional<double> realNumber(const QVariant& value, double min, double max, QString* why)
{
    const std::optional<double> number = anyNumber(value, why);
    if (!number)
        return std::nullopt;
    // Unlike wholeNumber there is no truncation: 2.5 is checked and returned as 2.5.
    if (!std::isfinite(*number) || *number < min || *number > max) {
        refuse(why, outOfRange(value, QString::number(min, 'g', 6), QString::number(max, 'g', 6)));
        return std::nullopt;
    }
    return *number;
}

std::optional<bool> flag(const QVariant& value, QString* why)
{
    const int type = value.typeId();
    // Text that is not blank, not true or false in any case, and not a number is refused; " TRUE "
    // passes and "yes" does not.
    if (isNull(value) || type == QMetaType::Bool || isNumberType(type))
        return toBool(value);
    if (type == QMetaType::QString) {
        const QString text = value.toString().trimmed().toLower();
        if (text.isEmpty() || text == QStringLiteral("true") || text == QStringLiteral("false"))
            return toBool(value);
        bool ok = false;
        text.toDouble(&ok);
        if (ok)
            return toBool(value);
    }
    refuse(why, Translate(QStringLiteral("“%1”不是 true 或 false")).arg(shown(value)));
    return std::nullopt;
}

std::optional<QString> text(const QVariant& value, qsizetype maxChars, QString* why)
{
    const int type = value.typeId();
    // Lists, maps and other types are refused. Booleans and numbers become their QVariant string
    // form.
    if (!isNull(value) && type != QMetaType::QString && type != QMetaType::Bool && !isNumberType(type)) {
        refuse(why, Translate(QStringLiteral("不是文字")));
        return std::nullopt;
    }
    QString result = toText(value);
    // The limit counts QString units (UTF-16), not shown characters.
    if (result.size() > maxChars) {
        refuse(why, Translate(QStringLiteral("文字过长（最多%1个字符）")).arg(maxChars));
        return std::nullopt;
    }
    return result;
}

qint64 toInteger(const QVariant& value)
{
    if (isNull(value))
        return 0;
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? -1 : 0;
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        if (!std::isfinite(d))
            return 0;
        const double cut = std::trunc(d);
        // Out of range counts as nothing rather than wrapping to a surprise.
        if (cut > double(std::numeric_limits<qint64>::max()) || cut < double(std::numeric_limits<qint64>::min()))
            return 0;
        return qint64(cut);
    }
    case QMetaType::QString: {
        bool ok = false;
        const QString text = value.toString().trimmed();
        // Whole-number text is read directly ("42" gives 42); "4.7" fails that and is read as a
        // double, then cut to 4; "abc" gives 0.
        const qint64 n = text.toLongLong(&ok);
        if (ok)
            return n;
        const double d = text.toDouble(&ok);
        return ok ? toInteger(QVariant(d)) : 0;
    }
    default:
        // Other types, such as the integer types, go through QVariant::toLongLong.
        return value.toLongLong();
    }
}

bool toBool(const QVariant& value)
{
    if (isNull(value))
        return false;
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed().toLower();
        if (text == QStringLiteral("true"))
            return true;
        if (text == QStringLiteral("false") || text.isEmpty())
            return false;
    }
    // Other text goes through toInteger: "2" is true, while "abc" and "0.5" both cut to 0 and are
    // false.
    return toInteger(value) != 0;
}

QString toText(const QVariant& value)
{
    // Null reads as an empty QString.
    if (isNull(value))
        return QString();
    return value.toString();
}

} // namespace tessaryn::ScriptValue
