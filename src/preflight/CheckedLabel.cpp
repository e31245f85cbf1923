#include "preflight/CheckedLabel.h"

#include "objects/CDrawRect.h"
#include "objects/TextTypeCode.h"

namespace tessaryn {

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
    // Checked as it is drawn, only nobody is asked for a value: an asked
    // text still empty is a finding of its own (askedWhenPrinting).
    if (const auto* rect = dynamic_cast<const CDrawRect*>(&object))
        return rect->recordValue(designMode, record);
    return object.fields().value;
}

bool askedWhenPrinting(const CDrawObj& object)
{
    return object.fields().textType == kTextAsked && object.fields().value.trimmed().isEmpty();
}

} // namespace tessaryn
