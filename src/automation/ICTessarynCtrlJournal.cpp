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

QString shownTime(const QDateTime& time)
{
    return time.isValid() ? time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
}

QString endingText(JobEnding ending)
{
    switch (ending) {
    case JobEnding::Finished: return Translate(QStringLiteral("完成"));
    case JobEnding::Cancelled: return Translate(QStringLiteral("已取消"));
    case JobEnding::TapeOut: return Translate(QStringLiteral("缺纸或盒带有问题"));
    case JobEnding::PrinterLost: return Translate(QStringLiteral("打印机断开"));
    case JobEnding::Fault: return Translate(QStringLiteral("打印机故障"));
    case JobEnding::Unfinished: break;
    }
    return Translate(QStringLiteral("未结束"));
}

QString stateText(JournalLabel::State state)
{
    switch (state) {
    case JournalLabel::State::Confirmed: return Translate(QStringLiteral("已确认"));
    case JournalLabel::State::Failed: return Translate(QStringLiteral("未打印"));
    case JournalLabel::State::Sent: break;
    }
    return Translate(QStringLiteral("已发送，未确认"));
}

std::optional<QString> openJournal(PrintJournal& journal)
{
    if (journal.open())
        return std::nullopt;
    return Translate(QStringLiteral("无法打开打印日志：")) + journal.errorText();
}

} // namespace

QVariantMap ICTessarynCtrl::PrintJournalJobs(int limit)
{
    PrintJournal journal;
    if (const std::optional<QString> error = openJournal(journal))
        return failure(*error);
    QVariantList rows;
    for (const JournalJob& job : journal.jobs(std::clamp(limit, 1, 1000))) {
        rows << QVariantMap{
            {QStringLiteral("id"), job.id},
            {QStringLiteral("program"), job.program},
            {QStringLiteral("label"), job.labelPath},
            {QStringLiteral("records"), job.pageCount},
            {QStringLiteral("copies"), job.copyCount},
            {QStringLiteral("labels"), job.part.labelCount(job.pageCount, job.copyCount)},
            {QStringLiteral("sent"), job.sent},
            {QStringLiteral("confirmed"), job.confirmed},
            {QStringLiteral("ending"), PrintJournal::endingKey(job.ending)},
            {QStringLiteral("endingText"), endingText(job.ending)},
            {QStringLiteral("reason"), job.reason.isEmpty() ? QString() : Translate(job.reason)},
            {QStringLiteral("started"), shownTime(job.started)},
            {QStringLiteral("ended"), shownTime(job.ended)},
            {QStringLiteral("resumes"), job.resumes},
            // Only a job printed from a label file can print again.
            {QStringLiteral("resumable"), !job.labelPath.isEmpty() && !job.contentHash.isEmpty()},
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
    for (const JournalLabel& label : journal.labels(qint64(id))) {
        rows << QVariantMap{
            {QStringLiteral("record"), label.page + 1},
            {QStringLiteral("copy"), label.copy + 1},
            {QStringLiteral("state"), PrintJournal::stateKey(label.state)},
            {QStringLiteral("stateText"), stateText(label.state)},
            {QStringLiteral("values"), label.values},
            {QStringLiteral("reply"), label.reply.isEmpty() ? QString() : Translate(label.reply)},
            {QStringLiteral("sent"), shownTime(label.sentAt)},
        };
    }
    return {{QStringLiteral("ok"), true}, {QStringLiteral("error"), QString()}, {QStringLiteral("labels"), rows}};
}

} // namespace tessaryn
