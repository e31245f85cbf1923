#include "cli/PrintCommand.h"

#include "cli/CliLabel.h"
#include "cli/CliOutput.h"
#include "cli/CliText.h"
#include "cli/RasterCommand.h"
#include "document/CTessarynDoc.h"
#include "document/PrintJobSettings.h"
#include "platform/ForwardingUiHost.h"
#include "platform/PortHolders.h"
#include "platform/UiHost.h"
#include "print/DocumentPrintSource.h"
#include "print/PrintJobState.h"
#include "print/PrintLabelSource.h"
#include "print/PrinterConnection.h"
#include "print/PrinterProtocol.h"
#include "print/SerialPrintJob.h"
#include "print/journal/PrintJournal.h"
#include "print/journal/ResumeRequest.h"
#include "print/system/JobEstimateReport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace tessaryn {

namespace {

volatile std::sig_atomic_t g_interrupted = 0;

void onInterrupt(int)
{
    g_interrupted = 1;
}

// Turns Ctrl+C and SIGTERM into a cancel request for the life of the job.
class InterruptGuard {
public:
    InterruptGuard()
    {
        g_interrupted = 0;
        struct sigaction action {};
        action.sa_handler = onInterrupt;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, &m_int);
        sigaction(SIGTERM, &action, &m_term);
    }
    ~InterruptGuard()
    {
        sigaction(SIGINT, &m_int, nullptr);
        sigaction(SIGTERM, &m_term, nullptr);
    }

private:
    struct sigaction m_int {};
    struct sigaction m_term {};
};

// Answers the questions Yes when the user said so on the command line, and
// notes every failure shown while the job runs: a job that showed one never
// ends with exit status 0. Everything goes on to the installed host.
class JobHost final : public ForwardingUiHost {
public:
    JobHost(UiHost& inner, bool yes)
        : ForwardingUiHost(inner)
        , m_yes(yes)
    {
    }
    void messageBox(const QString& text, const QString& caption, Icon icon) override
    {
        if (icon == Icon::Warning || icon == Icon::Error)
            m_failures = true;
        inner().messageBox(text, caption, icon);
    }
    Answer question(const QString& text, const QString& caption, Buttons buttons) override
    {
        if (!m_yes)
            return inner().question(text, caption, buttons);
        printError(cliShownText(text) + QStringLiteral(" -> yes"));
        return Answer::Yes;
    }

    bool failureShown() const { return m_failures; }

private:
    bool m_yes;
    std::atomic<bool> m_failures{false};
};

class HostInstaller {
public:
    explicit HostInstaller(UiHost* host)
        : m_previous(&UiHost::current())
    {
        UiHost::install(host);
    }
    ~HostInstaller() { UiHost::install(m_previous); }

private:
    UiHost* m_previous;
};

// A label for a system printer: the program beside this one prints it.
int printOnSystemPrinter(const QString& label, const PrintRequest& request)
{
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/tessaryn-system-print");
    QStringList arguments{label, QStringLiteral("--settings"), request.settings};
    if (!request.printer.isEmpty())
        arguments << QStringLiteral("--printer") << request.printer;
    if (request.yes)
        arguments << QStringLiteral("--yes");
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(program, arguments);
    if (!process.waitForStarted(10000)) {
        printError(cliText("无法运行系统打印程序：") + program);
        return kExitFailed;
    }
    process.waitForFinished(-1);
    if (process.exitStatus() != QProcess::NormalExit)
        return kExitFailed;
    return process.exitCode();
}

QString journalPathOf(const CliArguments& args)
{
    return args.value(QStringLiteral("journal"), PrintJournal::defaultPath());
}

// A refusal of the resume request as the command line writes it.
void printRefusal(const ResumeOutcome& outcome)
{
    const QString text =
        outcome.message.isEmpty() ? QString() : cliText(outcome.message.toUtf8().constData(), outcome.args);
    // A refusal's detail is the journal's own error text; any other is the
    // user's (a job number, a label's values) and stands as it is.
    printError(text + (outcome.kind == ResumeOutcome::Kind::Refused ? cliShownText(outcome.detail) : outcome.detail));
}

// A job that stopped after its last label was printed never fed the tape
// out: that label is still inside the printer. Feeds it out, and cuts it
// off when the job cut its labels.
int feedOut(const JournalJob& job, const CliArguments& args)
{
    const QString port = args.value(QStringLiteral("port"), job.port);
    PrintJobState state;
    PrinterConnection connection(state, PrintTimings::fromConfig());
    if (!port.isEmpty())
        connection.setRememberedPort(port);
    if (!connection.rememberedPort().isEmpty() && serialPortBusy(connection.rememberedPort())) {
        printError(busyPortMessage(connection.rememberedPort()));
        return kExitFailed;
    }
    JobHost host(UiHost::current(), true);
    HostInstaller installed(&host);
    CTessarynDoc none;
    DocumentPrintSource source(none);
    PrinterProtocol protocol(connection, state, source);
    const std::optional<PrintJobSettings> settings = PrintJobSettings::parse(job.settings);
    const bool cut = settings && settings->autoCut;
    bool done = false;
    {
        std::lock_guard printing(connection.printLock());
        if (!connection.ensureOpen())
            showMessage(QString::fromUtf8(printmsg::kCannotConnect));
        else
            done = protocol.feed() && (!cut || protocol.cut());
    }
    connection.close();
    if (!done || host.failureShown())
        return kExitFailed;
    printOut(cliText("最后一个标签已送出打印机"));
    return kExitOk;
}

// print --resume / --reprint: the label file, settings and port of a
// journaled job, and the part of it to print.
int runFollowUp(const CliArguments& args)
{
    const bool reprint = args.isSet(QStringLiteral("reprint"));
    if (reprint && args.isSet(QStringLiteral("resume")))
        return args.usageError(cliText("--resume 和 --reprint 只能选一个"));
    const QString number = reprint ? args.value(QStringLiteral("reprint")) : args.positional.value(0);
    if (!number.isEmpty() && number.toLongLong() <= 0)
        return args.usageError(cliText("任务号应为正整数：") + number);
    // A label sent and not confirmed prints again or is skipped as the
    // user said; --yes prints it again.
    const bool skip = args.isSet(QStringLiteral("skip-unconfirmed"));
    const UnconfirmedLabel unconfirmed =
        args.isSet(QStringLiteral("include-unconfirmed")) || (!skip && args.isSet(QStringLiteral("yes")))
            ? UnconfirmedLabel::PrintAgain
            : skip ? UnconfirmedLabel::Skip : UnconfirmedLabel::Ask;
    const QString records = args.value(QStringLiteral("records"));

    ResumeRequest journaled(journalPathOf(args));
    const ResumeOutcome outcome =
        reprint ? journaled.reprint(number.toLongLong(), records) : journaled.resume(number.toLongLong(), unconfirmed);
    const JournalJob& job = outcome.job;
    if (job.isBatch()) {
        printError(cliText("任务 %1 打印的是一组标签文件：请在窗口的打印日志中接着打印或重打", {QString::number(job.id)}));
        return kExitFailed;
    }
    switch (outcome.kind) {
    case ResumeOutcome::Kind::Ready:
        break;
    case ResumeOutcome::Kind::BadRecords:
        return args.usageError(cliText("--records 应为该任务的记录号（从 1 开始），例如 3-7,9：") + records);
    case ResumeOutcome::Kind::Unconfirmed:
        // Not a usage error: the command is right, only a person can tell
        // whether the label is on the tape. Say what to add.
        printRefusal(outcome);
        printError(cliText("请看一下标签，再用 --include-unconfirmed 重打它或用 --skip-unconfirmed 跳过它"));
        return kExitFailed;
    case ResumeOutcome::Kind::LastLabelInPrinter:
        // Every label printed, but the job never fed the last one out.
        printRefusal(outcome);
        if (!args.isSet(QStringLiteral("yes"))) {
            printError(cliText("最后一个标签可能还在打印机里：加上 --yes 把它送出并切下"));
            return kExitFailed;
        }
        return feedOut(job, args);
    default:
        printRefusal(outcome);
        return kExitFailed;
    }

    CTessarynDoc document;
    if (!openLabelArgument(document, outcome.labelFile))
        return kExitFailed;
    PrintRequest request;
    request.port = args.value(QStringLiteral("port"), job.port);
    request.yes = args.isSet(QStringLiteral("yes"));
    request.settings = job.settings;
    request.journalPath = journalPathOf(args);
    request.followUp = SerialPrintJob::FollowUp{job.id, job.contentHash, outcome.part, nullptr, job.labelPath};
    DocumentPrintSource source(document);
    return printSerial(source, request);
}

int run(const CliArguments& args)
{
    if (args.isSet(QStringLiteral("resume")) || args.isSet(QStringLiteral("reprint")))
        return runFollowUp(args);
    if (args.positional.isEmpty())
        return args.usageError(cliText("缺少参数：") + cliText("标签"));
    const QString& label = args.positional[0];
    PrintRequest request;
    request.port = args.value(QStringLiteral("port"));
    request.printer = args.value(QStringLiteral("printer"));
    request.yes = args.isSet(QStringLiteral("yes"));
    request.journalPath = journalPathOf(args);
    if (!request.printer.isEmpty() && !request.port.isEmpty())
        return args.usageError(cliText("--printer 和 --port 只能选一个"));
    CTessarynDoc document;
    if (!openLabelArgument(document, label))
        return kExitFailed;
    request.settings = jobSettings(document, args);
    DocumentPrintSource source(document);
    if (args.isSet(QStringLiteral("estimate"))) {
        // The figures the print settings page shows, from the same code;
        // nothing is sent.
        const QString estimate = JobEstimateReport::json(source, request.settings);
        if (estimate.isEmpty()) {
            printError(cliText("无法计算本次打印的用量"));
            return kExitFailed;
        }
        printOut(estimate + QLatin1Char('\n'));
        return kExitOk;
    }
    if (!request.printer.isEmpty() || !source.labelSettings().isSerialPrinter())
        return printOnSystemPrinter(label, request);
    return printSerial(source, request);
}

} // namespace

QString busyPortMessage(const QString& port)
{
    QString message = cliText("打印机端口正被另一个打印任务使用：") + port;
    const QStringList holders = PortHolders::of(port);
    if (!holders.isEmpty())
        message += cliText("（由 %1 占用；设计程序空闲时可在“打印机”菜单中选择“释放打印机端口”）",
                           {holders.join(QStringLiteral(", "))});
    return message;
}

bool serialPortBusy(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == EBUSY;
    const bool busy = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return busy;
}

int printSerial(PrintLabelSource& source, const PrintRequest& request, std::optional<PrintTimings> timings)
{
    JobHost host(UiHost::current(), request.yes);
    HostInstaller installed(&host);

    PrintJobState state;
    state.labelCount = 1;
    state.currentLabelIndex = 1;
    PrinterConnection connection(state, timings.value_or(PrintTimings::fromConfig()));
    if (!request.port.isEmpty())
        connection.setRememberedPort(request.port);
    const QString port = connection.rememberedPort();
    if (!port.isEmpty() && serialPortBusy(port)) {
        printError(busyPortMessage(port));
        return kExitFailed;
    }
    // A journal that cannot be used (or a file that is not one) stops the
    // print before anything is sent: a job asked to be journaled is.
    if (!request.journalPath.isEmpty()) {
        PrintJournal journal;
        if (!journal.open(request.journalPath)) {
            printError(cliText("无法打开打印日志：") + cliShownText(journal.errorText()));
            return kExitFailed;
        }
    }
    PrinterProtocol protocol(connection, state, source);
    SerialPrintJob job(source, state, connection, protocol);
    job.setJournal(request.journalPath, QStringLiteral("command line"));

    InterruptGuard interrupts;
    if (!job.start(request.settings, true, request.followUp))
        return kExitFailed;
    if (job.lastJournalJob() != 0)
        printError(cliText("打印日志中的任务号：%1", {QString::number(job.lastJournalJob())}));
    const int pageCount = state.pageCount;
    const int copyCount = state.copyCount;
    int shownLabel = -1;
    int shownCopy = -1;
    bool cancelling = false;
    while (job.workersRunning() > 0) {
        if (g_interrupted && !cancelling) {
            printError(cliText("收到中断信号，正在取消打印…"));
            cancelling = true;
            job.cancel();
        }
        if (state.isPaused && !state.cancelRequested) {
            // Nobody here can fit a new cassette or answer the printer.
            printError(cliText("打印机暂停了任务，命令行无法继续，任务已取消"));
            cancelling = true;
            job.cancel();
        }
        const int labelNumber = std::min(state.currentPage + 2, pageCount);
        const int copyNumber = state.currentCopy + 1;
        if (state.isPrinting && !cancelling && (labelNumber != shownLabel || copyNumber != shownCopy)) {
            shownLabel = labelNumber;
            shownCopy = copyNumber;
            printError(cliText("标签 %1/%2，第 %3/%4 份").arg(labelNumber).arg(pageCount).arg(copyNumber).arg(copyCount));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    job.waitForEnd(1000);
    const bool done = job.lastResult() == SendWorker::Result::Done;
    // Labels count every copy. The sender counts records whose copies all
    // went out; copies of a record interrupted part-way are left out.
    const int firstCopy = request.followUp && pageCount > 0 ? request.followUp->part.firstCopy : 0;
    const int labels = pageCount * copyCount - firstCopy;
    if (done && !host.failureShown() && request.followUp) {
        printOut(cliText("已打印任务 %1 的 %2 个标签，端口 %3",
                         {QString::number(request.followUp->jobId), QString::number(labels),
                          connection.rememberedPort()})
                 + QLatin1Char('\n'));
        return kExitOk;
    }
    if (done && !host.failureShown()) {
        printOut(cliText("已打印 %1 个标签（%2 条记录 × %3 份），端口 %4",
                         {QString::number(labels), QString::number(pageCount), QString::number(copyCount),
                          connection.rememberedPort()})
                 + QLatin1Char('\n'));
        return kExitOk;
    }
    if (done)
        printError(cliText("已发送全部 %1 个标签，但打印机报告了上面的问题", {QString::number(labels)}));
    else
        printError(cliText("打印未完成：已打印 %1 个标签中的 %2 个",
                           {QString::number(labels), QString::number(state.copiesSent)}));
    if (job.lastJournalJob() != 0)
        printError(cliText("用“tessaryn-cli print --resume %1”接着打印其余的标签", {QString::number(job.lastJournalJob())}));
    return kExitFailed;
}

CliCommand printCommand()
{
    QList<const char*> notes = printSettingsNotes();
    notes << "Ctrl+C 或 SIGTERM 像“取消”按钮一样取消任务：打印机走纸，下一个任务从头开始。";
    notes << "每个串口任务都记入打印日志（tessaryn-cli journal 列出）；停下的任务用 --resume 从第一个未确认的标签接着打印，标签文件必须没有改动。";
    CliCommand command{QStringLiteral("print"),
            "打印标签：RM6420 走串口，其他打印机类型走同名的系统打印机",
            {"标签"},
            {{QStringLiteral("settings"), "JSON", "打印设置（JSON），默认 {\"copycount\":1}；没有数据记录的标签按设计打印"},
             {QStringLiteral("port"), "端口", "串口设备（默认：已记住的端口，否则自动查找）"},
             {QStringLiteral("printer"), "队列", "在这个系统打印队列上打印，不管标签的打印机类型"},
             {QStringLiteral("resume"), nullptr, "接着打印停下的任务（给出任务号，默认最近的任务）：标签和设置取自打印日志"},
             {QStringLiteral("include-unconfirmed"), nullptr, "接着打印时重打已发送但未确认的那个标签"},
             {QStringLiteral("skip-unconfirmed"), nullptr, "接着打印时跳过已发送但未确认的那个标签"},
             {QStringLiteral("reprint"), "任务", "重打日志中某个任务的标签"},
             {QStringLiteral("records"), "列表", "重打的记录号，从 1 开始，例如 3-7,9（默认全部）"},
             {QStringLiteral("journal"), "文件", "使用这个打印日志文件（默认：用户状态文件夹中的日志）"},
             {QStringLiteral("estimate"), nullptr, "不打印：以 JSON 显示任务的标签数、用带长度和用时（与打印设置页相同）"}},
            notes,
            run};
    command.argumentsOptionalWith = {QStringLiteral("resume"), QStringLiteral("reprint")};
    return command;
}

} // namespace tessaryn
