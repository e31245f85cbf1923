/*
 * Checks, writes and reads the record lists of a JobPart. fits tests the indexes against a job,
 * recordsText writes the 0-based list as 1-based runs, and fromRecordsText reads such text back.
 */
#include "print/JobPart.h"

#include <QStringList>

namespace tessaryn {

namespace {

// A list longer than any job could print is not read (it would only fill
// the memory).
constexpr qint64 kMaxListed = 10000000;

} // namespace

bool JobPart::fits(int pageCount, int copyCount) const
{
    // An empty list fits any job, provided the first copy is one of its copies.
    if (firstCopy < 0 || firstCopy >= copyCount)
        return false;
    for (int page : pages) {
        if (page < 0 || page >= pageCount)
            return false;
    }
    return true;
}

QString JobPart::recordsText() const
{
    QStringList runs;
    for (int i = 0; i < pages.size();) {
        int j = i;
        // Only ascending neighbours join a run: {2,3,4,5,6,8} gives "3-7,9", while {5,4} gives
        // "6,5".
        while (j + 1 < pages.size() && pages[j + 1] == pages[j] + 1)
            ++j;
        runs << (i == j ? QString::number(pages[i] + 1)
                        : QStringLiteral("%1-%2").arg(pages[i] + 1).arg(pages[j] + 1));
        i = j + 1;
    }
    return runs.join(QLatin1Char(','));
}

std::optional<JobPart> JobPart::fromRecordsText(const QString& text, int pageCount)
{
    JobPart part;
    const QStringList runs = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    // Text with no runs gives nothing rather than a whole-job part.
    if (runs.isEmpty())
        return std::nullopt;
    for (const QString& run : runs) {
        const QStringList ends = run.trimmed().split(QLatin1Char('-'));
        if (ends.size() > 2)
            return std::nullopt;
        bool okFirst = false;
        bool okLast = false;
        const int first = ends[0].trimmed().toInt(&okFirst);
        const int last = ends.size() == 2 ? ends[1].trimmed().toInt(&okLast) : first;
        // A run is refused when a number fails to parse, as in "5-". It is also refused when it
        // starts below 1, runs backwards, passes pageCount or would push the list over kMaxListed.
        // That size is summed in qint64, so a huge range cannot overflow it.
        if (!okFirst || (ends.size() == 2 && !okLast) || first < 1 || last < first || last > pageCount
            || part.pages.size() + (qint64(last) - first + 1) > kMaxListed)
            return std::nullopt;
        for (int record = first; record <= last; ++record)
            part.pages << record - 1;
    }
    return part;
}

} // namespace tessaryn
