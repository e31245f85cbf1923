#pragma once

#include "preflight/CheckedLabel.h"

namespace tessaryn {

// Checks that the files an object draws from are there: the picture of an
// image or symbol, the pieces of a decoration box, a background pattern.
// What is missing prints as a placeholder text, a gap or nothing at all.
class PictureInspector {
public:
    explicit PictureInspector(const CheckScope& scope) : m_scope(scope) {}

    void checkJob(const CheckedObject& object) const;

    // The piece files a box of this name draws from, as BoxPainter reads
    // them; empty for a name it does not know.
    static QStringList boxPieces(const QString& box);

private:
    const CheckScope& m_scope;
};

} // namespace tessaryn
