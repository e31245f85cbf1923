#pragma once

#include <QJsonValue>
#include <QString>

namespace tessaryn {

// The settings of one label as the document holds them. Lengths are in
// hundredths of a dot, flags are true/false here and −1/0 in the file.
struct LabelSettings {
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
    int printableWidth() const { return width - leftMargin - rightMargin; }
    int printableHeight() const { return height - topMargin - bottomMargin; }
};

} // namespace tessaryn
