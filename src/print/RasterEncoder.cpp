/*
 * Converts a label bitmap into the printer's "{SG;" raster commands. LinePacker converts the image
 * to RGB32 once and packs one print line at a time into bytes, most significant bit first. encode
 * splits the lines into a leading block (followed by a cut marker when auto cut is on), then
 * blocks of the block width, then a one-line trailer when auto cut is off. Each block's header is
 * built and checked by command, and a single refused block makes encode return nothing. blankFeed
 * builds the blank tape for the end of an auto-cut job.
 */
#include "print/RasterEncoder.h"

#include "objects/LabelSettings.h"
#include "print/PrinterLimits.h"

#include <algorithm>

namespace tessaryn {

namespace {

// Labels are refused beyond this resolution when read; encoding stays
// within it whatever it is handed, so no length below can overflow.
int boundedDotsPerMm(int dotsPerMm)
{
    // For example, 0 becomes 1, and a resolution above kMaxDpi becomes kMaxDpi.
    return std::clamp(dotsPerMm, 1, LabelSettings::kMaxDpi);
}

QByteArray zeroPadded(int value, int digits)
{
    // rightJustified pads but never truncates: (12, 3) gives "012", while 1234 stays four digits.
    // That is why command checks ranges first.
    return QByteArray::number(value).rightJustified(digits, '0');
}

// Packs the print lines of a label bitmap; knows the geometry of one label.
class LinePacker {
public:
    LinePacker(const QImage& image, const RasterOptions& options)
        : m_image(image.convertToFormat(QImage::Format_RGB32))
        , m_direction(options.direction)
        , m_hotThrink(options.hotThrink)
    {
        m_pixelsPerLine = m_direction == 0 ? m_image.height() : m_image.width();
        m_lineCount = m_direction == 0 ? m_image.width() : m_image.height();
        // Dots are packed 8 to a byte, rounded up. For example, 100 heat-shrink pixels make 200
        // dots in 25 bytes, and 101 plain pixels make 13 bytes.
        m_dotsPerLine = m_pixelsPerLine * (m_hotThrink ? 2 : 1);
        m_bytesPerLine = (m_dotsPerLine + 7) / 8;
    }

    int lineCount() const { return m_lineCount; }
    int dotsPerLine() const { return m_dotsPerLine; }
    int bytesPerLine() const { return m_bytesPerLine; }

    void appendLine(int line, QByteArray& out) const
    {
        const qsizetype start = out.size();
        // The line starts zeroed, so only dark pixels set bits and the padding bits in the last
        // byte stay 0.
        out.append(m_bytesPerLine, '\0');
        auto* bytes = reinterpret_cast<unsigned char*>(out.data() + start);
        const int step = m_hotThrink ? 2 : 1;
        for (int p = 0; p < m_pixelsPerLine; ++p) {
            QRgb pixel;
            // In direction 0, pixel p of a line is taken from scan line height − 1 − p, so the
            // column is read from the bottom row up.
            if (m_direction == 0)
                pixel = reinterpret_cast<const QRgb*>(m_image.constScanLine(m_pixelsPerLine - 1 - p))[line];
            else
                pixel = reinterpret_cast<const QRgb*>(m_image.constScanLine(line))[p];
            if (RasterEncoder::isDark(pixel)) {
                // With heat shrink, pixel p lands on dot 2p and dot 2p + 1 stays blank. For
                // example, p = 5 gives dot 10: byte 1, mask 0x20.
                const int dot = p * step;
                bytes[dot / 8] |= static_cast<unsigned char>(0x80u >> (dot % 8));
            }
        }
    }

private:
    QImage m_image;
    int m_direction;
    bool m_hotThrink;
    int m_pixelsPerLine = 0;
    int m_lineCount = 0;
    int m_dotsPerLine = 0;
    int m_bytesPerLine = 0;
};

} // namespace

QByteArray RasterEncoder::command(bool blankFeed, int dotsPerLine, int lineCount, const QByteArray& data)
{
    // The printer takes the data length from these two numbers: one it
    // cannot read as written would turn the dots into commands.
    if (dotsPerLine < 1 || dotsPerLine > PrinterLimits::kMostLineDots || lineCount < 1
        || lineCount > PrinterLimits::kMostBlockLines || data.size() != qsizetype(lineCount) * ((dotsPerLine + 7) / 8))
        return {};
    QByteArray out;
    out.reserve(data.size() + 24);
    // For example, 96 dots and 40 lines give "{SG;0,00,096,0040,1," followed by the data and "|}".
    out += blankFeed ? "{SG;80,00," : "{SG;0,00,";
    out += zeroPadded(dotsPerLine, 3);
    out += ',';
    out += zeroPadded(lineCount, 4);
    out += ",1,";
    out += data;
    out += "|}";
    return out;
}

RasterBlock RasterEncoder::blankFeed(int dotsPerMm)
{
    // At 8 dots per mm this is 13 × 8 = 104 lines of 8 dots, one zero byte each.
    const int lines = kLeadingMm * boundedDotsPerMm(dotsPerMm);
    RasterBlock block;
    block.lineCount = lines;
    block.command = command(true, 8, lines, QByteArray(lines, '\0'));
    return block;
}

std::optional<LabelRaster> RasterEncoder::encode(const QImage& label, const RasterOptions& options)
{
    LabelRaster raster;
    // A null image gives an empty raster, not a refusal.
    if (label.isNull())
        return raster;
    const int pixelsPerLine = options.direction == 0 ? label.height() : label.width();
    const qint64 dotsPerLine = qint64(pixelsPerLine) * (options.hotThrink ? 2 : 1);
    // The dots are computed in 64 bits from the bitmap before any packing. For example, 600 pixels
    // with heat shrink make 1200 dots, over the 999 the command can announce.
    if (dotsPerLine > PrinterLimits::kMostLineDots)
        return std::nullopt;
    const LinePacker packer(label, options);
    const int lines = packer.lineCount();
    // A width of 0 or less falls back to 1360, and a width above 9999 is capped.
    const int blockWidth = options.blockWidth > 0 ? std::min(options.blockWidth, PrinterLimits::kMostBlockLines)
                                                  : kDefaultBlockWidth;
    const int leading = kLeadingMm * boundedDotsPerMm(options.dotsPerMm);

    // Line numbers in sending order: mirrored labels go out last line first.
    auto lineAt = [&](int position) { return options.hflip ? lines - 1 - position : position; };

    auto makeBlock = [&](int from, int count) {
        QByteArray data;
        data.reserve(qsizetype(count) * packer.bytesPerLine());
        for (int i = 0; i < count; ++i)
            packer.appendLine(lineAt(from + i), data);
        RasterBlock block;
        block.lineCount = count;
        block.command = command(false, packer.dotsPerLine(), count, data);
        return block;
    };

    int position = 0;
    // At 8 dots per mm (104 leading lines): an auto-cut label of 300 lines gives 104, a cut
    // marker, then 196. A plain label of 2000 lines gives 104, 1360 and 536. A plain label of 500
    // lines gives one block. An auto-cut label of 80 lines gives one block and no marker.
    if ((options.autoCut && lines > leading) || lines > blockWidth) {
        // The minimum matters when a small block width splits a label shorter than the leading 13
        // mm.
        const int count = std::min(leading, lines);
        raster.bodyBlocks.push_back(makeBlock(0, count));
        position = count;
        if (options.autoCut) {
            RasterBlock cut;
            cut.cutMarker = true;
            raster.bodyBlocks.push_back(cut);
        }
    }
    while (position < lines) {
        const int count = std::min(blockWidth, lines - position);
        raster.bodyBlocks.push_back(makeBlock(position, count));
        position += count;
    }

    if (!options.autoCut && lines > 0) {
        // The label's own first line (where the cut marks are), whatever the
        // sending order.
        QByteArray data;
        packer.appendLine(0, data);
        RasterBlock trailer;
        trailer.lineCount = 1;
        trailer.command = command(false, packer.dotsPerLine(), 1, data);
        raster.trailerBlocks.push_back(trailer);
    }
    // Cut markers carry no command by design. Any other empty command means command refused that
    // block's values.
    const auto refused = [](const RasterBlock& block) { return !block.cutMarker && block.command.isEmpty(); };
    if (std::any_of(raster.bodyBlocks.begin(), raster.bodyBlocks.end(), refused)
        || std::any_of(raster.trailerBlocks.begin(), raster.trailerBlocks.end(), refused))
        return std::nullopt;
    return raster;
}

} // namespace tessaryn
