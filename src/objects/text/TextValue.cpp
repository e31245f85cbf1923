/*
 * Picks the shown text of a text or barcode object by its text type, delegating dates, times and
 * serials and drawing data and typed values from the hooks; only a value typed at print time comes
 * back as newValue.
 */
#include "objects/text/TextValue.h"

#include "objects/TextTypeCode.h"
#include "objects/text/DateTimeValue.h"

namespace tessaryn {

ResolvedText TextValue::resolve(const TextValueFields& f, bool designMode, int recordIndex,
                                const TextValueHooks& hooks)
{
    switch (f.textType) {
    case kTextDate:
        return {DateTimeValue::resolveDate(f.value, f.format, f.prefix, f.suffix), std::nullopt};
    case kTextTime:
        return {DateTimeValue::resolveTime(f.value, f.format, f.prefix, f.suffix), std::nullopt};
    case kTextSerial:
        return {SerialNumber::resolve(f.value, f.prefix, f.suffix, f.serial, designMode, recordIndex),
                std::nullopt};
    case kTextData: {
        if (!designMode) {
            // Without a columnValue hook the column reads as empty between prefix and suffix.
            const QString v = hooks.columnValue ? hooks.columnValue(f.dbcol, recordIndex) : QString();
            return {f.prefix + v + f.suffix, std::nullopt};
        }
        // While designing, the panel's current row shows what the field will
        // hold; without it the column name marks the field.
        const std::optional<QString> shown = hooks.panelValue ? hooks.panelValue(f.dbcol) : std::nullopt;
        return {f.prefix + shown.value_or(QLatin1Char('@') + f.dbcol) + f.suffix, std::nullopt};
    }
    case kTextAsked: {
        // Prompts only when printing, with a value that is blank after trimming and a hook
        // present; the typed text then replaces value and is shown without prefix or suffix.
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
