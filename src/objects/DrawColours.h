#pragma once

#include <QColor>

namespace tessaryn {

struct LabelSettings;

// The colours one drawing uses. On screen they come from the label's
// "bkcolor" and "color"; printing always draws black on white. With
// `colorreverse` the fill and the foreground change places.
struct DrawColours {
    QColor fill;       // what a reversed object is filled with, and barcode fill
    QColor foreground; // text, outlines, shapes
    QColor bar;        // barcode bars
    QColor space;      // barcode spaces

    static DrawColours of(const LabelSettings* label, bool printing, bool colorReverse);

    // "#rrggbb" as the label stores it; `fallback` when unreadable.
    static QColor labelColour(const QString& text, const QColor& fallback);
    // 0x00BBGGRR as objects store colours.
    static QColor fromBgr(unsigned int bgr);
};

} // namespace tessaryn
