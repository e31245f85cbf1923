#pragma once

#include "print/JobPart.h"
#include "print/journal/PrintJournal.h"

#include <optional>

namespace tessaryn {

// What resuming a journaled job prints: the labels of the job's own part
// from its first label the printer did not confirm. That label may be on the
// tape (sent, the answer lost): the caller decides whether it prints again.
struct ResumePlan {
    struct Copy {
        int page = 0;
        int copy = 0;
    };

    JobPart part;                  // what the resumed job prints
    qint64 labelCount = 0;         // label copies in it; 0 when nothing is left
    std::optional<Copy> uncertain; // sent and not confirmed, if the plan starts there
    std::optional<QString> values; // the uncertain label's values, for the question

    static ResumePlan make(const JournalJob& job, const QList<JournalLabel>& labels, bool includeUncertain);
};

} // namespace tessaryn
