#include "cups/RasterLabelFilter.h"

#include "cups/CupsStatus.h"
#include "cups/LabelStreamReader.h"
#include "cups/LabelStreamWriter.h"
#include "cups/RasterStreamGate.h"
#include "platform/Translator.h"
#include "print/PrinterLimits.h"
#include "print/RenderWorker.h"

#include <cups/raster.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <unistd.h>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace tessaryn {

namespace {

// Dark or light for one pixel of a raster line, following the printer's
// luminance rule for grey and colour pages.
class PixelReader {
public:
    explicit PixelReader(const cups_page_header2_t& header)
        : m_bits(header.cupsBitsPerPixel)
    {
        // The header may hold any number here, not only the colour spaces
        // the enumeration names: read it as the number it is.
        static_assert(sizeof header.cupsColorSpace == sizeof m_space);
        std::memcpy(&m_space, &header.cupsColorSpace, sizeof m_space);
    }

    bool supported() const
    {
        switch (m_space) {
        case CUPS_CSPACE_W:
        case CUPS_CSPACE_SW:
        case CUPS_CSPACE_K:
            return m_bits == 1 || m_bits == 8;
        case CUPS_CSPACE_RGB:
        case CUPS_CSPACE_SRGB:
            return m_bits == 24;
        default:
            return false;
        }
    }

    bool dark(const unsigned char* line, unsigned x) const
    {
        if (m_bits == 1) {
            const bool set = line[x / 8] & (0x80u >> (x % 8));
            return m_space == CUPS_CSPACE_K ? set : !set;
        }
        if (m_bits == 8) {
            const int value = line[x];
            const int grey = m_space == CUPS_CSPACE_K ? 255 - value : value;
            return grey < 129;
        }
        const unsigned char* rgb = line + size_t(x) * 3;
        return RasterEncoder::isDark(qRgb(rgb[0], rgb[1], rgb[2]));
    }

private:
    std::uint32_t m_space = 0;
    unsigned m_bits;
};

// The page side in whole dots at dotsPerMm; nothing when the header's page
// size is missing or beyond the printer (then the raster is what it is).
std::optional<int> pageDots(float points, int dotsPerMm, int mostDots)
{
    const double dots = double(points) / 72.0 * 25.4 * dotsPerMm;
    if (!std::isfinite(dots) || dots < 1.0 || dots > double(mostDots))
        return std::nullopt;
    return int(std::lround(dots));
}

// Where a raster of `rasterDots` starts on a label side of `labelDots`: the
// dot or two a rasteriser drops from the page size are blank at the end; a
// raster well short of the page (an image at its own size) is centred, as
// CUPS places images on a page.
int rasterOffset(int labelDots, int rasterDots)
{
    const int missing = labelDots - rasterDots;
    if (missing <= 0)
        return 0;
    return missing <= 2 ? 0 : missing / 2;
}

// Dots per mm from a resolution in dots per inch; 0 when the printer has no
// such resolution (the header may say anything).
int dotsPerMmOf(unsigned dotsPerInch)
{
    const long dots = std::lround(double(dotsPerInch) / 25.4);
    return dots >= 1 && dots <= PrinterLimits::kMostDotsPerMm ? int(dots) : 0;
}

} // namespace

int RasterLabelFilter::run(int inputFd, std::FILE* out, const QueueOptions& options)
{
    // Every page header is looked at before the CUPS library reads it: the
    // library reserves a line buffer as long as a header claims (gigabytes
    // for a forged one) before any check of ours sees the page.
    RasterStreamGate input{inputFd};
    cups_raster_t* raster = cupsRasterOpenIO(&RasterStreamGate::read, &input, CUPS_RASTER_READ);
    if (!raster) {
        m_status.error(Translate(QStringLiteral("打印数据已损坏")));
        return 1;
    }
    LabelStreamWriter writer(out);
    if (!writer.writeHeader()) {
        cupsRasterClose(raster);
        return 1;
    }

    int pages = 0;
    cups_page_header2_t header;
    while (cupsRasterReadHeader2(raster, &header)) {
        const PixelReader pixels(header);
        const unsigned width = header.cupsWidth;
        const unsigned height = header.cupsHeight;
        // 203 dots per inch are the printer's 8 dots per mm.
        const int dotsPerMm = dotsPerMmOf(header.HWResolution[1]);
        if (!pixels.supported() || width == 0 || height == 0 || header.cupsBytesPerLine == 0
            || header.cupsBytesPerLine < (size_t(width) * header.cupsBitsPerPixel + 7) / 8
            || header.cupsBytesPerLine > (size_t(width) * header.cupsBitsPerPixel + 7) / 8 + 16 || dotsPerMm == 0) {
            m_status.error(Translate(QStringLiteral("打印数据已损坏")));
            cupsRasterClose(raster);
            return 1;
        }
        // A page the printer cannot take is refused from its header, before
        // memory is taken for it: across the tape no wider than the widest
        // cassette, along it no longer than the longest label.
        if (width > unsigned(PrinterLimits::kMostLabelLines)
            || height > unsigned(PrinterLimits::kWidestCassetteMm * dotsPerMm)) {
            m_status.error(Translate(width > unsigned(PrinterLimits::kMostLabelLines)
                                         ? QStringLiteral("打印数据太大")
                                         : PrinterLimits::message(PrinterLimits::Verdict::BeyondPrinter)));
            cupsRasterClose(raster);
            return 1;
        }
        PrintLabelSettings label;
        label.dpi = dotsPerMm;
        label.direction = 0;
        // The page size the user chose is the label: its width is the
        // label's length along the tape, its height the tape's width,
        // whatever the rasteriser made of the document (an image comes at
        // its own size, and at 203 dots per inch, a hair under 8 dots per
        // mm, a 50 mm page comes as 399 dots). What the raster lacks is
        // blank; along the tape, what lies beyond the length is not printed.
        const int fullWidth = pageDots(header.cupsPageSize[0], dotsPerMm, PrinterLimits::kMostLabelLines)
                                  .value_or(int(width));
        const int fullHeight = std::max(int(height), pageDots(header.cupsPageSize[1], dotsPerMm,
                                                              PrinterLimits::kWidestCassetteMm * dotsPerMm)
                                                         .value_or(int(height)));
        const int left = rasterOffset(fullWidth, int(width));
        // Across the tape a dot or two short are blank at the label's top
        // edge, where the rasteriser drops them; a raster well short of the
        // tape's width is centred.
        const int missingAcross = fullHeight - int(height);
        const int top = missingAcross <= 2 ? missingAcross : missingAcross / 2;
        m_status.debug(QStringLiteral("raster page %1 x %2 dots, %3 x %4 points, label %5 x %6 dots")
                           .arg(width).arg(height)
                           .arg(double(header.cupsPageSize[0])).arg(double(header.cupsPageSize[1]))
                           .arg(fullWidth).arg(fullHeight));
        label.width = fullWidth * 100;
        label.height = fullHeight * 100;
        const int padding = RenderWorker::crossTapePadding(label);

        LabelPage page;
        page.crossTapeDots = fullHeight;
        page.wantsCutMarks = true;
        page.options.direction = 0;
        page.options.dotsPerMm = dotsPerMm;
        page.options.autoCut = options.autoCut;
        page.options.hflip = options.mirror;
        page.options.hotThrink = options.heatShrink;
        const PrinterLimits::Verdict verdict =
            PrinterLimits::check(PrinterLimits::rasterOf(fullWidth, fullHeight + padding, page.options, fullHeight));
        if (verdict != PrinterLimits::Verdict::Fits) {
            m_status.error(Translate(PrinterLimits::message(verdict)));
            cupsRasterClose(raster);
            return 1;
        }

        // The page's height crosses the tape; narrow tapes get the same blank
        // dots below the label that the designer's labels get.
        QImage image(fullWidth, fullHeight + padding, QImage::Format_Mono);
        if (image.isNull()) {
            m_status.error(Translate(QStringLiteral("打印数据太大")));
            cupsRasterClose(raster);
            return 1;
        }
        image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
        image.fill(0);
        std::vector<unsigned char> line(header.cupsBytesPerLine);
        for (unsigned y = 0; y < height; ++y) {
            if (cupsRasterReadPixels(raster, line.data(), header.cupsBytesPerLine) == 0) {
                m_status.error(Translate(QStringLiteral("打印数据已损坏")));
                cupsRasterClose(raster);
                return 1;
            }
            uchar* row = image.scanLine(top + int(y));
            for (unsigned x = 0; x < width && left + int(x) < fullWidth; ++x) {
                const int at = left + int(x);
                if (pixels.dark(line.data(), x))
                    row[at / 8] |= uchar(0x80u >> (at % 8));
            }
        }

        page.image = image;
        if (!writer.write(page)) {
            cupsRasterClose(raster);
            return 1;
        }
        ++pages;
        m_status.info(Translate(QStringLiteral("正在准备打印...")) + QStringLiteral(" %1").arg(pages));
    }
    cupsRasterClose(raster);
    std::fflush(out);
    if (input.refusedPage() || pages == 0) {
        // Nothing readable at all: the document did not become a page.
        m_status.error(Translate(QStringLiteral("打印数据已损坏")));
        return 1;
    }
    return 0;
}

} // namespace tessaryn
