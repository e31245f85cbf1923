/*
 * Maps the object's barcode type names onto zxing-cpp formats and decodes one symbol of that
 * format from an 8-bit grey image, giving back both the decoded text and the raw content bytes.
 * canRead and read share the same mapping, so a type canRead rejects always reads as nothing. Each
 * read makes a quick pass and, only if that fails, a second, thorough pass.
 */
#include "preflight/BarcodeReader.h"

#include <ZXing/ReadBarcode.h>

namespace tessaryn {

namespace {

// The prefix test lets every Code 128 variant name, such as "CODE128B", map to one format; any
// name not listed gives None.
ZXing::BarcodeFormat formatOf(const QString& type)
{
    if (type.startsWith(QLatin1String("CODE128")))
        return ZXing::BarcodeFormat::Code128;
    if (type == QLatin1String("CODE39"))
        return ZXing::BarcodeFormat::Code39;
    if (type == QLatin1String("EAN13"))
        return ZXing::BarcodeFormat::EAN13;
    if (type == QLatin1String("EAN8"))
        return ZXing::BarcodeFormat::EAN8;
    if (type == QLatin1String("PDF417"))
        return ZXing::BarcodeFormat::PDF417;
    if (type == QLatin1String("QR"))
        return ZXing::BarcodeFormat::QRCode;
    return ZXing::BarcodeFormat::None;
}

} // namespace

bool BarcodeReader::canRead(const QString& type)
{
    return formatOf(type) != ZXing::BarcodeFormat::None;
}

std::optional<BarcodeReader::Read> BarcodeReader::read(const QImage& grey, const QString& type, bool tryRotate)
{
    const ZXing::BarcodeFormat format = formatOf(type);
    // Only Grayscale8 is accepted, because the view below treats every pixel as one luminance
    // byte; other formats give nothing rather than being converted.
    if (format == ZXing::BarcodeFormat::None || grey.isNull() || grey.format() != QImage::Format_Grayscale8)
        return std::nullopt;
    // The stride comes from bytesPerLine because QImage pads each scanline, so the width alone
    // would misplace every row after the first.
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                int(grey.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(format);
    // The dots are already black or white: no threshold to find.
    hints.setBinarizer(ZXing::Binarizer::FixedThreshold);
    hints.setTryRotate(tryRotate);
    hints.setTryDownscale(false);
    // A quick look first; only a symbol that does not read at once gets the
    // thorough search, so a clean job stays fast.
    hints.setTryHarder(false);
    ZXing::Result result = ZXing::ReadBarcode(view, hints);
    if (!result.isValid()) {
        hints.setTryHarder(true);
        result = ZXing::ReadBarcode(view, hints);
    }
    if (!result.isValid())
        return std::nullopt;
    // Both text and bytes are kept so the caller can compare the expected value with either form.
    const ZXing::ByteArray& bytes = result.bytes();
    Read read;
    read.text = QString::fromStdString(result.text());
    read.bytes = QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    return read;
}

} // namespace tessaryn
