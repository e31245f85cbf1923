#include "automation/ScriptValue.h"

#include <cmath>
#include <limits>

namespace tessaryn::ScriptValue {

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
        const qint64 n = text.toLongLong(&ok);
        if (ok)
            return n;
        const double d = text.toDouble(&ok);
        return ok ? toInteger(QVariant(d)) : 0;
    }
    default:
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
    return toInteger(value) != 0;
}

QString toText(const QVariant& value)
{
    if (isNull(value))
        return QString();
    return value.toString();
}

} // namespace tessaryn::ScriptValue
