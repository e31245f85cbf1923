// A picture file as a label's image object meets it: decoded, then drawn
// scaled, dithered, with contrast and recoloured, for screen and printer.
#include "FuzzSupport.h"
#include "objects/BitmapCache.h"
#include "objects/PicturePainter.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPainter>

using namespace tessaryn;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::setUp();
    if (size < 4)
        return 0;
    // Four leading bytes choose how it is drawn; the rest is the file.
    const int dither = int(data[0] % 8) - 1;
    const int contrast = int(static_cast<int8_t>(data[1]));
    const std::uint32_t recolour = data[2] % 2 ? 0x0000ff : 0;
    const bool printing = data[3] % 2;
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data + 4), qsizetype(size - 4));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QImage picture = BitmapCache::decode(reader, recolour);
    if (picture.isNull())
        return 0;
    // Drawn small: resampling, contrast and dithering run the same code on
    // a few hundred pixels as on a page, at a fraction of the time.
    QImage surface(32, 24, QImage::Format_RGB32);
    surface.fill(Qt::white);
    QPainter painter(&surface);
    painter.scale(0.01, 0.01);
    PicturePainter::drawBitmap(painter, QRect(), picture, {0, 0, 3200, 2400}, dither, contrast, recolour, printing);
    // At its own size only while small: a picture of millions of pixels
    // takes seconds here and finds nothing more.
    if (qint64(picture.width()) * picture.height() <= 128 * 128)
        PicturePainter::drawBitmap(painter, QRect(), picture, {100, 100, 0, 0}, dither, contrast, recolour, printing);
    return 0;
}
