#include "document/LabelRenderer.h"

#include "document/CTessarynDoc.h"
#include "objects/BackgroundPatterns.h"
#include "objects/DeviceDrawing.h"
#include "objects/CDrawObj.h"
#include "objects/ColourMode.h"

#include <QPainter>
#include <cmath>
#include <optional>

namespace tessaryn {

QImage LabelRenderer::render(const CTessarynDoc& document, const Options& options)
{
    const LabelSettings& label = document.labelSettings();
    const int zoom = options.zoom > 0 ? options.zoom : 100;
    // Logical units are hundredths of a dot; zoom 100 maps a dot to a pixel.
    double scale = zoom / 10000.0;
    int width = std::max(1, int(label.width * scale));
    int height = std::max(1, int(label.height * scale));
    int objectZoom = zoom;
    std::optional<DeviceDrawing> deviceDrawing;
    if (options.deviceDotsPerMm > 0) {
        scale = options.deviceDotsPerMm / std::max(label.dpi, 1) / 100.0;
        width = std::max(1, int(std::lround(label.width * scale)));
        height = std::max(1, int(std::lround(label.height * scale)));
        objectZoom = std::max(1, int(std::lround(scale * 10000.0)));
        deviceDrawing.emplace();
    }
    QImage image(width, height, QImage::Format_RGB32);
    // Paper is white when printing; the design screen shows the tape's colour.
    const QColor background(label.bkcolor);
    const bool tapeColour = options.labelBackground || !options.printing;
    image.fill(tapeColour && background.isValid() ? background : QColor(Qt::white));

    QPainter painter(&image);
    if (options.deviceDotsPerMm > 0) {
        // The printer takes black or white dots only: grey text edges
        // would be dithered or thresholded into broken strokes.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
    }
    painter.scale(scale, scale);
    if (!label.background.isEmpty()) {
        // The label's own background pattern, in the label's colour, tiled
        // from one dot outside the margins as the design screen shows it:
        // every dot lies wholly inside that frame, so nothing prints that
        // the screen does not show.
        constexpr int kDot = 100;
        const LogicalRect frame{label.leftMargin - kDot, label.topMargin - kDot,
                                label.width - label.rightMargin + kDot - (kDot - 1),
                                label.height - label.bottomMargin + kDot - (kDot - 1)};
        const QColor ink(label.color);
        BackgroundPatterns::drawBackground(painter, frame, label.background, ink.isValid() ? ink : QColor(Qt::black));
    }
    const QPoint origin = QPoint(label.leftMargin, label.topMargin) + options.objectOffset;
    for (CDrawObj* object : document.objectList()) {
        if (options.printing && !object->fields().printable)
            continue;
        object->draw(painter, origin, objectZoom, options.designMode, options.printing, options.recordIndex, false);
    }
    painter.end();
    if (ColourMode::printsNegative(label.colormode))
        ColourMode::makeNegative(image, options.printing);
    return image;
}

} // namespace tessaryn
