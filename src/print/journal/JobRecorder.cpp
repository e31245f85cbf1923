/*
 * Wraps one PrintJournal connection and one job id. begin opens the journal and inserts the job
 * row; sent, confirmed and notConfirmed then write label rows until a write fails, and ended
 * writes the ending whether or not a write failed.
 */
#include "print/journal/JobRecorder.h"

#include <QtGlobal>

namespace tessaryn {

JobRecorder::JobRecorder(std::unique_ptr<PrintJournal> journal, qint64 job)
    : m_journal(std::move(journal))
    , m_job(job)
{
}

std::unique_ptr<JobRecorder> JobRecorder::begin(const JournalJob& job, const QString& path, QString* error)
{
    auto journal = std::make_unique<PrintJournal>();
    qint64 id = 0;
    if (journal->open(path))
        id = journal->beginJob(job);
    // Zero covers both a journal that would not open and a beginJob that failed; either way the
    // error text comes from the same journal object.
    if (id == 0) {
        if (error)
            *error = journal->errorText();
        return nullptr;
    }
    return std::unique_ptr<JobRecorder>(new JobRecorder(std::move(journal), id));
}

void JobRecorder::check(bool written)
{
    // Only the first failed write sets m_broken and warns; after that, the label calls return
    // early without touching the journal.
    if (written || m_broken)
        return;
    m_broken = true;
    qWarning("print journal: %s; the rest of this job is not recorded", qUtf8Printable(m_journal->errorText()));
}

void JobRecorder::sent(int page, int copy, const QString& values)
{
    if (!m_broken)
        check(m_journal->labelSent(m_job, page, copy, values));
}

void JobRecorder::confirmed(int page, int copy)
{
    if (!m_broken)
        check(m_journal->labelConfirmed(m_job, page, copy));
}

void JobRecorder::notConfirmed(int page, int copy, bool failed, const QString& reply)
{
    if (!m_broken)
        check(m_journal->labelNotConfirmed(m_job, page, copy, failed, reply));
}

void JobRecorder::ended(JobEnding ending, const QString& reason)
{
    // The ending is written even after a failed label: it is what resuming
    // reads first.
    check(m_journal->endJob(m_job, ending, reason));
}

} // namespace tessaryn
