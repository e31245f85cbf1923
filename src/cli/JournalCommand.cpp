/*
 * Reads the print journal and shows it either as JSON or as readable lines. run opens the journal,
 * then lists the most recent jobs or, when given a job number, shows that one job with each label
 * copy it sent. jobJson and labelJson build the JSON records, and jobLine builds the one-line
 * summary that both readable views start from. Record and copy indices are stored from zero and
 * shown counted from one in every view.
 */
#include "cli/JournalCommand.h"

#include "cli/CliOutput.h"
#include "cli/CliText.h"
#include "platform/Translator.h"
#include "print/journal/PrintJournal.h"



namespace tessaryn {

namespace {

QString endingText(JobEnding ending)
{
    return cliText(PrintJournal::endingWords(ending));
}

QString stateText(JournalLabel::State state)
{
    return cliText(PrintJournal::stateWords(state));
}

QString localTime(const QDateTime& time)
{
    // An invalid time gives an empty string, so the listing shows a blank field instead of a
    // made-up date.
    return time.isValid() ? time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
}

std::string utf8(const QString& text)
{
    // QString::toStdString encodes as UTF-8, which is the form the JSON values are built from.
    return text.toStdString();
}

Json::Value jobJson(const JournalJob& job)
{
    Json::Value value(Json::objectValue);
    value["id"] = Json::Int64(job.id);
    value["program"] = utf8(job.program);
    value["label"] = utf8(job.labelPath);
    value["contentHash"] = utf8(job.contentHash);
    value["settings"] = utf8(job.settings);
    value["port"] = utf8(job.port);
    value["records"] = job.pageCount;
    value["copies"] = job.copyCount;
    value["part"] = utf8(job.part.recordsText());
    // part.firstCopy is zero-based; adding one matches the one-based record and copy numbers used
    // elsewhere in the output.
    value["firstCopy"] = job.part.firstCopy + 1;
    value["labels"] = Json::Int64(job.labelCount());
    value["resumes"] = Json::Int64(job.resumes);
    value["started"] = utf8(job.started.toString(Qt::ISODateWithMs));
    // A job with an invalid end time gets an empty string, so the key is always present.
    value["ended"] = utf8(job.ended.isValid() ? job.ended.toString(Qt::ISODateWithMs) : QString());
    value["ending"] = utf8(PrintJournal::endingKey(job.ending));
    // The stored reason is translated for output; an empty reason stays empty instead of going
    // through Translate.
    value["reason"] = utf8(job.reason.isEmpty() ? QString() : Translate(job.reason));
    value["sent"] = job.sent;
    value["confirmed"] = job.confirmed;
    // Only batch jobs get a files array; a single-label job leaves the key out entirely.
    if (job.isBatch()) {
        Json::Value files(Json::arrayValue);
        for (const JournalBatchFile& file : job.files) {
            Json::Value entry(Json::objectValue);
            entry["label"] = utf8(file.path);
            entry["copies"] = file.copies;
            files.append(entry);
        }
        value["files"] = files;
    }
    return value;
}

Json::Value labelJson(const JournalLabel& label)
{
    Json::Value value(Json::objectValue);
    // page and copy are stored from 0, so the first label shows as record 1, copy 1.
    value["record"] = label.page + 1;
    value["copy"] = label.copy + 1;
    value["state"] = utf8(PrintJournal::stateKey(label.state));
    value["values"] = utf8(label.values);
    value["reply"] = utf8(label.reply.isEmpty() ? QString() : Translate(label.reply));
    value["sent"] = utf8(label.sentAt.toString(Qt::ISODateWithMs));
    value["confirmed"] = utf8(label.confirmedAt.isValid() ? label.confirmedAt.toString(Qt::ISODateWithMs) : QString());
    return value;
}

QString jobLine(const JournalJob& job)
{
    const qint64 labels = job.labelCount();
    // The job id is right-aligned in four columns, so job 7 starts with three spaces and ids up to
    // 9999 line up.
    QString line = QStringLiteral("%1  %2  %3  ").arg(job.id, 4).arg(localTime(job.started), cliText(PrintJournal::programWords(job.program)));
    // Confirmed copies against all label copies of the job, e.g. 18/20.
    line += cliText("%1/%2 已确认", {QString::number(job.confirmed), QString::number(labels)});
    line += QStringLiteral("  ") + endingText(job.ending);
    if (job.isBatch())
        line += QStringLiteral("  ") + cliText("（%1 个标签文件）", {QString::number(job.files.size())});
    if (job.resumes)
        line += QStringLiteral("  ") + cliText("（接续任务 %1）", {QString::number(job.resumes)});
    // The label path goes last and each line ends in a newline, so lines can simply be appended to
    // each other.
    return line + QStringLiteral("  ") + job.labelPath + QLatin1Char('\n');
}

int showJob(PrintJournal& journal, const QString& number, bool json)
{
    // The number was already checked as positive by run; an id the journal does not hold gives no
    // job and a failure exit.
    const std::optional<JournalJob> job = journal.job(number.toLongLong());
    if (!job) {
        printError(cliText("打印日志中没有这个任务：") + number);
        return kExitFailed;
    }
    // The label list is read once and used by both the JSON and the text form.
    const QList<JournalLabel> labels = journal.labels(job->id);
    if (json) {
        Json::Value value = jobJson(*job);
        Json::Value list(Json::arrayValue);
        for (const JournalLabel& label : labels)
            list.append(labelJson(label));
        // labelCopies holds one entry per label copy, added after the job's own fields.
        value["labelCopies"] = list;
        printJson(value);
        return kExitOk;
    }
    QString text = jobLine(*job);
    if (!job->reason.isEmpty())
        text += QStringLiteral("      ") + Translate(job->reason) + QLatin1Char('\n');
    for (const JournalLabel& label : labels) {
        text += QStringLiteral("  ")
                + cliText("记录 %1 第 %2 份", {QString::number(label.page + 1), QString::number(label.copy + 1)})
                + QStringLiteral("  ") + stateText(label.state) + QStringLiteral("  ") + label.values;
        if (!label.reply.isEmpty())
            text += QStringLiteral("  (") + Translate(label.reply) + QLatin1Char(')');
        text += QLatin1Char('\n');
    }
    printOut(text);
    return kExitOk;
}

int run(const CliArguments& args)
{
    // The optional job number is the first positional argument; empty means list jobs instead.
    const QString number = args.positional.value(0);
    // Text that is not a number converts to 0, so both "-3" and "abc" are rejected here as usage
    // errors.
    if (!number.isEmpty() && number.toLongLong() <= 0)
        return args.usageError(cliText("任务号应为正整数：") + number);
    PrintJournal journal;
    // The journal is opened before the output form is chosen, so a journal that cannot be opened
    // fails the same way for JSON and text.
    if (!journal.openExisting(args.value(QStringLiteral("journal"), PrintJournal::defaultPath()))) {
        printError(cliText("无法打开打印日志：") + journal.errorText());
        return kExitFailed;
    }
    const bool json = args.isSet(QStringLiteral("json"));
    if (!number.isEmpty())
        return showJob(journal, number, json);
    // --last defaults to 20; its text is converted with toInt and passed on without a range check.
    const QList<JournalJob> jobs = journal.jobs(args.value(QStringLiteral("last"), QStringLiteral("20")).toInt());
    if (json) {
        Json::Value list(Json::arrayValue);
        for (const JournalJob& job : jobs)
            list.append(jobJson(job));
        printJson(list);
        return kExitOk;
    }
    QString text;
    for (const JournalJob& job : jobs)
        text += jobLine(job);
    printOut(text);
    return kExitOk;
}

} // namespace

CliCommand journalCommand()
{
    CliCommand command{QStringLiteral("journal"),
                       "打印日志：最近的串口打印任务，或一个任务的每个标签及打印机是否确认",
                       {},
                       {{QStringLiteral("json"), nullptr, "输出 JSON"},
                        {QStringLiteral("last"), "数字", "列出最近多少个任务（默认 20）"},
                        {QStringLiteral("journal"), "文件", "使用这个打印日志文件（默认：用户状态文件夹中的日志）"}},
                       {"停下的任务用“tessaryn-cli print --resume 任务”接着打印；“print --reprint 任务 --records 3-7”重打其中的记录。"},
                       run};
    // The job number is optional; without it the command lists jobs.
    command.optionalArguments = {"任务"};
    return command;
}

} // namespace tessaryn
