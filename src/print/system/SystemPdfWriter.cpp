/*
 * Writes a PDF 1.4 by hand from black and white pages. addPage packs each image into 1 bit rows
 * and deflates them. document then writes the catalog, the page tree and three objects per page in
 * the order the pages were added, followed by the byte offset table and the trailer.
 */
#include "print/system/SystemPdfWriter.h"

#include <QList>

namespace tessaryn {

namespace {

QByteArray number(double value)
{
    // Fixed notation with four decimals, so a number never comes out in exponent form, which PDF
    // does not read.
    return QByteArray::number(value, 'f', 4);
}

} // namespace

void SystemPdfWriter::addPage(const QImage& page, QSizeF sizeMm)
{
    const QImage grey = page.convertToFormat(QImage::Format_Grayscale8);
    // Each row is padded to whole bytes. With a width of 10, each row takes 2 bytes, and the last
    // 6 bits stay 0, which is white.
    const int bytesPerRow = (grey.width() + 7) / 8;
    QByteArray bits(qsizetype(bytesPerRow) * grey.height(), '\0');
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* in = grey.constScanLine(y);
        auto* out = reinterpret_cast<uchar*>(bits.data()) + qsizetype(y) * bytesPerRow;
        for (int x = 0; x < grey.width(); ++x) {
            // Pixel x sets bit 7 − x%8 of byte x/8, most significant bit first. For example, x = 9
            // is byte 1 with mask 0x40.
            if (in[x] < 128)
                out[x / 8] |= uchar(0x80 >> (x % 8));
        }
    }
    // qCompress puts the length in front of the zlib stream.
    Page p;
    // Dropping those 4 bytes leaves the bare zlib stream that /FlateDecode expects.
    p.bits = qCompress(bits, 9).mid(4);
    p.width = grey.width();
    p.height = grey.height();
    // 72 points per 25.4 mm, so 50 mm becomes 141.7323 pt.
    p.points = sizeMm * (72.0 / 25.4);
    m_pages << p;
}

QByteArray SystemPdfWriter::document() const
{
    // The second line's bytes above 127 mark the file as binary.
    QByteArray out("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n");
    QList<qsizetype> offsets;
    // An object's number is its position in offsets, so objects must be written in the order their
    // numbers are referenced below.
    auto object = [&](const QByteArray& body) {
        offsets << out.size();
        out += QByteArray::number(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
    };
    // 1: catalog, 2: page tree, then per page: page, contents, image.
    const int pages = int(m_pages.size());
    QByteArray kids;
    for (int i = 0; i < pages; ++i)
        kids += QByteArray::number(3 + i * 3) + " 0 R ";
    object("<< /Type /Catalog /Pages 2 0 R >>");
    object("<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages) + " >>");
    for (int i = 0; i < pages; ++i) {
        const Page& p = m_pages[i];
        const QByteArray w = number(p.points.width());
        const QByteArray h = number(p.points.height());
        const int first = 3 + i * 3;
        object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + w + ' ' + h + "] /Contents "
               + QByteArray::number(first + 1) + " 0 R /Resources << /XObject << /Im0 " + QByteArray::number(first + 2)
               + " 0 R >> >> >>");
        // The cm operator scales the image's unit square to w × h points, so the picture fills the
        // MediaBox.
        const QByteArray draw = "q " + w + " 0 0 " + h + " 0 0 cm /Im0 Do Q\n";
        object("<< /Length " + QByteArray::number(draw.size()) + " >>\nstream\n" + draw + "endstream");
        // A 1 bit grey image where 1 is black: Decode turns DeviceGray's
        // 0 = black round.
        object("<< /Type /XObject /Subtype /Image /Width " + QByteArray::number(p.width) + " /Height "
               + QByteArray::number(p.height) + " /ColorSpace /DeviceGray /BitsPerComponent 1 /Decode [1 0]"
               " /Interpolate false /Filter /FlateDecode /Length " + QByteArray::number(p.bits.size()) + " >>\nstream\n"
               + p.bits + "\nendstream");
    }
    const qsizetype xref = out.size();
    // Entry 0 is the head of the free list. Each entry is exactly 20 bytes: a 10 digit offset, a 5
    // digit generation, a type letter, and the spaces and newline.
    out += "xref\n0 " + QByteArray::number(offsets.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype offset : offsets)
        out += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    // /Size counts object 0 as well. startxref gives the offset of the xref keyword.
    out += "trailer\n<< /Size " + QByteArray::number(offsets.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
           + QByteArray::number(xref) + "\n%%EOF\n";
    return out;
}

} // namespace tessaryn
