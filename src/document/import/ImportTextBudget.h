#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace tessaryn {

// Counts the text an import reads, in the bytes it takes in the label file
// (UTF-8), and says when it passes ImportLimits::kMaxTextBytes. Spreadsheets
// can repeat one cell over many rows and columns or share one string among
// many cells, so a file of a few kilobytes can stand for gigabytes of
// records: the readers count as they go and stop at the bound, before any
// of it is written.
class ImportTextBudget {
public:
    // Counts `copies` copies of the text; false once the total passes the
    // bound (and from then on).
    bool add(QStringView text, qint64 copies = 1);
    bool add(const QStringList& cells, qint64 copies = 1);
    bool addBytes(qint64 bytes, qint64 copies = 1);

    qint64 used() const { return m_used; }

    // The size of the text in UTF-8.
    static qint64 utf8Size(QStringView text);
    static qint64 utf8Size(const QStringList& cells);
    // The message for an import past the bound.
    static QString message();

private:
    qint64 m_used = 0;
    bool m_exceeded = false;
};

} // namespace tessaryn
