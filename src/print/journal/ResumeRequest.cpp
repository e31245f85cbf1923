/*
 * Turns a request to resume or reprint a journaled job into a ResumeOutcome for the caller to act
 * on. Both requests first go through refusedJob, which checks the journal opened by the
 * constructor and finds the job. A batch comes back as Batch. A single job planned Ready gets its
 * label file from withLabelFile, and a missing file turns it into a refusal that still carries the
 * job.
 */
#include "print/journal/ResumeRequest.h"

#include "platform/Translator.h"

namespace tessaryn {

namespace {

ResumeOutcome refused(const QString& message, const QString& detail = {}, const QStringList& args = {})
{
    ResumeOutcome outcome;
    outcome.kind = ResumeOutcome::Kind::Refused;
    outcome.message = message;
    outcome.detail = detail;
    outcome.args = args;
    return outcome;
}

} // namespace

QString ResumeOutcome::text() const
{
    // An empty message is not translated, so a refusal made only of a detail reads as the detail
    // alone.
    QString text = message.isEmpty() ? QString() : Translate(message);
    // Each arg fills the lowest remaining placeholder in turn; args {"5","1"} turn %1 into 5 and
    // %2 into 1.
    for (const QString& arg : args)
        text = text.arg(arg);
    return text + detail;
}

// The journal is opened for reading, so a missing journal reads as empty and leaves no file; the
// result decides every later request in refusedJob.
ResumeRequest::ResumeRequest(const QString& journalPath)
    : m_opened(m_journal.openExisting(journalPath))
{
}

// The job asked for, or why there is none to print again.
std::optional<ResumeOutcome> ResumeRequest::refusedJob(qint64 id, std::optional<JournalJob>* job)
{
    if (!m_opened)
        return refused(QStringLiteral("无法打开打印日志："), m_journal.errorText());
    *job = m_journal.followedJob(id);
    // The checks run from most to least general: an empty journal, then an id of 0 whose last job
    // finished, then an id the journal lacks.
    if (!*job && m_journal.jobs(1).isEmpty())
        return refused(QStringLiteral("打印日志中还没有打印任务"));
    if (!*job && id <= 0)
        return refused(QStringLiteral("最近的打印任务已经完成，没有需要接着打印的任务"));
    if (!*job)
        return refused(QStringLiteral("打印日志中没有这个任务："), QString::number(id));
    if (!(*job)->isBatch() && !(*job)->printsAgain())
        return refused(QStringLiteral("该任务打印的标签没有保存为文件，不能再次打印其中的标签"));
    return std::nullopt;
}

// The journal's own copy of the label as the job printed it, or else the
// label file the job printed. The job checks it against the content hash
// before it prints.
ResumeOutcome ResumeRequest::withLabelFile(ResumeOutcome outcome)
{
    outcome.labelFile = m_journal.labelFileFor(outcome.job);
    if (outcome.labelFile.isEmpty()) {
        // The empty message leaves only the journal's error text, and the job is kept so the
        // caller can still name it.
        ResumeOutcome missing = refused(QString(), m_journal.errorText());
        missing.job = outcome.job;
        return missing;
    }
    return outcome;
}

ResumeOutcome ResumeRequest::resume(qint64 id, UnconfirmedLabel unconfirmed)
{
    std::optional<JournalJob> job;
    if (std::optional<ResumeOutcome> refusal = refusedJob(id, &job))
        return *refusal;
    if (job->isBatch()) {
        ResumeOutcome batch;
        batch.kind = ResumeOutcome::Kind::Batch;
        batch.job = *job;
        return batch;
    }
    ResumeOutcome outcome = resumeJob(*job, unconfirmed);
    return outcome.ready() ? withLabelFile(outcome) : outcome;
}

ResumeOutcome ResumeRequest::resumeJob(const JournalJob& job, UnconfirmedLabel unconfirmed)
{
    const QList<JournalLabel> labels = m_journal.labels(job.id);
    // Only Skip leaves the uncertain label out; Ask and PrintAgain both plan from it.
    const ResumePlan plan = ResumePlan::make(job, labels, unconfirmed != UnconfirmedLabel::Skip);
    ResumeOutcome outcome;
    outcome.job = job;
    outcome.unconfirmed = plan.uncertain;
    if (plan.uncertain && unconfirmed == UnconfirmedLabel::Ask) {
        outcome.kind = ResumeOutcome::Kind::Unconfirmed;
        outcome.message = QStringLiteral("记录 %1 的第 %2 份已发送，但打印机没有确认是否已打印：");
        // Shown from 1: page 4, copy 0 reads as record 5, copy 1.
        outcome.args = {QString::number(plan.uncertain->page + 1), QString::number(plan.uncertain->copy + 1)};
        outcome.detail = plan.values.value_or(QString());
        return outcome;
    }
    if (plan.labelCount == 0) {
        // A job that stopped after its last label printed never fed the
        // tape out: that label is still inside the printer.
        outcome.kind = job.ending == JobEnding::Finished ? ResumeOutcome::Kind::AllPrinted
                                                         : ResumeOutcome::Kind::LastLabelInPrinter;
        outcome.message = QStringLiteral("任务 %1 的标签都已打印，没有需要接着打印的标签");
        outcome.args = {QString::number(job.id)};
        return outcome;
    }
    outcome.kind = ResumeOutcome::Kind::Ready;
    outcome.part = plan.part;
    outcome.labelCount = plan.labelCount;
    return outcome;
}

ResumeOutcome ResumeRequest::reprint(qint64 id, const QString& records)
{
    std::optional<JournalJob> job;
    if (std::optional<ResumeOutcome> refusal = refusedJob(id, &job))
        return *refusal;
    ResumeOutcome outcome;
    outcome.job = *job;
    // A batch's records are its files.
    const int count = job->isBatch() ? int(job->files.size()) : job->pageCount;
    // Blank records text skips parsing, so it can never give BadRecords, and the part stays at its
    // default.
    if (!records.trimmed().isEmpty()) {
        const std::optional<JobPart> chosen = JobPart::fromRecordsText(records, count);
        if (!chosen) {
            outcome.kind = ResumeOutcome::Kind::BadRecords;
            outcome.message = QStringLiteral("记录号应为该任务的记录（从 1 开始），例如 3-7,9");
            return outcome;
        }
        outcome.part = *chosen;
    }
    if (job->isBatch()) {
        outcome.kind = ResumeOutcome::Kind::Batch;
        return outcome;
    }
    outcome.kind = ResumeOutcome::Kind::Ready;
    outcome.labelCount = outcome.part.labelCount(job->pageCount, job->copyCount);
    return withLabelFile(outcome);
}

} // namespace tessaryn
