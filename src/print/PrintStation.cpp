/*
 * Owns one document's printing: the source, the connection, the protocol, the SerialPrintJob, the
 * menu commands and the keep-alive, all working on the one m_state. Every entry point that starts
 * printing first passes readyForNewJob. Batches run through BatchPrint with a callback into
 * m_job.start and end with feedOutStoppedBatch. Journal resume and reprint ask ResumeRequest for
 * an outcome and let settleUnconfirmed put an unconfirmed label to the user. They then start a
 * single job, or a batch, with a FollowUp that names the part to print.
 */
#include "print/PrintStation.h"

#include "document/CTessarynDoc.h"
#include "document/LabelFileName.h"
#include "document/PrintJobSettings.h"
#include "objects/JsonRules.h"
#include "platform/Translator.h"
#include "platform/UiHost.h"
#include "platform/WaitWithEvents.h"
#include "print/BatchPrint.h"
#include "print/RenderWorker.h"
#include "print/journal/BatchFileList.h"
#include "print/journal/PrintJournal.h"
#include "print/journal/ResumeRequest.h"

#include <QDir>
#include <QFileInfo>
#include <mutex>

namespace tessaryn {

PrintStation::PrintStation(CTessarynDoc& document)
    : m_document(document)
    , m_source(document)
    , m_connection(m_state)
    , m_protocol(m_connection, m_state, m_source)
    , m_job(m_source, m_state, m_connection, m_protocol)
    , m_menuCommands(m_source, m_state, m_connection, m_protocol)
    , m_keepAlive(m_connection, m_state)
{
    // The keep-alive runs for the life of the station and is stopped in the destructor.
    m_keepAlive.start();
    m_job.setJournal(PrintJournal::defaultPath(), QStringLiteral("window"));
    m_job.offerPrinterSettings = [] {
        UiHost::current().ask(PrinterSettingsQuestion{});
    };
    // The callback is queued onto m_context's thread, so the progress window is never opened from
    // a worker thread.
    m_job.showProgress = [this] {
        // Workers ask from their own thread; the window answers on its own.
        QMetaObject::invokeMethod(&m_context, [this] { showProgress(); }, Qt::QueuedConnection);
    };
}

PrintStation::~PrintStation()
{
    // The keep-alive stops first, then the station waits for any feed the menu commands still run,
    // before the parts it uses are destroyed.
    m_keepAlive.stop();
    m_menuCommands.waitForFeed();
}

bool PrintStation::start(const QString& settingsText, bool needPrintZZ)
{
    // When the station is busy, the busy message is shown and no job is started.
    return readyForNewJob() && m_job.start(settingsText, needPrintZZ);
}

bool PrintStation::readyForNewJob()
{
    if (!isBusy())
        return true;
    showMessage(QString::fromUtf8(printmsg::kBusyStart));
    return false;
}

void PrintStation::showProgress()
{
    // The window is modal: a second call while it shows does nothing.
    if (!progressWindow || m_progressShowing)
        return;
    m_progressShowing = true;
    progressWindow();
    m_progressShowing = false;
}

int PrintStation::paperBoxHeight(bool force)
{
    // A system printer has no cassette, so it always reports the fixed system printer width.
    if (!m_source.labelSettings().isSerialPrinter())
        return PrinterProtocol::kSystemPrinterWidth;
    // While a job talks to the printer the answer is the cassette it last
    // reported; a question now would cut into the job's exchange.
    if (m_state.isPrinting)
        return m_connection.lastCassetteWidth();
    // If another exchange holds the print lock, for example a feed or a port release, the last
    // known width is returned instead of blocking the window.
    const std::unique_lock lock(m_connection.printLock(), std::try_to_lock);
    if (!lock.owns_lock())
        return m_connection.lastCassetteWidth();
    return m_protocol.queryCassette(force).width;
}

void PrintStation::printMore(const QString& config)
{
    // Settings that cannot be read give an empty file list.
    printFiles(BatchFileList::read(config).value_or(QList<JournalBatchFile>()));
}

void PrintStation::printFiles(const QList<JournalBatchFile>& files)
{
    if (!readyForNewJob())
        return;
    const int entries = int(files.size());
    m_batchRunning = true;
    const int started = BatchPrint::run(
        m_document, m_state, files,
        [this](const QString& settings, bool needPrintZZ) { return m_job.start(settings, needPrintZZ); }, {},
        [this](const BatchPrint::Plan& plan) { return journalBatch(plan, 0); });
    m_batchRunning = false;
    // With 5 files and 3 started, the batch stopped early, and the tape is fed out when the third
    // job ended Done.
    feedOutStoppedBatch(started > 0, started < entries);
}

// Only the last file's job feeds the tape out. When a batch stops early at
// a file that does not open or print, the labels of the job before it would
// stay inside the printer: feed them out. A cancelled or failed job has fed
// the tape itself.
void PrintStation::feedOutStoppedBatch(bool anyStarted, bool stoppedEarly)
{
    // The feed runs only when the batch stopped early after some job started, nothing is printing,
    // no worker is left and the last job ended Done.
    if (anyStarted && stoppedEarly && !m_state.isPrinting && m_job.workersRunning() == 0
        && m_job.lastResult() == SendWorker::Result::Done)
        m_menuCommands.feedCommand();
}

qint64 PrintStation::journalBatch(const BatchPrint::Plan& plan, qint64 resumes)
{
    // Without a journal path the batch gets id 0 and is not recorded.
    if (m_job.journalPath().isEmpty())
        return 0;
    PrintJournal journal;
    if (!journal.open(m_job.journalPath())) {
        qWarning("print journal %s: %s; this batch is not recorded", qUtf8Printable(m_job.journalPath()),
                 qUtf8Printable(journal.errorText()));
        return 0;
    }
    JournalJob batch;
    batch.program = m_job.journalProgram();
    // value(0) gives an empty entry for an empty plan instead of failing; the label path is the
    // first file's folder.
    batch.labelPath = QFileInfo(plan.files.value(0).path).absolutePath();
    batch.settings = BatchPrint::planSettings(plan);
    batch.port = m_connection.rememberedPort();
    batch.pageCount = int(plan.files.size());
    batch.files = plan.files;
    // resumes is the id of the batch being reprinted, or 0 for a new batch.
    batch.resumes = resumes;
    return journal.beginJob(batch);
}

bool PrintStation::printBatch(const BatchPrint::Plan& plan, int first, bool oneStarted)
{
    const int entries = int(plan.files.size());
    m_batchRunning = true;
    const int started = BatchPrint::print(m_document, m_state, plan, first,
                                          [this](const QString& settings, bool needPrintZZ) {
                                              return m_job.start(settings, needPrintZZ);
                                          });
    m_batchRunning = false;
    // For a resume from file 2 of 5 that starts 3 files, 2 + 3 is not below 5, so the batch did
    // not stop early.
    feedOutStoppedBatch(started > 0 || oneStarted, first + started < entries);
    return started > 0 || oneStarted;
}

void PrintStation::printFolder(const QString& folder)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        showMessage(QStringLiteral("请先生成标签组"));
        return;
    }
    QList<JournalBatchFile> entries;
    // Files are taken in name order, ignoring case, and each one prints a single copy.
    const QFileInfoList files =
        QDir(folder).entryInfoList({LabelFileName::pattern()}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& file : files)
        entries << JournalBatchFile{file.absoluteFilePath(), 1};
    if (entries.isEmpty()) {
        showMessage(QStringLiteral("没有数据"), QStringLiteral("提示信息"), UiHost::Icon::Information);
        return;
    }
    printFiles(entries);
}

void PrintStation::printPreview()
{
    if (!readyForNewJob())
        return;
    if (preview)
        preview(m_source, m_state);
}

void PrintStation::createPreviewImage()
{
    // A scratch state in design mode keeps the preview away from the job's m_state; 1360 is the
    // block width passed to the render job.
    PrintJobState scratch;
    scratch.printDesignMode = true;
    RenderWorker::Job job = RenderWorker::jobFromState(scratch, 1360);
    RenderWorker worker(m_source);
    worker.runPreview(job);
}

bool PrintStation::feedPaper()
{
    if (!m_menuCommands.feedCommand())
        return false;
    // Window events keep running until the feed ends, and waitForFeed then gives its result.
    waitWithEvents([this] { return !m_menuCommands.feedRunning(); });
    return m_menuCommands.waitForFeed();
}

bool PrintStation::releasePort()
{
    if (!readyForNewJob())
        return false;
    // Holding the print lock makes the close wait for any exchange that is still using the port.
    std::lock_guard printing(m_connection.printLock());
    m_connection.close();
    return true;
}

bool PrintStation::resumeJob(qint64 id)
{
    return printJournaledJob(id, std::nullopt);
}

bool PrintStation::reprintJob(qint64 id, const QString& records)
{
    return printJournaledJob(id, records);
}

void PrintStation::printFromJournal(const QString& answer)
{
    const std::optional<Json::Value> parsed = JsonRules::parse(answer.toStdString());
    // An answer that is not an object with an integral "job" is ignored with no message.
    if (!parsed || !parsed->isObject() || !(*parsed)["job"].isIntegral())
        return;
    const qint64 job = (*parsed)["job"].asInt64();
    const std::string action = (*parsed)["action"].isString() ? (*parsed)["action"].asString() : std::string();
    // Only "resume" and "reprint" do anything; any other action is ignored.
    if (action == "resume")
        resumeJob(job);
    else if (action == "reprint")
        reprintJob(job, QString::fromStdString((*parsed)["records"].isString() ? (*parsed)["records"].asString()
                                                                               : std::string()));
}

namespace {

void tell(const QString& text)
{
    showMessage(text, Translate(QStringLiteral("提示信息")), UiHost::Icon::Information);
}

} // namespace

// A label sent and never confirmed may be on the tape: only the person at
// the printer can tell, so they are asked, and the journal is asked again
// with their answer (nothing when they cancel). Any other outcome stands.
std::optional<ResumeOutcome> PrintStation::settleUnconfirmed(
    const ResumeOutcome& outcome, const std::function<ResumeOutcome(UnconfirmedLabel)>& askAgain)
{
    // Every outcome except an unconfirmed label is returned unchanged.
    if (outcome.kind != ResumeOutcome::Kind::Unconfirmed)
        return outcome;
    ResumeOutcome sent = outcome;
    // Clearing detail keeps the values out of text(), so they show only once, on their own line.
    sent.detail.clear(); // the label's values go on a line of their own
    const QString question = sent.text() + QLatin1Char('\n') + outcome.detail + QStringLiteral("\n\n")
                             + Translate(QStringLiteral("要再打印这个标签吗？"));
    const UiHost::Answer answer = UiHost::current().question(question, Translate(QStringLiteral("继续上次的打印任务")),
                                                             UiHost::Buttons::YesNoCancel);
    // Cancel gives no outcome at all, and the caller stops without printing.
    if (answer == UiHost::Answer::Cancel)
        return std::nullopt;
    return askAgain(answer == UiHost::Answer::Yes ? UnconfirmedLabel::PrintAgain : UnconfirmedLabel::Skip);
}

bool PrintStation::printJournaledJob(qint64 id, const std::optional<QString>& reprintRecords)
{
    if (!readyForNewJob())
        return false;
    ResumeRequest request;
    // A resume asks with Ask, so an unconfirmed label comes back as a question for the user
    // instead of being decided silently.
    const std::optional<ResumeOutcome> settled = settleUnconfirmed(
        reprintRecords ? request.reprint(id, *reprintRecords) : request.resume(id, UnconfirmedLabel::Ask),
        [&request, id](UnconfirmedLabel answer) { return request.resume(id, answer); });
    if (!settled)
        return false;
    const ResumeOutcome& outcome = *settled;
    switch (outcome.kind) {
    case ResumeOutcome::Kind::Batch:
        return printJournaledBatch(request, outcome, reprintRecords.has_value());
    case ResumeOutcome::Kind::LastLabelInPrinter: {
        // Stopped after its last label printed: the job never fed the
        // tape out, so that label is still inside the printer.
        const QString question =
            Translate(QStringLiteral("任务 %1 的标签都已打印，但最后一个标签可能还在打印机里。要把它送出并切下吗？"))
                .arg(outcome.job.id);
        if (UiHost::current().question(question, Translate(QStringLiteral("继续上次的打印任务")), UiHost::Buttons::YesNo)
            != UiHost::Answer::Yes)
            return false;
        const std::optional<PrintJobSettings> settings = PrintJobSettings::parse(outcome.job.settings);
        // The label is cut only when the journaled settings parse and asked for auto cut.
        const bool cut = settings && settings->autoCut;
        const bool fed = feedPaper();
        if (fed && cut)
            cutPaper();
        return fed;
    }
    case ResumeOutcome::Kind::Ready:
        break;
    default:
        tell(outcome.text());
        return false;
    }
    const JournalJob& job = outcome.job;
    auto label = std::make_unique<CTessarynDoc>();
    // The label is opened with dialogs off, so opening it never stops to ask the user.
    label->setDialogsEnabled(false);
    if (!label->OpenLabel(outcome.labelFile)) {
        tell(Translate(QStringLiteral("指定的文件不存在")) + QLatin1Char('\n') + job.labelPath);
        return false;
    }
    // The FollowUp carries the job's id, content hash, part and a source for the reopened label,
    // so the job prints only that part and only when the content is unchanged.
    SerialPrintJob::FollowUp followUp{job.id, job.contentHash, outcome.part,
                                      std::make_shared<DocumentPrintSource>(std::move(label)), job.labelPath};
    // A single job is its own last file, so it feeds the tape out at its end.
    return m_job.start(job.settings, true, followUp);
}

// A batch prints again as a batch: reprinted, the files chosen (by their
// number in the batch, all when none are named) as a new batch; resumed,
// the file it stopped at from its first label not confirmed, then the
// files after it.
bool PrintStation::printJournaledBatch(ResumeRequest& request, const ResumeOutcome& outcome, bool reprint)
{
    const JournalJob& batch = outcome.job;
    PrintJournal& journal = request.journal();
    BatchPrint::Plan plan;
    BatchPrint::readPlanSettings(batch.settings, &plan);
    if (reprint) {
        // The part picks files by their number in the batch; a part naming files 2 and 4 makes a
        // new batch of two files.
        for (int i = 0; i < outcome.part.count(int(batch.files.size())); ++i)
            plan.files << batch.files.value(outcome.part.pageAt(i));
        // The reprint is recorded as a new batch that refers to the original through its resumes
        // id.
        plan.journalBatch = journalBatch(plan, batch.id);
        m_state.batchContinue = true;
        return printBatch(plan, 0, false);
    }

    plan.files = batch.files;
    plan.journalBatch = batch.id;
    const QList<JournalJob> done = journal.batchJobs(batch.id);
    // By default the resume goes on with the file after the last job recorded for the batch.
    int next = done.isEmpty() ? 0 : done.last().batchIndex + 1;
    std::optional<JobPart> rest;
    // A last job that did not finish is resumed itself, after its unconfirmed label has been
    // settled.
    if (!done.isEmpty() && done.last().ending != JobEnding::Finished) {
        const JournalJob& stopped = done.last();
        next = stopped.batchIndex;
        const std::optional<ResumeOutcome> resume =
            settleUnconfirmed(request.resumeJob(stopped, UnconfirmedLabel::Ask),
                              [&request, &stopped](UnconfirmedLabel answer) { return request.resumeJob(stopped, answer); });
        if (!resume)
            return false;
        // A file whose labels all printed goes on with the next file, whose
        // job feeds them out.
        if (resume->ready())
            rest = resume->part;
        else
            next = stopped.batchIndex + 1;
    }
    if (next >= batch.files.size() && !rest) {
        tell(Translate(QStringLiteral("任务 %1 的标签都已打印，没有需要接着打印的标签")).arg(batch.id));
        return false;
    }
    // Reopening the batch lets the jobs that follow be recorded under its id.
    journal.reopenJob(batch.id);
    m_state.batchContinue = true;
    if (!rest)
        return printBatch(plan, next, false);

    const JournalJob& stopped = done.last();
    const QString labelFile = journal.labelFileFor(stopped);
    auto label = std::make_unique<CTessarynDoc>();
    label->setDialogsEnabled(false);
    if (labelFile.isEmpty() || !label->OpenLabel(labelFile)) {
        tell(Translate(QStringLiteral("指定的文件不存在")) + QLatin1Char('\n') + stopped.labelPath);
        return false;
    }
    SerialPrintJob::FollowUp followUp{stopped.id, stopped.contentHash, *rest,
                                      std::make_shared<DocumentPrintSource>(std::move(label)), stopped.labelPath};
    m_state.labelCount = int(plan.files.size());
    // currentLabelIndex counts from 1, so the file at index next is file next + 1.
    m_state.currentLabelIndex = next + 1;
    // The batch id is set only while this one job starts; printBatch passes it on through the plan
    // for the files after it.
    m_state.journalBatch = batch.id;
    // Only the batch's last file feeds the tape out; otherwise the next file's job carries these
    // labels out.
    const bool started = m_job.start(stopped.settings, next == plan.files.size() - 1, followUp);
    m_state.journalBatch = 0;
    if (!started)
        return false;
    // oneStarted counts the resumed job, so the result is true and the feed-out check sees a
    // started job even when no later file starts.
    return printBatch(plan, next + 1, true);
}

} // namespace tessaryn
