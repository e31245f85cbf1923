#pragma once

#include "cups/QueueOptions.h"

#include <QString>
#include <cstdio>

namespace tessaryn {

class CupsStatus;

// The queue's filter for label files: a .kql sent to the queue prints every
// data record, each label drawn as the designer prints it (its own size,
// direction and heat-shrink setting), with the queue's cut and mirror options.
// Pictures come only from the label file itself (and the program's own
// symbols): a path to a picture on the print server draws the placeholder.
class KqlLabelFilter {
public:
    explicit KqlLabelFilter(CupsStatus& status) : m_status(status) {}

    // 0 when every label was written, 1 when the file is no label or a label
    // could not be drawn (the reason went to the status lines).
    int run(const QString& labelPath, std::FILE* out, const QueueOptions& options, int copies);

private:
    CupsStatus& m_status;
};

} // namespace tessaryn
