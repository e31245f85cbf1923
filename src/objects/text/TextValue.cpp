#include "objects/text/TextValue.h"

#include "objects/text/DateTimeValue.h"

namespace tessaryn {

ResolvedText TextValue::resolve(const TextValueFields& f, bool designMode, int recordIndex,
                                const TextValueHooks& hooks)
{
    switch (f.textType) {
    case 1:
        return {DateTimeValue::resolveDate(f.value, f.format, f.prefix, f.suffix), std::nullopt};
    case 2:
        return {DateTimeValue::resolveTime(f.value, f.format, f.prefix, f.suffix), std::nullopt};
    case 3:
        return {SerialNumber::resolve(f.value, f.prefix, f.suffix, f.serial, designMode, recordIndex),
                std::nullopt};
    case 4: {
        if (!designMode) {
            const QString v = hooks.columnValue ? hooks.columnValue(f.dbcol, recordIndex) : QString();
            return {f.prefix + v + f.suffix, std::nullopt};
        }
        // While designing, the panel's current row shows what the field will
        // hold; without it the column name marks the field.
        const std::optional<QString> shown = hooks.panelValue ? hooks.panelValue(f.dbcol) : std::nullopt;
        return {f.prefix + shown.value_or(QLatin1Char('@') + f.dbcol) + f.suffix, std::nullopt};
    }
    case 5: {
        if (designMode || !f.value.trimmed().isEmpty() || !hooks.askValue)
            return {f.value, std::nullopt};
        const std::optional<QString> typed = hooks.askValue();
        if (!typed)
            return {f.value, std::nullopt};
        return {*typed, typed};
    }
    default:
        return {f.value, std::nullopt};
    }
}

} // namespace tessaryn
