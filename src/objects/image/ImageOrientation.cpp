#include "objects/image/ImageOrientation.h"

#include <QTransform>

namespace tessaryn {

QImage ImageOrientation::rotateQuarter(const QImage& source, int quarterTurns)
{
    if (source.isNull())
        return {};
    const int turns = ((quarterTurns % 4) + 4) % 4;
    if (turns == 0)
        return source.copy();
    // A pure multiple of 90° is an exact pixel permutation in QImage (no
    // interpolation, format kept); the colour table of indexed pictures is
    // carried over.
    QImage turned = source.transformed(QTransform().rotate(90.0 * turns), Qt::FastTransformation);
    if (turned.format() != source.format()) {
        turned = turned.convertToFormat(source.format(), source.colorTable());
    }
    turned.setDotsPerMeterX(source.dotsPerMeterY());
    turned.setDotsPerMeterY(source.dotsPerMeterX());
    return turned;
}

QImage ImageOrientation::mirror(const QImage& source, Axis axis)
{
    if (source.isNull())
        return {};
    return source.mirrored(axis == Axis::Horizontal, axis == Axis::Vertical);
}

} // namespace tessaryn
