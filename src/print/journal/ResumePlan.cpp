/*
 * Finds what a resume should print by walking the job's part in print order, copy by copy, against
 * the journaled labels, skipping the leading confirmed copies and keeping every copy from the
 * first unconfirmed one on.
 */
#include "print/journal/ResumePlan.h"

#include <QHash>

namespace tessaryn {

ResumePlan ResumePlan::make(const JournalJob& job, const QList<JournalLabel>& labels, bool includeUncertain)
{
    QHash<qint64, const JournalLabel*> byCopy;
    // Page goes in the high 32 bits and copy in the low 32, so each pair has its own key; page 2,
    // copy 1 gives 0x200000001.
    const auto key = [](int page, int copy) { return (qint64(page) << 32) | quint32(copy); };
    for (const JournalLabel& label : labels)
        byCopy.insert(key(label.page, label.copy), &label);

    ResumePlan plan;
    const int count = job.part.count(job.pageCount);
    bool started = false;
    int lastPosition = -1;
    for (int position = 0; position < count; ++position) {
        const int page = job.part.pageAt(position);
        // Only the part's first position may start part-way through a page, at firstCopy; every
        // later page starts at copy 0.
        const int firstCopy = position == 0 ? job.part.firstCopy : 0;
        for (int copy = firstCopy; copy < job.copyCount; ++copy) {
            if (!started) {
                const JournalLabel* label = byCopy.value(key(page, copy));
                if (label && label->state == JournalLabel::State::Confirmed)
                    continue;
                started = true;
                if (label && label->state == JournalLabel::State::Sent) {
                    plan.uncertain = Copy{page, copy};
                    plan.values = label->values;
                    // A Sent label is the uncertain one; left out, the plan starts at the copy
                    // after it, and every later copy is kept whatever its state.
                    if (!includeUncertain)
                        continue;
                }
            }
            if (plan.labelCount == 0)
                plan.part.firstCopy = copy;
            if (lastPosition != position) {
                plan.part.pages << page;
                lastPosition = position;
            }
            ++plan.labelCount;
        }
    }
    if (plan.labelCount == 0)
        plan.part = JobPart();
    return plan;
}

} // namespace tessaryn
