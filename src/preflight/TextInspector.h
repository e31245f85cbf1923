#pragma once

#include "preflight/CheckedLabel.h"

#include <QHash>
#include <optional>

namespace tessaryn {

// Checks text objects as they print: text cut by its own box, reaching past
// the printable area or the label edge, empty texts and dates that print as
// their placeholder; and fonts that are not installed.
class TextInspector {
public:
    explicit TextInspector(const CheckScope& scope) : m_scope(scope) {}

    // Texts and the human-readable line of barcodes: the font.
    void checkJob(const CheckedObject& object);
    void checkLabel(const CheckedObject& object, const CheckedLabel& label) const;

    // The family that draws `face`, or nothing when it is the face itself or
    // one of the stand-ins the program sets up for it.
    static std::optional<QString> replacementFor(const QString& face, bool bold, bool italic);

private:
    const CheckScope& m_scope;
    QHash<QString, std::optional<QString>> m_faces;
};

} // namespace tessaryn
