// The control object's members for the print journal page: the jobs the
// journal keeps and their labels, read through a connection of their own.
#include "automation/ICTessarynCtrl.h"

#include "automation/ControlHost.h"
#include "platform/Translator.h"
#include "print/journal/PrintJournal.h"

#include <QVariantList>

namespace tessaryn {

namespace {

QVariantMap failure(const QString& error)
{
    return {{QStringLiteral("ok"), false}, {QStringLiteral("error"), error}};
}

// An invalid time gives an empty string; a valid one is converted to local time and written
// year-month-day hour:minute:second.
QString shownTime(const QDateTime& time)
{
    return time.isValid() ? time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
}

// An empty result means the journal opened; otherwise the translated prefix is joined with the
// journal's own error text.
std::optional<QString> openJournal(PrintJournal& journal)
{
    if (journal.openExisting())
        return std::nullopt;
    return Translate(QStringLiteral("无法打开打印日志：")) + journal.errorText();
}

} // namespace

QVariantMap ICTessarynCtrl::PrintJournalJobs(int limit)
{
    // Each call opens its own PrintJournal, which closes when it goes out of scope at the end of
    // the call.
    PrintJournal journal;
    if (const std::optional<QString> error = openJournal(journal))
        return failure(*error);
    QVariantList rows;
    // The limit is bounded to 1..1000, so a request for 0 jobs still lists one.
    for (const JournalJob& job : journal.jobs(std::clamp(limit, 1, 1000))) {
        rows << QVariantMap{
            {QStringLiteral("id"), job.id},
            {QStringLiteral("program"), job.program},
            {QStringLiteral("programText"), Translate(PrintJournal::programWords(job.program))},
            {QStringLiteral("label"), job.labelPath},
            {QStringLiteral("records"), job.pageCount},
            {QStringLiteral("copies"), job.copyCount},
            {QStringLiteral("labels"), job.labelCount()},
            {QStringLiteral("files"), int(job.files.size())},
            {QStringLiteral("sent"), job.sent},
            {QStringLiteral("confirmed"), job.confirmed},
            {QStringLiteral("ending"), PrintJournal::endingKey(job.ending)},
            {QStringLiteral("endingText"), Translate(PrintJournal::endingWords(job.ending))},
            {QStringLiteral("reason"), job.reason.isEmpty() ? QString() : Translate(job.reason)},
            {QStringLiteral("started"), shownTime(job.started)},
            {QStringLiteral("ended"), shownTime(job.ended)},
            {QStringLiteral("resumes"), job.resumes},
            {QStringLiteral("resumable"), job.printsAgain()},
        };
    }
    return {{QStringLiteral("ok"), true}, {QStringLiteral("error"), QString()}, {QStringLiteral("jobs"), rows}};
}

QVariantMap ICTessarynCtrl::PrintJournalLabels(double id)
{
    PrintJournal journal;
    if (const std::optional<QString> error = openJournal(journal))
        return failure(*error);
    QVariantList rows;
    // The page passes the job id as a double, which is truncated to a qint64 before the lookup.
    for (const JournalLabel& label : journal.labels(qint64(id))) {
        rows << QVariantMap{
            {QStringLiteral("record"), label.page + 1},
            {QStringLiteral("copy"), label.copy + 1},
            {QStringLiteral("state"), PrintJournal::stateKey(label.state)},
            {QStringLiteral("stateText"), Translate(PrintJournal::stateWords(label.state))},
            {QStringLiteral("values"), label.values},
            {QStringLiteral("reply"), label.reply.isEmpty() ? QString() : Translate(label.reply)},
            {QStringLiteral("sent"), shownTime(label.sentAt)},
        };
    }
    return {{QStringLiteral("ok"), true}, {QStringLiteral("error"), QString()}, {QStringLiteral("labels"), rows}};
}

} // namespace tessaryn
