/*
 * Implements the FakeHost members that are not inline, plus two helpers for the drawing tests:
 * renderObject draws one object into a white image at one pixel per dot, and inkBox finds the
 * bounds of whatever was drawn. A host owns every object passed to add and deletes them when it is
 * destroyed.
 */
#include "DrawFixture.h"

#include "objects/FontSubstitutions.h"

#include <QFile>
#include <QPainter>

namespace tessaryn::test {

FakeHost::FakeHost()
{
    // Installed when each host is built, before any of its objects can draw text.
    installFontSubstitutions();
}

FakeHost::~FakeHost()
{
    // Objects added must come from new and must not be deleted elsewhere.
    for (CDrawObj* object : objects)
        delete object;
}

QString FakeHost::recordValue(int record, const QString& column) const
{
    const QStringList values = columns.value(column);
    // An unknown column or an out-of-range record gives an empty string.
    return record >= 0 && record < values.size() ? values[record] : QString();
}

bool FakeHost::extractResource(const QString& name, const QString& targetPath)
{
    // The name is recorded even when the extraction fails.
    extracted << name;
    const QString source = resources.value(name);
    // QFile::copy will not overwrite an existing file, so the target is removed first.
    QFile::remove(targetPath);
    return !source.isEmpty() && QFile::copy(source, targetPath);
}

QImage renderObject(CDrawObj& object, int widthDots, int heightDots, bool printing, bool design, int record, int zoom,
                    QColor background)
{
    // At zoom 200 a 100 by 40 dot object becomes a 200 by 80 image.
    QImage image(widthDots * zoom / 100, heightDots * zoom / 100, QImage::Format_RGB32);
    image.fill(background);
    QPainter painter(&image);
    // Positions are in hundredths of a dot: at zoom 100, 100 units map to one pixel.
    painter.scale(zoom / 10000.0, zoom / 10000.0);
    object.draw(painter, QPoint(0, 0), zoom, design, printing, record, false);
    // Ending the painter before the image is returned finishes all drawing on it.
    painter.end();
    return image;
}

QRect inkBox(const QImage& image, QColor background)
{
    const QRgb bg = background.rgb();
    // The bounds start inverted, so if no pixel differs from the background, right stays at -1.
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == bg)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    // The QPoint form of QRect includes both corners, so one inked pixel gives a 1 by 1 box.
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace tessaryn::test
