#pragma once

#include <QString>

namespace tessaryn {

// The label settings a print job reads. Lengths are hundredths of a dot as
// the document stores them; dpi is dots per millimetre.
struct PrintLabelSettings {
    int width = 24000;
    int height = 11200;
    int dpi = 8;
    int direction = 0;
    int leftMargin = 1600;
    int rightMargin = 1600;
    int topMargin = 800;
    int bottomMargin = 800;
    bool hotThrink = false; // heat-shrink tube marking: every dot followed by a blank one
    bool printCutLine = false;
    bool autoWidth = false;
    QString printerType = QStringLiteral("RM6420");
    QString bkcolor = QStringLiteral("#ffffff");

    int widthDots() const { return width / 100; }
    int heightDots() const { return height / 100; }
    int dotsPerMm() const { return dpi > 0 ? dpi : 8; }
    // Size across the tape in dots. With direction 0 the tape runs along x
    // and the height crosses it; turned labels (direction 1) run along y, so
    // their width is what must fit the cassette.
    int crossTapeDots() const { return direction == 0 ? heightDots() : widthDots(); }
    bool isSerialPrinter() const;
};

// The printer type of the serial label printer; any other type names a
// system printer.
inline constexpr const char* kSerialPrinterType = "RM6420";

} // namespace tessaryn
