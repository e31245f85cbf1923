#include "preflight/CheckedLabel.h"

#include "objects/CDrawObj.h"
#include "objects/ObjectHost.h"
#include "objects/text/TextValue.h"
#include "objects/TextTypeCode.h"

namespace tessaryn {

namespace {
}

void CheckScope::add(const CheckedObject& object, PreflightFinding::Kind kind, const QString& message,
                     const QRectF& rect, const CheckedLabel* label) const
{
    PreflightFinding f;
    if (label) {
        f.label = label->number;
        f.record = label->record;
        f.copy = 0;
    }
    f.objectIndex = object.index;
    if (object.object) {
        f.objectId = object.object->fields().guid;
        f.objectKind = object.object->shape();
    }
    f.kind = kind;
    f.message = message;
    f.rect = rect.toAlignedRect();
    findings.push_back(std::move(f));
}

QString checkedValue(const CDrawObj& object, bool designMode, int record)
{
    const DrawObjectFields& f = object.fields();
    TextValueFields in;
    in.value = f.value;
    in.textType = f.textType;
    in.prefix = f.prefix;
    in.suffix = f.suffix;
    in.format = f.format;
    in.dbcol = f.dbcol;
    in.serial.sequenceType = f.sequenceType;
    in.serial.firstSequence = f.firstSequence;
    in.serial.sequenceStep = f.sequenceStep;
    in.serial.sequenceLength = f.sequenceLength;
    TextValueHooks hooks;
    ObjectHost* host = object.document();
    hooks.columnValue = [host](const QString& column, int r) { return host ? host->recordValue(r, column) : QString(); };
    hooks.panelValue = [host](const QString& column) -> std::optional<QString> {
        return host ? host->panelColumnValue(column) : std::nullopt;
    };
    return TextValue::resolve(in, designMode, record, hooks).text;
}

bool askedWhenPrinting(const CDrawObj& object)
{
    return object.fields().textType == kTextAsked && object.fields().value.trimmed().isEmpty();
}

} // namespace tessaryn
