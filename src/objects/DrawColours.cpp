/*
 * Picks the colours of one drawing from the label settings and reads the two colour forms that
 * labels and objects store.
 */
#include "objects/DrawColours.h"

#include "objects/LabelSettings.h"

namespace tessaryn {

DrawColours DrawColours::of(const LabelSettings* label, bool printing, bool colorReverse)
{
    DrawColours c;
    if (printing || !label) {
        c.fill = Qt::white;
        c.foreground = Qt::black;
        c.bar = Qt::black;
        // Not pure white: spaces must stay distinguishable from the paper
        // when the print image is converted.
        c.space = printing ? QColor(255, 255, 254) : QColor(Qt::white);
    } else {
        c.fill = labelColour(label->bkcolor, Qt::white);
        c.foreground = labelColour(label->color, Qt::black);
        c.bar = c.foreground;
        c.space = c.fill;
    }
    // The swap follows either branch, so a reversed object when printing gets black fill, white
    // foreground, near-white bars and black spaces.
    if (colorReverse) {
        std::swap(c.fill, c.foreground);
        std::swap(c.bar, c.space);
    }
    return c;
}

QColor DrawColours::labelColour(const QString& text, const QColor& fallback)
{
    const QString t = text.trimmed();
    // Only "#" followed by six characters is tried: "#ff8000" reads as 0xff8000, while "#fff" or
    // "ff8000" gives the fallback.
    if (t.size() != 7 || !t.startsWith(QLatin1Char('#')))
        return fallback;
    bool ok = false;
    const unsigned int rgb = t.mid(1).toUInt(&ok, 16);
    return ok ? QColor::fromRgb(rgb) : fallback;
}

QColor DrawColours::fromBgr(unsigned int bgr)
{
    // The low byte is red: 0x0000FF gives pure red and 0xFF0000 pure blue.
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

} // namespace tessaryn
