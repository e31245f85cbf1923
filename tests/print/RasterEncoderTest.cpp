/*
 * Checks how RasterEncoder turns a label image into printer commands of the form
 * "{SG;0,00,ddd,llll,1," followed by data and "|}". Here ddd is the dots per line in three digits,
 * llll is the line count in four, and the header is 20 bytes long. The tests pin down the order of
 * dots and lines and the bit order, and how a label is split into blocks: a leading 104-line
 * block, an optional cut marker, then pieces of at most the block width. They also cover hflip,
 * tube doubling, turned labels, the darkness threshold, the blank feed, and refusing numbers that
 * do not fit their fields. The helpers build white images and the exact bytes the encoder is
 * expected to produce.
 */
#include "print/RasterEncoder.h"

#include <gtest/gtest.h>

#include <QImage>

using namespace tessaryn;

namespace {

// A 40 mm × 12 mm label at 8 dots/mm as the render worker hands it over:
// 320 × 96 dots plus 16 rows of cross-tape padding.
QImage whiteLabel(int width = 320, int height = 112)
{
    // Defaults to 320 × 112, that is 320 lines of 112 dots. Each line carries 14 data bytes.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

QByteArray header(const char* text)
{
    return QByteArray(text);
}

// The data bytes of a command (between the header and "|}").
QByteArray dataOf(const QByteArray& command, int headerLength)
{
    // Drops the header bytes at the front and the two bytes of "|}" at the end.
    return command.mid(headerLength, command.size() - headerLength - 2);
}

// Sets dot `dot` of line `line`, with dot 0 as the high bit of the line's first byte. For example,
// dot 111 with 14 bytes per line is byte 13, bit 0x01.
void setDot(QByteArray& data, int line, int bytesPerLine, int dot)
{
    data[line * bytesPerLine + dot / 8] = char(static_cast<unsigned char>(data[line * bytesPerLine + dot / 8]) | (0x80 >> (dot % 8)));
}

} // namespace

TEST(RasterEncoder, PlainLabelIsOneBlockColumnsFromTheBottomUp)
{
    QImage image = whiteLabel();
    image.setPixel(0, 111, qRgb(0, 0, 0)); // line 0, first dot
    image.setPixel(5, 0, qRgb(0, 0, 0));   // line 5, last dot
    image.setPixel(319, 50, qRgb(0, 0, 0)); // line 319, dot 61

    const LabelRaster raster = RasterEncoder::encode(image, RasterOptions{}).value();
    ASSERT_EQ(raster.bodyBlocks.size(), 1u);
    const RasterBlock& block = raster.bodyBlocks[0];
    EXPECT_EQ(block.lineCount, 320);
    EXPECT_FALSE(block.cutMarker);

    QByteArray expected = header("{SG;0,00,112,0320,1,");
    QByteArray data(320 * 14, '\0');
    setDot(data, 0, 14, 0);
    setDot(data, 5, 14, 111);
    setDot(data, 319, 14, 61);
    expected += data + "|}";
    // 20 header bytes, plus 320 lines × 14 bytes = 4480, plus "|}".
    EXPECT_EQ(block.command.size(), 20 + 4480 + 2);
    EXPECT_EQ(block.command, expected);

    // Without auto cut the trailer is the label's first line alone.
    ASSERT_EQ(raster.trailerBlocks.size(), 1u);
    QByteArray trailer = header("{SG;0,00,112,0001,1,") + QByteArray(14, '\0') + "|}";
    trailer[20] = char(0x80);
    EXPECT_EQ(raster.trailerBlocks[0].command, trailer);
}

// At 8 dots/mm, 13 mm is 104 lines. The rest is 320 − 104 = 216 lines, and pixel (104, 111)
// becomes the first dot of the first line of that rest block.
TEST(RasterEncoder, AutoCutSendsTheFirst13MmThenCutsThenTheRest)
{
    QImage image = whiteLabel();
    image.setPixel(0, 111, qRgb(0, 0, 0));
    image.setPixel(104, 111, qRgb(0, 0, 0));
    RasterOptions options;
    options.autoCut = true;

    const LabelRaster raster = RasterEncoder::encode(image, options).value();
    ASSERT_EQ(raster.bodyBlocks.size(), 3u);
    EXPECT_TRUE(raster.trailerBlocks.empty());

    const RasterBlock& first = raster.bodyBlocks[0];
    EXPECT_TRUE(first.command.startsWith("{SG;0,00,112,0104,1,"));
    EXPECT_EQ(first.lineCount, 104);
    EXPECT_EQ(first.command.size(), 20 + 104 * 14 + 2);
    EXPECT_EQ(static_cast<unsigned char>(first.command[20]), 0x80);

    EXPECT_TRUE(raster.bodyBlocks[1].cutMarker);
    EXPECT_TRUE(raster.bodyBlocks[1].command.isEmpty());

    const RasterBlock& rest = raster.bodyBlocks[2];
    EXPECT_TRUE(rest.command.startsWith("{SG;0,00,112,0216,1,"));
    EXPECT_EQ(rest.lineCount, 216);
    EXPECT_EQ(static_cast<unsigned char>(rest.command[20]), 0x80); // line 104 opens the block
    EXPECT_TRUE(rest.command.endsWith("|}"));
}

// 112 dots become 224. An all-black line is dot, blank, dot, blank…, which is 0xAA in each of 28
// bytes.
TEST(RasterEncoder, HotThrinkPutsABlankDotAfterEveryDot)
{
    QImage image = whiteLabel();
    image.fill(Qt::black);
    RasterOptions options;
    options.hotThrink = true;

    const LabelRaster raster = RasterEncoder::encode(image, options).value();
    ASSERT_EQ(raster.bodyBlocks.size(), 1u);
    const QByteArray& command = raster.bodyBlocks[0].command;
    EXPECT_TRUE(command.startsWith("{SG;0,00,224,0320,1,"));
    const QByteArray data = dataOf(command, 20);
    EXPECT_EQ(data, QByteArray(320 * 28, char(0xAA)));
}

TEST(RasterEncoder, HFlipSendsTheLinesLastFirst)
{
    QImage image = whiteLabel();
    image.setPixel(319, 111, qRgb(0, 0, 0)); // last line, first dot
    image.setPixel(215, 111, qRgb(0, 0, 0)); // 105th line from the end
    image.setPixel(0, 0, qRgb(0, 0, 0));     // first line, last dot
    RasterOptions options;
    options.hflip = true;
    options.autoCut = true;

    const LabelRaster raster = RasterEncoder::encode(image, options).value();
    ASSERT_EQ(raster.bodyBlocks.size(), 3u);
    const QByteArray lead = dataOf(raster.bodyBlocks[0].command, 20);
    ASSERT_EQ(lead.size(), 104 * 14);
    EXPECT_EQ(static_cast<unsigned char>(lead[0]), 0x80); // line 319 goes first
    EXPECT_EQ(lead.count(char(0)), lead.size() - 1);
    EXPECT_TRUE(raster.bodyBlocks[1].cutMarker);
    const QByteArray rest = dataOf(raster.bodyBlocks[2].command, 20);
    ASSERT_EQ(rest.size(), 216 * 14);
    EXPECT_EQ(static_cast<unsigned char>(rest[0]), 0x80);          // line 215 opens it
    EXPECT_EQ(static_cast<unsigned char>(rest[215 * 14 + 13]), 0x01); // line 0 closes it; dots keep their order

    // Without auto cut the whole label is one reversed block.
    options.autoCut = false;
    const LabelRaster whole = RasterEncoder::encode(image, options).value();
    ASSERT_EQ(whole.bodyBlocks.size(), 1u);
    const QByteArray data = dataOf(whole.bodyBlocks[0].command, 20);
    EXPECT_EQ(static_cast<unsigned char>(data[0]), 0x80);
    EXPECT_EQ(static_cast<unsigned char>(data[319 * 14 + 13]), 0x01);
}

// Without auto cut, the 104-line leading block is still sent on its own with no cut marker. The
// remaining 1496 lines come as 1360 and then 136. Pixels at 104 and 1464 = 104 + 1360 each open a
// block.
TEST(RasterEncoder, LabelLongerThanBlockWidthKeepsItsLeadingBlockWithoutCut)
{
    // 200 mm: 1600 lines.
    QImage image = whiteLabel(1600, 112);
    image.setPixel(104, 111, qRgb(0, 0, 0));
    image.setPixel(1464, 111, qRgb(0, 0, 0));

    const LabelRaster raster = RasterEncoder::encode(image, RasterOptions{}).value();
    ASSERT_EQ(raster.bodyBlocks.size(), 3u);
    EXPECT_TRUE(raster.bodyBlocks[0].command.startsWith("{SG;0,00,112,0104,1,"));
    EXPECT_TRUE(raster.bodyBlocks[1].command.startsWith("{SG;0,00,112,1360,1,"));
    EXPECT_TRUE(raster.bodyBlocks[2].command.startsWith("{SG;0,00,112,0136,1,"));
    for (const RasterBlock& block : raster.bodyBlocks)
        EXPECT_FALSE(block.cutMarker);
    EXPECT_EQ(static_cast<unsigned char>(raster.bodyBlocks[1].command[20]), 0x80);
    EXPECT_EQ(static_cast<unsigned char>(raster.bodyBlocks[2].command[20]), 0x80);

    // A smaller configured block width splits the rest into more blocks.
    RasterOptions narrow;
    narrow.blockWidth = 500;
    const LabelRaster split = RasterEncoder::encode(image, narrow).value();
    std::vector<int> lines;
    for (const RasterBlock& block : split.bodyBlocks)
        lines.push_back(block.lineCount);
    // With a block width of 500, the 1496 lines split as 500 + 500 + 496.
    EXPECT_EQ(lines, (std::vector<int>{104, 500, 500, 496}));
}

TEST(RasterEncoder, TurnedLabelsPrintRowsLeftToRight)
{
    QImage image = whiteLabel(112, 320);
    image.setPixel(0, 0, qRgb(0, 0, 0));
    image.setPixel(111, 2, qRgb(0, 0, 0));
    RasterOptions options;
    options.direction = 1;

    const LabelRaster raster = RasterEncoder::encode(image, options).value();
    ASSERT_EQ(raster.bodyBlocks.size(), 1u);
    const QByteArray data = dataOf(raster.bodyBlocks[0].command, 20);
    EXPECT_TRUE(raster.bodyBlocks[0].command.startsWith("{SG;0,00,112,0320,1,"));
    EXPECT_EQ(static_cast<unsigned char>(data[0]), 0x80);
    EXPECT_EQ(static_cast<unsigned char>(data[2 * 14 + 13]), 0x01);
}

// The weights are 0.30 for blue, 0.59 for green and 0.11 for red. The cases place the dark/light
// cut between a weighted 128.62, which is dark, and 129, which is light. For example, pure blue
// gives 0.30 × 255 = 76.5, which is dark.
TEST(RasterEncoder, LuminanceWeightsBlueGreenRed)
{
    struct Case {
        int line;
        QRgb pixel;
        bool dark;
    };
    const Case cases[] = {
        {__LINE__, qRgb(128, 128, 128), true},
        {__LINE__, qRgb(129, 129, 129), false},
        {__LINE__, qRgb(0, 0, 255), true},      // blue weighs 0.30
        {__LINE__, qRgb(255, 255, 0), false},   // yellow is light
        {__LINE__, qRgb(255, 100, 0), true},    // red weighs only 0.11
        {__LINE__, qRgb(0, 218, 0), true},      // 0.59 × 218 = 128.62
        {__LINE__, qRgb(0, 219, 0), false},     // 0.59 × 219 = 129.21
        {__LINE__, qRgb(0, 214, 10), false},    // 126.26 + 0.30 × 10 blue = 129.26
        {__LINE__, qRgb(10, 214, 0), true},     // 126.26 + 0.11 × 10 red = 127.36
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RasterEncoder::isDark(c.pixel), c.dark) << "row at line " << c.line;
    }
}

TEST(RasterEncoder, BlankFeed)
{
    // 8 dots make one byte per line, so the 104 blank lines are 104 zero bytes. The header's first
    // field is 80 here, not 0, which makes it 21 bytes long.
    const RasterBlock feed = RasterEncoder::blankFeed(8);
    EXPECT_EQ(feed.command, QByteArray("{SG;80,00,008,0104,1,") + QByteArray(104, '\0') + "|}");
}

// The printer takes the length of a command's data from its two numbers: a
// number that does not fit its field is refused, never shortened (1000 dots
// written as "000" would make the printer read the dots as commands).
TEST(RasterEncoder, ValuesTheFieldsCannotCarryAreRefused)
{
    // The data bytes per command are the lines times dots/8 rounded up: for example, 999 dots is
    // 125 bytes. A row is refused when the dots exceed three digits, the lines exceed four, either
    // is zero, or the data size does not match. For 16 dots × 3 lines, 6 bytes are needed and only
    // 5 are given.
    const struct {
        int line;
        int dots;
        int lines;
        qsizetype dataBytes;
        const char* start; // nullptr: refused
    } commands[] = {
        {__LINE__, 999, 1, 125, "{SG;0,00,999,0001,1,"},
        {__LINE__, 8, 9999, 9999, "{SG;0,00,008,9999,1,"},
        {__LINE__, 1000, 1, 125, nullptr},
        {__LINE__, 2400, 1, 300, nullptr},
        {__LINE__, 8, 10000, 10000, nullptr},
        {__LINE__, 0, 1, 0, nullptr},
        {__LINE__, 8, 0, 0, nullptr},
        {__LINE__, 16, 3, 5, nullptr}, // data not three lines of two bytes
    };
    for (const auto& c : commands) {
        // A refused command comes back as an empty array.
        const QByteArray command = RasterEncoder::command(false, c.dots, c.lines, QByteArray(c.dataBytes, '\0'));
        if (c.start)
            EXPECT_TRUE(command.startsWith(c.start)) << "row at line " << c.line;
        else
            EXPECT_TRUE(command.isEmpty()) << "row at line " << c.line;
    }

    // For direction 0 the image height becomes the dots per line, and tube mode doubles it. So 499
    // dots give 998, while 500 dots give 1000, which needs four digits and is refused.
    const struct {
        int line;
        QSize size;
        int direction;
        bool hotThrink;
        const char* start; // of the first block; nullptr: refused
    } labels[] = {
        {__LINE__, {40, 999}, 0, false, "{SG;0,00,999,0040,1,"},
        {__LINE__, {40, 1000}, 0, false, nullptr},
        {__LINE__, {1000, 40}, 1, false, nullptr},
        {__LINE__, {40, 499}, 0, true, "{SG;0,00,998,0040,1,"},
        {__LINE__, {40, 500}, 0, true, nullptr}, // 500 dots doubled for tube
        {__LINE__, {40, 2400}, 0, false, nullptr},
    };
    for (const auto& l : labels) {
        RasterOptions options;
        options.direction = l.direction;
        options.hotThrink = l.hotThrink;
        // A label the fields cannot carry yields an empty optional, not a shortened raster.
        const std::optional<LabelRaster> raster = RasterEncoder::encode(whiteLabel(l.size.width(), l.size.height()), options);
        if (!l.start) {
            EXPECT_FALSE(raster) << "row at line " << l.line;
            continue;
        }
        ASSERT_TRUE(raster) << "row at line " << l.line;
        EXPECT_TRUE(raster->bodyBlocks.at(0).command.startsWith(l.start)) << "row at line " << l.line;
    }

    // A block width beyond four digits still makes blocks the printer can count.
    RasterOptions wide;
    // Blocks stay at 9999 lines or fewer whatever width is configured. 12000 lines split as 104,
    // then 9999, then the remaining 1897.
    wide.blockWidth = 20000;
    const LabelRaster raster = RasterEncoder::encode(whiteLabel(12000, 112), wide).value();
    std::vector<int> lines;
    for (const RasterBlock& block : raster.bodyBlocks)
        lines.push_back(block.lineCount);
    EXPECT_EQ(lines, (std::vector<int>{104, 9999, 1897}));
}
