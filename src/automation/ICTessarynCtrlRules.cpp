// Rules the pages ask for instead of keeping copies of their own.
#include "automation/ICTessarynCtrl.h"
#include "automation/PageRules.h"
#include "objects/text/DateTimeValue.h"

namespace tessaryn {

QString ICTessarynCtrl::Rules()
{
    return PageRules::json();
}

QVariant ICTessarynCtrl::FormatDate(const QString& value, const QString& format, bool time)
{
    // The resolving a date or time text draws with, without its prefix and
    // suffix, which the page adds itself.
    const auto resolve = [&value, time](const QString& f) {
        return time ? DateTimeValue::resolveTime(value, f, QString(), QString())
                    : DateTimeValue::resolveDate(value, f, QString(), QString());
    };
    // Written in its stored form a valid value is digits and separators, so
    // only a refused one reads as the marker (a format may spell it out).
    if (resolve(QString()) == (time ? DateTimeValue::kInvalidTime : DateTimeValue::kInvalidDate))
        return QVariant();
    return resolve(format);
}

} // namespace tessaryn
