#pragma once

#include "objects/text/SerialNumber.h"

#include <QString>
#include <functional>
#include <optional>

namespace tessaryn {

// The fields of a text or barcode object that decide the value it shows.
struct TextValueFields {
    QString value;      // `value`
    int textType = 0;   // a TextTypeCode (objects/TextTypeCode.h)
    QString prefix;     // `prefix`
    QString suffix;     // `suffix`
    QString format;     // `format` (dates and times)
    QString dbcol;      // `dbcol` (data column)
    SerialSettings serial; // `sequenceType`, `firstSequence`, `sequenceStep`, `sequenceLength`
};

// What the object's surroundings supply while a value is resolved. Every hook
// may be left empty.
struct TextValueHooks {
    // The document's value of column `dbcol` in record `recordIndex`.
    std::function<QString(const QString& dbcol, int recordIndex)> columnValue;
    // In design mode: the data panel's current value of `dbcol`; no value when
    // the panel is hidden or has none.
    std::function<std::optional<QString>(const QString& dbcol)> panelValue;
    // Text type 5 when printing with an empty value: asks the user (input box
    // "输入" / "请输入："); no value when cancelled.
    std::function<std::optional<QString>()> askValue;
};

// The result of resolving, with the new `value` the object must store when the
// user typed one at print time.
struct ResolvedText {
    QString text;
    std::optional<QString> newValue;
};

// Resolves the value of a text or barcode object for one record: the dispatch
// over `textType` that text and barcode objects share.
class TextValue {
public:
    static ResolvedText resolve(const TextValueFields& fields, bool designMode, int recordIndex,
                                const TextValueHooks& hooks = {});
};

} // namespace tessaryn
