/*
 * Turns one job's labels into the backend's stream. writeHeader puts the 16-byte magic line once,
 * before any label. Each write call then emits a 36-byte big-endian label header and the label's
 * rows as 1-bit lines with dark dots set. Format_Mono images are copied byte by byte through their
 * colour table. Any other format is converted in 64-row RGB32 bands and judged by
 * RasterEncoder::isDark. A short fwrite fails the call.
 */
#include "cups/LabelStreamWriter.h"

#include <QByteArray>
#include <algorithm>

namespace tessaryn {

namespace {

// Most significant byte first, the order LabelStreamReader's bigEndian reads back; char() keeps
// the low 8 bits of each shift, so 300 becomes 00 00 01 2C.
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
    // sizeof minus one leaves out the string's terminating zero, so exactly the 16 bytes the
    // reader compares are written.
    return std::fwrite(kHeader, 1, sizeof kHeader - 1, m_out) == sizeof kHeader - 1;
}

bool LabelStreamWriter::write(const LabelPage& page)
{
    const QImage& image = page.image;
    if (image.isNull())
        return false;
    const int width = image.width();
    const int height = image.height();
    // Each row is padded to whole bytes: a width of 399 gives 50 bytes, the last holding 7 dots
    // and one padding bit.
    const int rowBytes = (width + 7) / 8;

    // The 4-byte tag plus eight 32-bit values make the 36 bytes the reader takes in one fread.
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
    // Two reserved zeros fill the header to its fixed size.
    putBigEndian(out, 0);
    putBigEndian(out, 0);
    if (std::fwrite(out.constData(), 1, size_t(out.size()), m_out) != size_t(out.size()))
        return false;

    // A band of rows at a time, so a long label never needs a second copy
    // of itself in 32-bit colour.
    constexpr int kBandRows = 64;
    QByteArray lines;
    for (int top = 0; top < height; top += kBandRows) {
        const int rows = std::min(kBandRows, height - top);
        // The band is zeroed each time because the colour branch only ORs dark bits in. The last
        // band may be shorter: a height of 150 gives bands of 64, 64 and 22 rows.
        lines.fill('\0', qsizetype(rowBytes) * rows);
        auto* bits = reinterpret_cast<unsigned char*>(lines.data());
        if (image.format() == QImage::Format_Mono) {
            // Dots as they are: one bit a pixel, first pixel in the most
            // significant bit; only the colour table decides which is dark.
            const QList<QRgb> table = image.colorTable();
            // If both table entries are dark, every dot comes out set. If neither is dark, every
            // dot comes out clear.
            const bool darkIndex[2] = {table.size() > 0 && RasterEncoder::isDark(table[0]),
                                       table.size() > 1 && RasterEncoder::isDark(table[1])};
            for (int y = 0; y < rows; ++y) {
                const uchar* in = image.constScanLine(top + y);
                unsigned char* line = bits + qsizetype(y) * rowBytes;
                for (int b = 0; b < rowBytes; ++b) {
                    const uchar set = in[b];
                    // Set bits are dark when index 1 is dark. Clear bits become set through the
                    // inverted byte when index 0 is dark.
                    line[b] = uchar((darkIndex[1] ? set : 0) | (darkIndex[0] ? uchar(~set) : 0));
                }
                // The padding bits after the last dot are cleared, since inversion can set them:
                // width 399 masks the last byte with 0xFE.
                if (width % 8)
                    line[rowBytes - 1] &= uchar(0xffu << (8 - width % 8));
            }
        } else {
            // Only this band is converted, so a null result fails the label without a whole-image
            // copy having been tried.
            const QImage band = image.copy(0, top, width, rows).convertToFormat(QImage::Format_RGB32);
            if (band.isNull())
                return false;
            for (int y = 0; y < rows; ++y) {
                const QRgb* row = reinterpret_cast<const QRgb*>(band.constScanLine(y));
                unsigned char* line = bits + qsizetype(y) * rowBytes;
                for (int x = 0; x < width; ++x) {
                    if (RasterEncoder::isDark(row[x]))
                        line[x / 8] |= static_cast<unsigned char>(0x80u >> (x % 8));
                }
            }
        }
        if (std::fwrite(lines.constData(), 1, size_t(lines.size()), m_out) != size_t(lines.size()))
            return false;
    }
    return true;
}

} // namespace tessaryn
