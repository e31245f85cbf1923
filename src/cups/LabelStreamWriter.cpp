#include "cups/LabelStreamWriter.h"

#include <QByteArray>

namespace tessaryn {

namespace {

void putBigEndian(QByteArray& out, quint32 value)
{
    out += char(value >> 24);
    out += char(value >> 16);
    out += char(value >> 8);
    out += char(value);
}

} // namespace

bool LabelStreamWriter::writeHeader()
{
    static const char kHeader[] = "TESSARYN-LABELS\n";
    return std::fwrite(kHeader, 1, sizeof kHeader - 1, m_out) == sizeof kHeader - 1;
}

bool LabelStreamWriter::write(const LabelPage& page)
{
    const QImage image = page.image.convertToFormat(QImage::Format_RGB32);
    if (image.isNull())
        return false;
    const int width = image.width();
    const int height = image.height();
    const int rowBytes = (width + 7) / 8;

    QByteArray out("LBL1");
    putBigEndian(out, quint32(width));
    putBigEndian(out, quint32(height));
    putBigEndian(out, quint32(page.options.direction));
    putBigEndian(out, quint32(page.options.dotsPerMm));
    putBigEndian(out, quint32(page.crossTapeDots));
    quint32 flags = 0;
    flags |= page.options.hotThrink ? 1u : 0u;
    flags |= page.options.hflip ? 2u : 0u;
    flags |= page.options.autoCut ? 4u : 0u;
    flags |= page.wantsCutMarks ? 8u : 0u;
    putBigEndian(out, flags);
    putBigEndian(out, 0);
    putBigEndian(out, 0);

    const qsizetype start = out.size();
    out.resize(start + qsizetype(rowBytes) * height, '\0');
    auto* bits = reinterpret_cast<unsigned char*>(out.data() + start);
    for (int y = 0; y < height; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        unsigned char* line = bits + qsizetype(y) * rowBytes;
        for (int x = 0; x < width; ++x) {
            if (RasterEncoder::isDark(row[x]))
                line[x / 8] |= static_cast<unsigned char>(0x80u >> (x % 8));
        }
    }
    return std::fwrite(out.constData(), 1, size_t(out.size()), m_out) == size_t(out.size());
}

} // namespace tessaryn
