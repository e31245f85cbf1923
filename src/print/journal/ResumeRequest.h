#pragma once

#include "print/JobPart.h"
#include "print/journal/PrintJournal.h"
#include "print/journal/ResumePlan.h"

#include <QString>
#include <QStringList>

namespace tessaryn {

// What to do with a label the printer was sent and never confirmed: it may
// be on the tape, and only the person at the printer can tell.
enum class UnconfirmedLabel { Ask, PrintAgain, Skip };

// The answer to a request to resume or reprint a journaled job. The window
// and the command line show it each their own way; the checks and the
// words are the request's.
struct ResumeOutcome {
    enum class Kind {
        Ready,              // print `part` of `job` from `labelFile`
        Batch,              // `job` is a batch of label files, printed again as a batch (reprinted: the files in `part`)
        Unconfirmed,        // asked: a label was sent and not confirmed (request again with the answer)
        LastLabelInPrinter, // every label printed, but the job stopped before feeding the last one out
        AllPrinted,         // the job finished: nothing is left
        BadRecords,         // the records to reprint cannot be read
        Refused,            // cannot print it again: `message`
    };

    Kind kind = Kind::Refused;
    JournalJob job;
    JobPart part;
    qint64 labelCount = 0;
    QString labelFile; // the label as the job printed it (Ready)
    std::optional<ResumePlan::Copy> unconfirmed;

    // What the person is told, in the program's own words (Chinese, to be
    // translated by the caller) with %1, %2 … for `args`; `detail` follows
    // it as it stands (a job number, a label's values, a file error).
    QString message;
    QStringList args;
    QString detail;

    bool ready() const { return kind == Kind::Ready; }
    // The message translated, its numbers filled in and the detail after it.
    QString text() const;
};

// One request to print a journaled job again: resume (from its first label
// the printer did not confirm) or reprint (chosen records, all when none).
// Holds the journal it reads, so a batch can go on from it.
class ResumeRequest {
public:
    explicit ResumeRequest(const QString& journalPath = PrintJournal::defaultPath());

    // `id` 0: the last job when it did not finish.
    ResumeOutcome resume(qint64 id, UnconfirmedLabel unconfirmed);
    ResumeOutcome reprint(qint64 id, const QString& records);
    // The rest of one job already read (a batch's file that stopped):
    // Ready, Unconfirmed, LastLabelInPrinter or AllPrinted.
    ResumeOutcome resumeJob(const JournalJob& job, UnconfirmedLabel unconfirmed);

    PrintJournal& journal() { return m_journal; }

private:
    std::optional<ResumeOutcome> refusedJob(qint64 id, std::optional<JournalJob>* job);
    ResumeOutcome withLabelFile(ResumeOutcome outcome);

    PrintJournal m_journal;
    bool m_opened = false;
};

} // namespace tessaryn
