#pragma once

#include <QJsonValue>
#include <QString>

namespace tessaryn {

// The settings of one label as the document holds them. Lengths are in
// hundredths of a dot, flags are true/false here and −1/0 in the file.
// The initialisers below are the defaults; each setting's key in the file,
// its range and whether a new label resets it are in LabelSettingsRecord.
struct LabelSettings {
    // What a label file may ask for. Anything beyond is refused when the
    // file is read: sizes are stored ×100 in 32 bits, and every label is
    // drawn into a bitmap of its size before it prints.
    static constexpr int kMaxDpi = 64;            // dots per millimetre (1600 dpi)
    static constexpr int kMaxSideDots = 32000;    // a side or a margin, in dots
    static constexpr qint64 kMaxAreaDots = 100'000'000;
    // Heat-shrink tube marking (the stored files' key is "hotThrink"): the
    // tube printer needs every dot followed by a blank one across the tape.
    bool hotThrink = false;
    bool autoMirror = false;
    bool printCutLine = false;
    int width = 24000;
    int height = 11200;
    int dpi = 8;
    bool autoWidth = true;
    int dither = -1;
    int contrast = 0;
    int leftMargin = 1600;
    int rightMargin = 1600;
    int topMargin = 800;
    int bottomMargin = 800;
    int direction = 0;
    QString printerType = QStringLiteral("RM6420");
    QString bkcolor = QStringLiteral("#ffffff");
    QString color = QStringLiteral("#000000");
    QString colormode;
    QString background;
    QString datafile;

    // The margins a label of this resolution and direction starts with.
    void applyDefaultMargins()
    {
        const int across = dpi * 200;
        const int along = dpi * 100;
        if (direction == 0) {
            leftMargin = rightMargin = across;
            topMargin = bottomMargin = along;
        } else {
            leftMargin = rightMargin = along;
            topMargin = bottomMargin = across;
        }
    }
    // True when the resolution, sizes and margins are within the limits
    // above (checked on values already in hundredths of a dot).
    bool withinLimits() const
    {
        const auto side = [](int stored) { return stored >= 0 && stored <= kMaxSideDots * 100; };
        return dpi >= 1 && dpi <= kMaxDpi && side(width) && side(height) && side(leftMargin)
               && side(rightMargin) && side(topMargin) && side(bottomMargin)
               && qint64(width / 100) * (height / 100) <= kMaxAreaDots;
    }
    int printableWidth() const { return width - leftMargin - rightMargin; }
    int printableHeight() const { return height - topMargin - bottomMargin; }
};

} // namespace tessaryn
