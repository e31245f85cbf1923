#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

namespace tessaryn {

// The tape inside the simulated printer. Printed lines pile up past the head;
// the cutter sits a fixed number of lines behind it, so a cut separates what
// was printed up to that distance ago. Every piece that leaves the printer is
// written as a PNG, one pixel per dot, lines running left to right and each
// line's first dot at the bottom. Pieces are numbered after the ones already
// in the folder, so a restarted printer adds to what an earlier run wrote.
class SimulatedTape {
public:
    SimulatedTape(QString outputFolder, int cutterOffsetLines, bool keepImages);

    void printLines(int dotsPerLine, int lineCount, const QByteArray& data);
    void feedBlank(int lineCount);
    // The cutter cuts; the piece in front of it falls out.
    void cut();
    // The tape is fed out and torn off behind the last printed line.
    void tearOff();

    long long linesPrinted() const { return m_printed; }
    int piecesWritten() const { return m_pieces; }

private:
    void emitPiece(long long upTo);
    // Forgets the lines before `upTo`.
    void dropUpTo(long long upTo);

    QString m_folder;
    int m_cutterOffset;
    bool m_keepImages;
    std::vector<QByteArray> m_lines; // lines still inside the printer, from m_firstLine on
    std::vector<int> m_lineDots;
    long long m_firstLine = 0;
    long long m_printed = 0;
    // Lines fed blank since the last printed one: after a cut, blank tape
    // between the cutter and the head is how every job finds the printer.
    long long m_blankTail = 0;
    int m_pieces = 0;
};

} // namespace tessaryn
