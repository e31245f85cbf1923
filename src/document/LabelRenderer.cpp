#include "document/LabelRenderer.h"

#include "document/CTessarynDoc.h"
#include "objects/CDrawObj.h"

#include <QPainter>

namespace tessaryn {

QImage LabelRenderer::render(const CTessarynDoc& document, const Options& options)
{
    const LabelSettings& label = document.labelSettings();
    const int zoom = options.zoom > 0 ? options.zoom : 100;
    // Logical units are hundredths of a dot; zoom 100 maps a dot to a pixel.
    const double scale = zoom / 10000.0;
    const int width = std::max(1, int(label.width * scale));
    const int height = std::max(1, int(label.height * scale));
    QImage image(width, height, QImage::Format_RGB32);
    // Paper is white when printing; the design screen shows the tape's colour.
    const QColor background(label.bkcolor);
    const bool tapeColour = options.labelBackground || !options.printing;
    image.fill(tapeColour && background.isValid() ? background : QColor(Qt::white));

    QPainter painter(&image);
    painter.scale(scale, scale);
    const QPoint origin = QPoint(label.leftMargin, label.topMargin) + options.objectOffset;
    for (CDrawObj* object : document.objectList()) {
        if (options.printing && !object->fields().printable)
            continue;
        object->draw(painter, origin, zoom, options.designMode, options.printing, options.recordIndex, false);
    }
    painter.end();
    return image;
}

} // namespace tessaryn
