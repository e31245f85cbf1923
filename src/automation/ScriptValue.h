#pragma once

#include <QString>
#include <QVariant>
#include <optional>

namespace tessaryn {

// How values from page script become the program's types. Numbers arrive
// as doubles and are cut toward zero, as an integer member takes them;
// 16-bit members keep the low 16 bits. Booleans take true/false or any
// number (non-zero is true). A null or undefined text is the empty text.
namespace ScriptValue {

qint64 toInteger(const QVariant& value);
inline int toInt(const QVariant& value) { return int(qint32(toInteger(value))); }
inline short toShort(const QVariant& value) { return short(qint16(toInteger(value))); }
bool toBool(const QVariant& value);
QString toText(const QVariant& value);
inline bool isNull(const QVariant& value) { return !value.isValid() || value.isNull(); }

// The checked forms the puts store through: a value is taken only when it
// is of a fitting type and within what the member holds and a label file
// opens again; otherwise nothing and the reason, in the program's words,
// in `why`. Numbers may come as text ("12"); null and empty text are 0,
// false and the empty text, as above. Fractions are cut toward zero.
std::optional<qint64> wholeNumber(const QVariant& value, qint64 min, qint64 max, QString* why);
std::optional<double> realNumber(const QVariant& value, double min, double max, QString* why);
std::optional<bool> flag(const QVariant& value, QString* why);
std::optional<QString> text(const QVariant& value, qsizetype maxChars, QString* why);

} // namespace ScriptValue

} // namespace tessaryn
