/*
 * Reads picture files and writes them as BMP. write() converts the image with convertForDepth(),
 * clears the row padding, then writes into a QSaveFile, so the file at the path is replaced only
 * when commit() succeeds. Every failure puts a message into `error` when one is given, and returns
 * false or no image.
 */
#include "objects/image/BmpFile.h"

#include "objects/image/ImageDither.h"

#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>

namespace tessaryn {

namespace {

// Transparent pictures are painted onto white paper at the same dots per metre, so partly
// transparent pixels become a blend with white and the BMP keeps its resolution.
QImage overWhite(const QImage& image)
{
    if (!image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_RGB32);
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.setDotsPerMeterX(image.dotsPerMeterX());
    flat.setDotsPerMeterY(image.dotsPerMeterY());
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    return flat;
}

// Rows of 1- and 8-bit pictures are padded to whole 32-bit words, and the
// padding goes into the file as it is. Clearing it keeps the files the same
// from one run to the next (the generated assets are kept under version
// control) and leaks no stale memory into them.
QImage withClearPadding(const QImage& image)
{
    if (image.depth() != 1 && image.depth() != 8)
        return image;
    // MonoLSB becomes Mono so the mask below matches the bit order; copy() leaves the caller's
    // pixels untouched.
    QImage out = image.format() == QImage::Format_MonoLSB ? image.convertToFormat(QImage::Format_Mono)
                                                          : image.copy();
    // Example: a mono row of 10 dots uses 10 bits, so byte 1 keeps its top 2 bits (mask 0xC0) and
    // bytes 2..3 of the 4-byte row are zeroed.
    const qsizetype usedBits = static_cast<qsizetype>(out.width()) * out.depth();
    for (int y = 0; y < out.height(); ++y) {
        uchar* line = out.scanLine(y);
        qsizetype firstFree = usedBits / 8;
        if (usedBits % 8 != 0) {
            // Mono is most significant bit first: keep the leading bits.
            line[firstFree] &= static_cast<uchar>(0xFF << (8 - usedBits % 8));
            ++firstFree;
        }
        for (qsizetype i = firstFree; i < out.bytesPerLine(); ++i)
            line[i] = 0;
    }
    return out;
}

} // namespace

std::optional<QImage> BmpFile::read(const QString& path, QString* error)
{
    if (!QFileInfo(path).isFile()) {
        if (error)
            *error = QStringLiteral("图片文件不存在：%1").arg(path);
        return std::nullopt;
    }
    QImageReader reader(path);
    // The format is taken from the bytes, so a file with a misleading extension still decodes.
    reader.setDecideFormatFromContent(true);
    QImage image = reader.read();
    if (image.isNull()) {
        if (error)
            *error = QStringLiteral("无法读取图片：%1（%2）").arg(path, reader.errorString());
        return std::nullopt;
    }
    return image;
}

QImage BmpFile::convertForDepth(const QImage& image, Depth depth)
{
    switch (depth) {
    case Depth::Automatic:
        // Automatic keeps 1-bit, indexed and 8-bit grey pictures as they are; anything else is
        // flattened onto white.
        if (image.format() == QImage::Format_Mono || image.format() == QImage::Format_MonoLSB
            || image.format() == QImage::Format_Indexed8 || image.format() == QImage::Format_Grayscale8)
            return image;
        return overWhite(image);
    case Depth::Mono:
        if (image.format() == QImage::Format_Mono || image.format() == QImage::Format_MonoLSB)
            return image;
        return ImageDither::dither(image, ImageDither::Method::Threshold);
    case Depth::Indexed8:
        if (image.format() == QImage::Format_Indexed8)
            return image;
        return overWhite(image).convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
    case Depth::Rgb24:
        return overWhite(image);
    }
    return image;
}

bool BmpFile::write(const QImage& image, const QString& path, Depth depth, QString* error)
{
    if (image.isNull()) {
        if (error)
            *error = QStringLiteral("没有可保存的图片");
        return false;
    }
    const QImage stored = withClearPadding(convertForDepth(image, depth));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = QStringLiteral("无法写入文件：%1（%2）").arg(path, file.errorString());
        return false;
    }
    // The format is named explicitly, so the extension of the path does not matter.
    QImageWriter writer(&file, "bmp");
    if (!writer.write(stored)) {
        if (error)
            *error = QStringLiteral("无法写入文件：%1（%2）").arg(path, writer.errorString());
        // Cancelling drops the partial write and leaves any existing file at the path as it was.
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = QStringLiteral("无法写入文件：%1（%2）").arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace tessaryn
