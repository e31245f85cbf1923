#pragma once

#include <QString>
#include <QVariant>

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

} // namespace ScriptValue

} // namespace tessaryn
