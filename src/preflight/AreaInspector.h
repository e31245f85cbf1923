#pragma once

#include "preflight/CheckedLabel.h"

namespace tessaryn {

// Checks that shapes, pictures, boxes and tables lie inside the printable
// area. Texts and barcodes are checked label by label, by what they print.
class AreaInspector {
public:
    explicit AreaInspector(const CheckScope& scope) : m_scope(scope) {}

    void checkJob(const CheckedObject& object) const;

private:
    const CheckScope& m_scope;
};

} // namespace tessaryn
