/*
 * Keeps the lines still inside the printer as a queue numbered by absolute line, from m_firstLine
 * up to m_printed, and turns its front into a numbered PNG when the cutter cuts or the tape is
 * torn off. printLines and feedBlank add lines at the head; cut and tearOff call emitPiece, which
 * draws the piece and passes its end to dropUpTo. Without images only the counters move.
 */
#include "SimulatedTape.h"

#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <algorithm>

namespace tessaryn {

SimulatedTape::SimulatedTape(QString outputFolder, int cutterOffsetLines, bool keepImages)
    : m_folder(std::move(outputFolder))
    , m_cutterOffset(cutterOffsetLines)
    , m_keepImages(keepImages)
{
    // The highest existing number wins: label_0007.png and label_0012.png give 12, so the next
    // piece is label_0013.png.
    static const QRegularExpression numbered(QStringLiteral("^label_(\\d+)\\.png$"));
    for (const QString& name : QDir(m_folder).entryList({QStringLiteral("label_*.png")}, QDir::Files)) {
        const QRegularExpressionMatch match = numbered.match(name);
        if (match.hasMatch())
            m_pieces = std::max(m_pieces, match.captured(1).toInt());
    }
}

void SimulatedTape::printLines(int dotsPerLine, int lineCount, const QByteArray& data)
{
    // Dots round up to whole bytes, so 100 dots take 13 bytes; blank lines have 0 dots and 0
    // bytes.
    const int bytesPerLine = (dotsPerLine + 7) / 8;
    for (int i = 0; i < lineCount; ++i) {
        if (m_keepImages) {
            m_lines.push_back(data.mid(qsizetype(i) * bytesPerLine, bytesPerLine));
            m_lineDots.push_back(dotsPerLine);
        }
        ++m_printed;
    }
    if (!m_keepImages)
        m_firstLine = m_printed;
    m_blankTail = 0;
}

void SimulatedTape::feedBlank(int lineCount)
{
    // printLines zeroes the blank run, so it is saved first and extended: 30 lines fed after 20
    // give 50.
    const long long blank = m_blankTail;
    printLines(0, lineCount, QByteArray());
    m_blankTail = blank + lineCount;
}

void SimulatedTape::cut()
{
    emitPiece(std::max(m_firstLine, m_printed - m_cutterOffset));
    // What is left is the blank tape fed out to bring the last label to
    // the cutter: the printer is as a fresh one, with nothing printed in
    // front of the cutter. Keeping it would make the next job's first cut
    // throw out a blank piece.
    if (m_printed - m_firstLine <= m_blankTail)
        dropUpTo(m_printed);
}

void SimulatedTape::tearOff()
{
    emitPiece(m_printed);
}

void SimulatedTape::emitPiece(long long upTo)
{
    const long long count = upTo - m_firstLine;
    if (count <= 0)
        return;
    if (m_keepImages) {
        int height = 1;
        for (long long i = 0; i < count; ++i)
            height = std::max(height, m_lineDots[size_t(i)]);
        QImage image(int(count), height, QImage::Format_Grayscale8);
        image.fill(255);
        for (int x = 0; x < int(count); ++x) {
            const QByteArray& line = m_lines[size_t(x)];
            for (int dot = 0; dot < m_lineDots[size_t(x)]; ++dot) {
                // Dot 0 is bit 0x80 of byte 0 and dot 9 is bit 0x40 of byte 1; row height-1-dot
                // puts dot 0 at the bottom.
                if (static_cast<unsigned char>(line[dot / 8]) & (0x80 >> (dot % 8)))
                    image.scanLine(height - 1 - dot)[x] = 0;
            }
        }
        ++m_pieces;
        image.save(m_folder + QStringLiteral("/label_%1.png").arg(m_pieces, 4, 10, QLatin1Char('0')));
    } else {
        ++m_pieces;
    }
    dropUpTo(upTo);
}

void SimulatedTape::dropUpTo(long long upTo)
{
    const long long count = upTo - m_firstLine;
    if (m_keepImages && count > 0) {
        m_lines.erase(m_lines.begin(), m_lines.begin() + count);
        m_lineDots.erase(m_lineDots.begin(), m_lineDots.begin() + count);
    }
    m_firstLine = upTo;
}

} // namespace tessaryn
