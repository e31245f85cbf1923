#include "SimulatedTape.h"

#include <QImage>
#include <algorithm>

namespace tessaryn {

SimulatedTape::SimulatedTape(QString outputFolder, int cutterOffsetLines, bool keepImages)
    : m_folder(std::move(outputFolder))
    , m_cutterOffset(cutterOffsetLines)
    , m_keepImages(keepImages)
{
}

void SimulatedTape::printLines(int dotsPerLine, int lineCount, const QByteArray& data)
{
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
}

void SimulatedTape::feedBlank(int lineCount)
{
    printLines(0, lineCount, QByteArray());
}

void SimulatedTape::cut()
{
    emitPiece(std::max(m_firstLine, m_printed - m_cutterOffset));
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
                if (static_cast<unsigned char>(line[dot / 8]) & (0x80 >> (dot % 8)))
                    image.scanLine(height - 1 - dot)[x] = 0;
            }
        }
        ++m_pieces;
        image.save(m_folder + QStringLiteral("/label_%1.png").arg(m_pieces, 4, 10, QLatin1Char('0')));
        m_lines.erase(m_lines.begin(), m_lines.begin() + count);
        m_lineDots.erase(m_lineDots.begin(), m_lineDots.begin() + count);
    } else {
        ++m_pieces;
    }
    m_firstLine = upTo;
}

} // namespace tessaryn
