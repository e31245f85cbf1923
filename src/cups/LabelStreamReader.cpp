#include "cups/LabelStreamReader.h"

#include "print/PrinterLimits.h"

#include <QByteArray>
#include <cstring>

namespace tessaryn {

namespace {

bool readExactly(std::FILE* in, void* buffer, size_t size)
{
    return std::fread(buffer, 1, size, in) == size;
}

quint32 bigEndian(const unsigned char* bytes)
{
    return quint32(bytes[0]) << 24 | quint32(bytes[1]) << 16 | quint32(bytes[2]) << 8 | quint32(bytes[3]);
}

} // namespace

std::optional<LabelPage> LabelStreamReader::fail(const char* text)
{
    m_error = QString::fromUtf8(text);
    return std::nullopt;
}

bool LabelStreamReader::readHeader()
{
    char header[16];
    if (!readExactly(m_in, header, sizeof header) || std::memcmp(header, "TESSARYN-LABELS\n", 16) != 0) {
        m_error = QStringLiteral("打印数据不是标签数据");
        return false;
    }
    return true;
}

std::optional<LabelPage> LabelStreamReader::next()
{
    unsigned char head[36];
    const size_t got = std::fread(head, 1, sizeof head, m_in);
    if (got == 0)
        return std::nullopt; // end of the job
    if (got != sizeof head || std::memcmp(head, "LBL1", 4) != 0)
        return fail("打印数据已损坏");

    const quint32 width = bigEndian(head + 4);
    const quint32 height = bigEndian(head + 8);
    const quint32 direction = bigEndian(head + 12);
    const quint32 dotsPerMm = bigEndian(head + 16);
    const quint32 crossTape = bigEndian(head + 20);
    const quint32 flags = bigEndian(head + 24);
    if (width == 0 || height == 0 || width > quint32(kMaxSide) || height > quint32(kMaxSide) || direction > 1
        || dotsPerMm == 0 || dotsPerMm > 64 || crossTape > quint32(kMaxSide))
        return fail("打印数据已损坏");

    LabelPage page;
    page.options.direction = int(direction);
    page.options.dotsPerMm = int(dotsPerMm);
    page.options.hotThrink = flags & 1u;
    page.options.hflip = flags & 2u;
    page.options.autoCut = flags & 4u;
    page.wantsCutMarks = flags & 8u;
    page.crossTapeDots = int(crossTape);

    // Every label is checked against the printer before memory is taken
    // for it: its lines must be as long as its size across the tape says,
    // or the printer would read its dots as commands.
    const PrinterLimits::Verdict verdict =
        PrinterLimits::check(PrinterLimits::rasterOf(int(width), int(height), page.options, page.crossTapeDots));
    if (verdict != PrinterLimits::Verdict::Fits) {
        m_error = PrinterLimits::message(verdict);
        return std::nullopt;
    }

    const size_t rowBytes = (width + 7) / 8;
    QImage image(int(width), int(height), QImage::Format_Mono);
    if (image.isNull())
        return fail("打印数据太大");
    // Format_Mono keeps the first pixel in the most significant bit, as the
    // stream does; index 1 is dark.
    image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    for (quint32 y = 0; y < height; ++y) {
        if (!readExactly(m_in, image.scanLine(int(y)), rowBytes))
            return fail("打印数据已损坏");
    }
    page.image = image;
    return page;
}

} // namespace tessaryn
