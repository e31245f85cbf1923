#include "cups/CupsStatus.h"
#include "cups/LabelStreamReader.h"
#include "cups/RasterLabelFilter.h"
#include "cups/RasterStreamGate.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <cups/raster.h>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <unistd.h>
#include <vector>

using namespace tessaryn;

namespace {

struct RasterPage {
    cups_cspace_t space;
    unsigned bitsPerPixel;
    float lengthMm; // along the tape: the page's width
    float tapeMm;   // across the tape: its height
    // Whether the pixel at (x, y) of the rasterised page is dark.
    std::function<bool(unsigned, unsigned)> dark;
    // Dots along the tape when the rasteriser did not fill the page (an
    // image at its own size); 0: the page's width at 203 dots per inch.
    unsigned rasterWidth = 0;
};

// Writes pages the way CUPS's rasterisers do at 203 dots per inch.
QString writeRaster(const QString& path, const std::vector<RasterPage>& pages,
                    cups_mode_t mode = CUPS_RASTER_WRITE)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    cups_raster_t* raster = cupsRasterOpen(fd, mode);
    for (const RasterPage& page : pages) {
        cups_page_header2_t header;
        std::memset(&header, 0, sizeof header);
        header.HWResolution[0] = header.HWResolution[1] = 203;
        header.cupsPageSize[0] = page.lengthMm / 25.4f * 72;
        header.cupsPageSize[1] = page.tapeMm / 25.4f * 72;
        header.PageSize[0] = unsigned(header.cupsPageSize[0]);
        header.PageSize[1] = unsigned(header.cupsPageSize[1]);
        header.cupsWidth = page.rasterWidth ? page.rasterWidth : unsigned(header.cupsPageSize[0] / 72 * 203);
        header.cupsHeight = unsigned(header.cupsPageSize[1] / 72 * 203);
        header.cupsColorSpace = page.space;
        header.cupsBitsPerPixel = page.bitsPerPixel;
        header.cupsColorOrder = CUPS_ORDER_CHUNKED;
        header.cupsBytesPerLine = (header.cupsWidth * page.bitsPerPixel + 7) / 8;
        header.cupsNumColors = page.bitsPerPixel >= 24 ? page.bitsPerPixel / 8 : 1;
        header.cupsBitsPerColor = page.bitsPerPixel >= 24 ? 8 : page.bitsPerPixel;
        cupsRasterWriteHeader2(raster, &header);
        std::vector<unsigned char> line(header.cupsBytesPerLine);
        for (unsigned y = 0; y < header.cupsHeight; ++y) {
            std::fill(line.begin(), line.end(), 0);
            for (unsigned x = 0; x < header.cupsWidth; ++x) {
                const bool dark = page.dark(x, y);
                if (page.bitsPerPixel == 1) {
                    const bool set = page.space == CUPS_CSPACE_K ? dark : !dark;
                    if (set)
                        line[x / 8] |= 0x80u >> (x % 8);
                } else if (page.bitsPerPixel == 8) {
                    const int grey = dark ? 20 : 235;
                    line[x] = static_cast<unsigned char>(page.space == CUPS_CSPACE_K ? 255 - grey : grey);
                } else {
                    std::memset(&line[size_t(x) * 3], dark ? 20 : 235, 3);
                }
            }
            cupsRasterWritePixels(raster, line.data(), header.cupsBytesPerLine);
        }
    }
    cupsRasterClose(raster);
    ::close(fd);
    return path;
}

struct Filtered {
    int code = -1;
    std::vector<LabelPage> pages;
};

Filtered filter(const QString& rasterPath, const QueueOptions& options = {})
{
    char* buffer = nullptr;
    size_t size = 0;
    std::FILE* out = open_memstream(&buffer, &size);
    CupsStatus status;
    RasterLabelFilter rasterFilter(status);
    const int fd = ::open(QFile::encodeName(rasterPath).constData(), O_RDONLY);
    Filtered result;
    result.code = rasterFilter.run(fd, out, options);
    ::close(fd);
    std::fclose(out);
    std::FILE* in = fmemopen(buffer, std::max<size_t>(size, 1), "rb");
    LabelStreamReader reader(in);
    if (size > 0 && reader.readHeader()) {
        while (std::optional<LabelPage> page = reader.next())
            result.pages.push_back(*page);
    }
    std::fclose(in);
    std::free(buffer);
    return result;
}

bool darkAt(const QImage& image, int x, int y)
{
    return qGray(image.pixel(x, y)) < 128;
}

} // namespace

TEST(RasterLabelFilter, EveryKindOfRasterPageBecomesTheLabelAtItsFullSize)
{
    QTemporaryDir dir;
    // A frame one dot inside the page edge shows where every pixel lands.
    const auto frame = [](unsigned w, unsigned h) {
        return [w, h](unsigned x, unsigned y) { return x == 1 || y == 1 || x == w - 2 || y == h - 2; };
    };
    struct Row {
        int line;
        cups_cspace_t space;
        unsigned bits;
        float length, tape;
        QSize rasterised; // what a 203 dpi rasteriser makes of the page
        QSize label;      // the label in whole dots at 8 per mm
        int padding;      // blank dots below a narrow tape's label
    };
    const Row rows[] = {
        {__LINE__, CUPS_CSPACE_SW, 8, 50, 24, {399, 191}, {400, 192}, 0},
        {__LINE__, CUPS_CSPACE_W, 8, 40, 12, {319, 95}, {320, 96}, 16},
        {__LINE__, CUPS_CSPACE_K, 8, 40, 12, {319, 95}, {320, 96}, 16},
        {__LINE__, CUPS_CSPACE_K, 1, 30, 18, {239, 143}, {240, 144}, 0},
        {__LINE__, CUPS_CSPACE_W, 1, 30, 6, {239, 47}, {240, 48}, 16},
        {__LINE__, CUPS_CSPACE_SRGB, 24, 25, 10, {199, 79}, {200, 80}, 16},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        const unsigned w = unsigned(row.rasterised.width());
        const unsigned h = unsigned(row.rasterised.height());
        const QString path = writeRaster(dir.filePath(QStringLiteral("page.ras")),
                                         {{row.space, row.bits, row.length, row.tape, frame(w, h)}});
        const Filtered out = filter(path, {true, false, true});
        ASSERT_EQ(out.code, 0);
        ASSERT_EQ(out.pages.size(), 1u);
        const LabelPage& page = out.pages.front();
        EXPECT_EQ(page.crossTapeDots, row.label.height());
        ASSERT_EQ(page.image.size(), QSize(row.label.width(), row.label.height() + row.padding));
        EXPECT_TRUE(page.options.autoCut);
        EXPECT_TRUE(page.options.hotThrink);
        EXPECT_FALSE(page.options.hflip);
        EXPECT_EQ(page.options.dotsPerMm, 8);
        EXPECT_EQ(page.options.direction, 0);
        // The missing dot goes to the label's top edge and its end: the
        // rasterised frame sits one row lower, its columns where they were.
        const int top = row.label.height() - int(h);
        EXPECT_FALSE(darkAt(page.image, 5, 0));
        EXPECT_TRUE(darkAt(page.image, 5, top + 1));
        EXPECT_TRUE(darkAt(page.image, 1, top + 5));
        EXPECT_TRUE(darkAt(page.image, int(w) - 2, top + 5));
        EXPECT_TRUE(darkAt(page.image, 5, top + int(h) - 2));
        EXPECT_FALSE(darkAt(page.image, int(w) / 2, top + int(h) / 2));
        EXPECT_FALSE(darkAt(page.image, row.label.width() - 1, top + 5));
        for (int y = row.label.height(); y < page.image.height(); ++y)
            EXPECT_FALSE(darkAt(page.image, 5, y)) << "padding row " << y;
    }
}

TEST(RasterLabelFilter, ThePageSizeIsTheLabelsLength)
{
    QTemporaryDir dir;
    const struct {
        int line;
        float length;
        unsigned rasterWidth;
        int labelDots;
        int firstDot; // where the raster starts on the label
    } rows[] = {
        {__LINE__, 80, 320, 640, 160}, // a 40 mm image on an 80 mm label: centred
        {__LINE__, 30, 400, 240, 0},   // longer than the label: cut at its end
        {__LINE__, 50, 398, 400, 0},   // the dots a rasteriser drops: blank at the end
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.line);
        // A dark first and last column of the raster.
        const unsigned last = row.rasterWidth - 1;
        const QString path = writeRaster(dir.filePath(QStringLiteral("page.ras")),
                                         {{CUPS_CSPACE_SW, 8, row.length, 24,
                                           [last](unsigned x, unsigned) { return x == 0 || x == last; },
                                           row.rasterWidth}});
        const Filtered out = filter(path, {});
        ASSERT_EQ(out.code, 0);
        ASSERT_EQ(out.pages.size(), 1u);
        const QImage& image = out.pages.front().image;
        EXPECT_EQ(image.width(), row.labelDots);
        EXPECT_TRUE(darkAt(image, row.firstDot, 100));
        if (row.firstDot > 0) {
            EXPECT_FALSE(darkAt(image, row.firstDot - 1, 100));
        }
        if (row.firstDot + int(last) < row.labelDots) {
            EXPECT_TRUE(darkAt(image, row.firstDot + int(last), 100));
        }
        EXPECT_FALSE(darkAt(image, row.labelDots - 1, 100));
    }
}

TEST(RasterLabelFilter, UnusableInputIsRefused)
{
    QTemporaryDir dir;
    const auto blank = [](unsigned, unsigned) { return false; };
    const QString cmyk = writeRaster(dir.filePath(QStringLiteral("cmyk.ras")),
                                     {{CUPS_CSPACE_CMYK, 32, 40, 12, blank}});
    const QString garbage = dir.filePath(QStringLiteral("garbage.ras"));
    {
        QFile file(garbage);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
    }
    // A good first page followed by a page cut off half way.
    const QString twoPages = writeRaster(dir.filePath(QStringLiteral("two.ras")),
                                         {{CUPS_CSPACE_SW, 8, 40, 12, blank}, {CUPS_CSPACE_SW, 8, 40, 12, blank}});
    QFile full(twoPages);
    ASSERT_TRUE(full.open(QIODevice::ReadWrite));
    full.resize(full.size() - 200);
    full.close();

    for (const QString& path : {cmyk, garbage, twoPages}) {
        SCOPED_TRACE(path.toStdString());
        const Filtered out = filter(path);
        EXPECT_EQ(out.code, 1);
        EXPECT_LE(out.pages.size(), 1u);
    }
}

// A header the fuzzer once ran the filter out of memory with (kept here
// rather than among the fuzz seeds, where each run of it is slow): it
// prints as one small label.
TEST(RasterLabelFilter, AHeaderThatOnceRanOutOfMemoryPrintsOneLabel)
{
    const Filtered out = filter(QStringLiteral(TESSARYN_TEST_DATA "/raster/out-of-memory-header.ras"));
    EXPECT_EQ(out.code, 0);
    EXPECT_EQ(out.pages.size(), 1u);
}

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What the gate hands the CUPS library of a file.
QByteArray throughGate(const QString& path, bool* refused)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    RasterStreamGate gate(fd);
    QByteArray passed;
    unsigned char buffer[1000];
    for (ssize_t n; (n = RasterStreamGate::read(&gate, buffer, sizeof buffer)) > 0;)
        passed.append(reinterpret_cast<const char*>(buffer), n);
    ::close(fd);
    *refused = gate.refusedPage();
    return passed;
}

} // namespace

// Every page header is checked before the CUPS library reads it, in each
// kind of raster the library writes: pages of any content pass whole, and a
// later page whose header claims lines longer than any label (the library
// would reserve gigabytes for it) ends the stream at that header, and the
// job is refused.
TEST(RasterLabelFilter, EveryPageHeaderIsCheckedBeforeTheLibraryReadsIt)
{
    QTemporaryDir dir;
    // Runs of repeated and of differing pixels, repeated and differing lines.
    const auto busy = [](unsigned x, unsigned y) { return (x / 3 + y / 5) % 4 == 0 || (x * 7 + y * 13) % 11 < 3; };
    const auto blank = [](unsigned, unsigned) { return false; };
    const std::vector<RasterPage> pages = {{CUPS_CSPACE_K, 1, 30, 18, busy},
                                           {CUPS_CSPACE_SW, 8, 40, 12, busy},
                                           {CUPS_CSPACE_SRGB, 24, 25, 10, busy},
                                           {CUPS_CSPACE_W, 8, 20, 12, blank}};
    const struct {
        int line;
        cups_mode_t mode;
    } kinds[] = {
        {__LINE__, CUPS_RASTER_WRITE},
        {__LINE__, CUPS_RASTER_WRITE_COMPRESSED},
        {__LINE__, CUPS_RASTER_WRITE_PWG},
    };
    std::vector<LabelPage> first;
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.line);
        const QString path = writeRaster(dir.filePath(QStringLiteral("pages.ras")), pages, kind.mode);
        bool refused = true;
        EXPECT_EQ(throughGate(path, &refused), readAll(path));
        EXPECT_FALSE(refused);
        const Filtered out = filter(path);
        ASSERT_EQ(out.code, 0);
        ASSERT_EQ(out.pages.size(), pages.size());
        // PWG raster leaves the page size out, so only the others make the
        // same labels.
        if (first.empty())
            first = out.pages;
        for (size_t i = 0; kind.mode != CUPS_RASTER_WRITE_PWG && i < pages.size(); ++i)
            EXPECT_EQ(out.pages[i].image, first[i].image) << "page " << i;

        // The second header claims lines of 1 GB (PWG raster is big-endian).
        const QString one = writeRaster(dir.filePath(QStringLiteral("one.ras")), {pages[0]}, kind.mode);
        const qsizetype second = readAll(one).size();
        QByteArray forged = readAll(path);
        const std::uint32_t huge = kind.mode == CUPS_RASTER_WRITE_PWG ? 0x00000040u : 0x40000000u;
        std::memcpy(forged.data() + second + offsetof(cups_page_header2_t, cupsBytesPerLine), &huge, sizeof huge);
        const QString forgedPath = dir.filePath(QStringLiteral("forged.ras"));
        QFile file(forgedPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(forged);
        file.close();
        EXPECT_EQ(throughGate(forgedPath, &refused), forged.left(second));
        EXPECT_TRUE(refused);
        const Filtered cut = filter(forgedPath);
        EXPECT_EQ(cut.code, 1);
        EXPECT_EQ(cut.pages.size(), 1u);
    }
}
