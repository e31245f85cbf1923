#pragma once

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>

namespace tessaryn {

// Reads the XML parts of a workbook with a bound on how deeply elements
// nest. Qt's reader keeps every open element on a stack of its own, so a
// part of a few megabytes that opens millions of elements inside each other
// (a few kilobytes once compressed) takes hundreds of megabytes before it
// ends. Past ImportLimits::kMaxXmlDepth the reader stops with an error and
// nestingExceeded() says why; readElementText() and skipCurrentElement()
// read through this bound too, since Qt's own versions of them read nested
// elements without it.
class SheetXmlReader : public QXmlStreamReader {
public:
    explicit SheetXmlReader(const QByteArray& bytes) : QXmlStreamReader(bytes) {}

    TokenType readNext();
    // The text of the current element and of every element inside it.
    QString readElementText();
    // Reads on to the end of the current element.
    void skipCurrentElement();

    bool nestingExceeded() const { return m_exceeded; }
    // The message for a part nested past the bound.
    static QString nestingMessage();

private:
    int m_depth = 0;
    bool m_exceeded = false;
};

} // namespace tessaryn
