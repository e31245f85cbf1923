/*
 * Writes label pages to a stream in memory with LabelStreamWriter and reads them back with
 * LabelStreamReader, where readHeader must succeed before next is called. The first test checks
 * that dots, cross-tape dots, options and the cut-mark wish of two pages survive. The second test
 * damages one good stream in many ways. Each damage must fail at readHeader, or pass the header
 * and fail at next with the reader's one damaged-data reason.
 */
#include "cups/LabelStreamReader.h"
#include "cups/LabelStreamWriter.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <cstdio>

using namespace tessaryn;

namespace {

// A stream in memory, read back through the reader.
struct MemoryFile {
    // The size is raised to at least 1 so fmemopen always gets a buffer to read.
    explicit MemoryFile(const QByteArray& bytes)
        : data(bytes)
        , file(fmemopen(data.data(), size_t(std::max<qsizetype>(data.size(), 1)), "rb"))
    {
        // For an empty array that one byte is read away at once, so the reader meets end of file
        // straight away.
        if (data.isEmpty())
            std::fgetc(file); // an empty stream: at its end at once
    }
    ~MemoryFile() { std::fclose(file); }
    // Declared before file so it is built first: fmemopen reads from this buffer, which must
    // outlive the FILE closed in the destructor.
    QByteArray data;
    std::FILE* file;
};

// The header is written before any page. The bytes are copied only after fclose, because
// open_memstream sets buffer and size when the stream is flushed or closed.
QByteArray written(const QList<LabelPage>& pages)
{
    char* buffer = nullptr;
    size_t size = 0;
    std::FILE* out = open_memstream(&buffer, &size);
    LabelStreamWriter writer(out);
    writer.writeHeader();
    for (const LabelPage& page : pages)
        writer.write(page);
    std::fclose(out);
    QByteArray bytes(buffer, qsizetype(size));
    std::free(buffer);
    return bytes;
}

// A 13 × 5 pattern, dark where (x + y) % 3 == 0, such as (0,0), (2,1) and (1,2), so a shifted or
// transposed line shows up. The options are set away from their defaults so that each one's round
// trip can be seen.
LabelPage checkerPage()
{
    LabelPage page;
    QImage image(13, 5, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, (x + y) % 3 == 0 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    page.image = image;
    page.crossTapeDots = 13; // turned: a line is a row
    page.options.direction = 1;
    page.options.dotsPerMm = 12;
    page.options.hotThrink = true;
    page.options.autoCut = true;
    page.wantsCutMarks = true;
    return page;
}

} // namespace

TEST(LabelStream, PagesComeBackDotForDotWithTheirOptions)
{
    LabelPage second = checkerPage();
    // The second page is mirrored left to right, with hflip set and autoCut cleared, so both its
    // dots and its options differ from the first page.
    second.image = second.image.mirrored(true, false);
    second.options.hflip = true;
    second.options.autoCut = false;
    MemoryFile file(written({checkerPage(), second}));
    LabelStreamReader reader(file.file);
    ASSERT_TRUE(reader.readHeader());

    for (const LabelPage& expected : {checkerPage(), second}) {
        const std::optional<LabelPage> page = reader.next();
        ASSERT_TRUE(page) << reader.error().toStdString();
        ASSERT_EQ(page->image.size(), expected.image.size());
        // Dots are compared only as dark or light (gray below 128), not by exact colour.
        for (int y = 0; y < expected.image.height(); ++y)
            for (int x = 0; x < expected.image.width(); ++x)
                EXPECT_EQ(qGray(page->image.pixel(x, y)) < 128, qGray(expected.image.pixel(x, y)) < 128) << x << "," << y;
        EXPECT_EQ(page->crossTapeDots, expected.crossTapeDots);
        EXPECT_EQ(page->options.direction, expected.options.direction);
        EXPECT_EQ(page->options.dotsPerMm, expected.options.dotsPerMm);
        EXPECT_EQ(page->options.hotThrink, expected.options.hotThrink);
        EXPECT_EQ(page->options.hflip, expected.options.hflip);
        EXPECT_EQ(page->options.autoCut, expected.options.autoCut);
        EXPECT_EQ(page->wantsCutMarks, expected.wantsCutMarks);
    }
    // A clean end returns nothing with an empty error, which is how it differs from a damaged
    // stream.
    EXPECT_FALSE(reader.next());
    EXPECT_TRUE(reader.error().isEmpty());
}

TEST(LabelStream, DamagedStreamsAreRefusedWithAReason)
{
    const QByteArray good = written({checkerPage()});
    // The first page record starts 16 bytes in. withValue writes a big-endian 32-bit value at an
    // offset from there: offset 4 with 0x7fffffff sets bytes 20 to 23 to 7f ff ff ff.
    const qsizetype pageStart = 16;
    auto withValue = [&](int offset, quint32 value) {
        QByteArray bytes = good;
        for (int i = 0; i < 4; ++i)
            bytes[pageStart + offset + i] = char(value >> (24 - 8 * i));
        return bytes;
    };
    struct Row {
        int line;
        QByteArray bytes;
        bool headerOk;
    };
    // Only the empty stream and the PDF fail at the header; every other row gets past it and must
    // be refused by next.
    const Row rows[] = {
        {__LINE__, QByteArray(), false},
        {__LINE__, QByteArray("%PDF-1.4\n"), false},
        {__LINE__, good.left(pageStart + 10), true},               // header of the label cut short
        {__LINE__, good.left(good.size() - 1), true},              // last line cut short
        {__LINE__, withValue(4, 0), true},                         // no width
        {__LINE__, withValue(4, 0x7fffffff), true},                // absurd width
        {__LINE__, withValue(8, LabelStreamReader::kMaxSide + 1), true},
        {__LINE__, withValue(12, 7), true},                        // no such direction
        {__LINE__, withValue(16, 0), true},                        // no resolution
        {__LINE__, withValue(20, 4), true},                        // lines longer than the label says
        {__LINE__, withValue(12, 0), true},                        // lines of 5 dots on a 13-dot label
        {__LINE__, QByteArray(good).replace("LBL1", "LBL9"), true},
    };
    for (const Row& row : rows) {
        MemoryFile file(row.bytes);
        LabelStreamReader reader(file.file);
        ASSERT_EQ(reader.readHeader(), row.headerOk) << "line " << row.line;
        if (!row.headerOk) {
            EXPECT_FALSE(reader.error().isEmpty()) << "line " << row.line;
            continue;
        }
        EXPECT_FALSE(reader.next()) << "line " << row.line;
        EXPECT_EQ(reader.error(), QStringLiteral("打印数据已损坏")) << "line " << row.line;
    }
}
