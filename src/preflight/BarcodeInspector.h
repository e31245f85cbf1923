#pragma once

#include "preflight/CheckedLabel.h"

#include <vector>

namespace tessaryn {

// Checks barcode objects as they print: decodes each symbol from the
// printed dots and compares it with the value, and looks at module width,
// the symbol's own box, its quiet zones and the EAN check digit.
class BarcodeInspector {
public:
    explicit BarcodeInspector(const CheckScope& scope) : m_scope(scope) {}

    // What holds for every label: the module width.
    void checkJob(const CheckedObject& object) const;
    // One label: `others` are every object of the label (the barcode too).
    void checkLabel(const CheckedObject& object, const CheckedLabel& label,
                    const std::vector<CheckedObject>& others) const;

    // Quiet zone each symbology asks for, in modules: before and after the
    // symbol along its rows, and above and below it (ISO/IEC 15417, 16388,
    // 15420, 15438, 18004).
    struct QuietZone {
        int before = 0;
        int after = 0;
        int across = 0;
    };
    static QuietZone quietZoneOf(const QString& type);

    // The EAN check digit of `digits` (12 for EAN-13, 7 for EAN-8).
    static int eanCheckDigit(const QString& digits);

private:
    bool coveredByOthers(const CheckedObject& object, const CheckedLabel& label,
                         const std::vector<CheckedObject>& others, const QRectF& zone, const QRectF& bars,
                         bool ownInkInZone) const;

    const CheckScope& m_scope;
};

} // namespace tessaryn
