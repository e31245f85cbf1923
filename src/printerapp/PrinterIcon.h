#pragma once

#include <QByteArray>

namespace tessaryn {

// The picture the web pages and IPP clients show for our printers: a label
// printer with a label coming out, drawn by the program (PNG, square).
class PrinterIcon {
public:
    // The sizes the web pages ask for: small, medium and large.
    static constexpr int kSizes[3] = {48, 128, 512};

    // The icon `size` pixels square; drawn once per size and kept for the
    // life of the program, as the framework serves it from memory.
    static const QByteArray& png(int size);

    // Drawn anew, for `png` and for checking.
    static QByteArray draw(int size);
};

} // namespace tessaryn
