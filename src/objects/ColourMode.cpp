/*
 * Maps stored colour-mode text to its key and turns a drawn label into its negative: a plain
 * colour inversion on screen, or a pure black-and-white rewrite of every pixel for printing.
 */
#include "objects/ColourMode.h"

#include "objects/PrintedDot.h"

namespace tessaryn {

QString ColourMode::key(const QString& stored)
{
    const QString text = stored.trimmed();
    if (text.isEmpty() || text.compare(QLatin1String("white on black"), Qt::CaseInsensitive) == 0
        || text.compare(QLatin1String("black on white"), Qt::CaseInsensitive) == 0)
        return blackOnWhite();
    return stored;
}

void ColourMode::makeNegative(QImage& label, bool printing)
{
    if (!printing) {
        label.invertPixels();
        return;
    }
    // Other formats are converted first so each scan line can be read as 32-bit QRgb values in the
    // loop below.
    if (label.format() != QImage::Format_RGB32 && label.format() != QImage::Format_ARGB32)
        label = label.convertToFormat(QImage::Format_RGB32);
    const QRgb blank = qRgb(255, 255, 255);
    const QRgb dot = qRgb(0, 0, 0);
    for (int y = 0; y < label.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(label.scanLine(y));
        for (int x = 0; x < label.width(); ++x)
            line[x] = isPrintedDot(line[x]) ? blank : dot;
    }
}

} // namespace tessaryn
