#pragma once

#include "print/journal/PrintJournal.h"

#include <QString>
#include <memory>

namespace tessaryn {

// The print journal as one job's send worker writes it: a connection of the
// job's own, used on the send thread only. A journal that cannot be written
// never stops the job: the first failure is reported once and the rest of
// the job goes unrecorded.
class JobRecorder {
public:
    // Opens the journal at `path` and records `job` as begun; null when the
    // journal cannot be used (the reason in `error`).
    static std::unique_ptr<JobRecorder> begin(const JournalJob& job, const QString& path, QString* error = nullptr);

    qint64 jobId() const { return m_job; }

    void sent(int page, int copy, const QString& values);
    void confirmed(int page, int copy);
    void notConfirmed(int page, int copy, bool failed, const QString& reply);
    void ended(JobEnding ending, const QString& reason);

private:
    JobRecorder(std::unique_ptr<PrintJournal> journal, qint64 job);
    void check(bool written);

    std::unique_ptr<PrintJournal> m_journal;
    qint64 m_job;
    bool m_broken = false;
};

} // namespace tessaryn
