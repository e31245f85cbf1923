#pragma once

#include <QString>

class QIODevice;

namespace tessaryn {

class CupsStatus;

// Turns a label file into a PDF for an ordinary printer: every data record
// (or the design, when the label has none) on a page of the label's own
// size, drawn as the designer prints it. Pictures come only from the label
// file itself, as for the label queue.
class KqlPdfFilter {
public:
    explicit KqlPdfFilter(CupsStatus& status) : m_status(status) {}

    // 0 when every page was written, 1 when the file is no label or a label
    // could not be drawn (the reason went to the status lines).
    int run(const QString& labelPath, QIODevice& out);

private:
    CupsStatus& m_status;
};

} // namespace tessaryn
