/*
 * Writes label pictures into the cache folder as BMP files named by their index, and removes them
 * again. save keeps 1 bit per pixel when every pixel is pure black or white and uses 24 bits
 * otherwise. saveAsPrinted thresholds each pixel with the encoder's darkness rule into a 1-bit
 * picture. Both go through write, which encodes the picture in memory and then writes the bytes as
 * a private file. clear deletes only files that match the print_ pattern, so anything else in the
 * folder stays.
 */
#include "print/PrintCache.h"

#include "platform/FileHelpers.h"
#include "platform/Folders.h"
#include "print/RasterEncoder.h"

#include <QBuffer>
#include <QDir>
#include <QImageWriter>

namespace tessaryn {

namespace {

bool onlyBlackAndWhite(const QImage& image)
{
    // Converting to RGB32 first lets every scan line be read as QRgb values, whatever the source
    // format. Alpha is masked off below, so a transparent black pixel counts as black.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb p = line[x] & 0xFFFFFF;
            // The first grey or coloured pixel, for example 0x808080, ends the scan; the picture
            // is then saved at 24 bits.
            if (p != 0 && p != 0xFFFFFF)
                return false;
        }
    }
    return true;
}

// Index 0 white, 1 black: the picture reads the same in any viewer.
QImage monoImage(int width, int height)
{
    QImage mono(width, height, QImage::Format_Mono);
    if (mono.isNull())
        return mono;
    mono.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    // Index 0 is white, so the picture starts all white, and saveAsPrinted only has to set the
    // bits of dark pixels.
    mono.fill(0);
    return mono;
}

} // namespace

PrintCache::PrintCache(QString folder)
    : m_folder(folder.isEmpty() ? defaultFolder() : std::move(folder))
{
    // With the slash in place, pathFor can append the name directly: "/tmp/c" gives
    // "/tmp/c/print_3.bmp".
    if (!m_folder.endsWith(QLatin1Char('/')))
        m_folder += QLatin1Char('/');
}

QString PrintCache::defaultFolder()
{
    return WritableCacheFolder() + QStringLiteral("printCache/");
}

QString PrintCache::pathFor(int index) const
{
    return m_folder + QStringLiteral("print_") + QString::number(index) + QStringLiteral(".bmp");
}

bool PrintCache::write(int index, const QImage& image) const
{
    if (image.isNull() || !MakeFolders(m_folder))
        return false;
    // The labels of a print are the user's own, like the journal that
    // records them.
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    QImageWriter writer(&bytes, "bmp");
    // Encoding happens before anything touches the disk, so a failed encode writes no file at all.
    return writer.write(image) && WritePrivateFile(pathFor(index), bytes.data());
}

bool PrintCache::save(int index, const QImage& image) const
{
    if (onlyBlackAndWhite(image))
        return write(index, image.convertToFormat(QImage::Format_Mono, {qRgb(255, 255, 255), qRgb(0, 0, 0)},
                                                  Qt::ThresholdDither));
    return write(index, image.convertToFormat(QImage::Format_RGB888));
}

bool PrintCache::saveAsPrinted(int index, const QImage& image) const
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    QImage mono = monoImage(rgb.width(), rgb.height());
    if (mono.isNull())
        return false;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        uchar* out = mono.scanLine(y);
        for (int x = 0; x < rgb.width(); ++x)
            if (RasterEncoder::isDark(in[x]))
                out[x >> 3] |= static_cast<uchar>(0x80 >> (x & 7));
    }
    return write(index, mono);
}

void PrintCache::clear() const
{
    QDir dir(m_folder);
    if (!dir.exists())
        return;
    // Symbolic links are left out of the listing, so remove is never called on them.
    const QStringList old = dir.entryList({QStringLiteral("print_*.bmp")}, QDir::Files | QDir::NoSymLinks);
    for (const QString& name : old)
        dir.remove(name);
}

} // namespace tessaryn
