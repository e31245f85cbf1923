#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace tessaryn {

// Which labels of a job to print: every record (the default), or the listed
// record indexes of the job in order. The first listed record starts at
// `firstCopy`; the others print every copy. A resumed job prints the part
// its first try did not; a reprint prints chosen records.
struct JobPart {
    QList<int> pages; // record indexes from 0; empty for every record
    int firstCopy = 0;

    // How many records the part prints out of a job of `pageCount`.
    int count(int pageCount) const { return pages.isEmpty() ? pageCount : int(pages.size()); }
    int pageAt(int position) const { return pages.isEmpty() ? position : pages.value(position); }
    // Label copies the part prints.
    qint64 labelCount(int pageCount, int copyCount) const
    {
        return qint64(count(pageCount)) * copyCount - (count(pageCount) > 0 ? firstCopy : 0);
    }
    // True when every listed record is within a job of `pageCount` and the
    // first copy within `copyCount`.
    bool fits(int pageCount, int copyCount) const;

    // Record numbers as people write them, from 1: "3-7,9"; "" for a whole
    // job. With a first copy other than the first: "3-7,9 from copy 2" is
    // not written; the copy travels in its own field.
    QString recordsText() const;
    // Reads "3-7,9" (numbers from 1, ranges inclusive, in the order given);
    // nothing for text that is not such a list or names a record beyond
    // `pageCount`.
    static std::optional<JobPart> fromRecordsText(const QString& text, int pageCount);
};

} // namespace tessaryn
