#include "print/SerialPrintJob.h"

#include "platform/Translator.h"
#include "platform/UiHost.h"
#include "print/LabelQueue.h"
#include "print/PrintJobState.h"
#include "print/PrintLabelSource.h"
#include "print/PrintSettingsStep.h"
#include "print/PrinterConnection.h"
#include "print/PrinterPause.h"
#include "print/PrinterProtocol.h"
#include "print/RenderWorker.h"
#include "print/journal/JobRecorder.h"

#include <algorithm>
#include <chrono>

namespace tessaryn {

namespace {

QString text(const char* chinese)
{
    return QString::fromUtf8(chinese);
}

} // namespace

SerialPrintJob::SerialPrintJob(PrintLabelSource& source, PrintJobState& state, PrinterConnection& connection,
                               PrinterProtocol& protocol)
    : m_source(source)
    , m_state(state)
    , m_connection(connection)
    , m_protocol(protocol)
{
}

SerialPrintJob::~SerialPrintJob()
{
    if (m_running > 0)
        m_state.requestCancel();
    std::lock_guard lock(m_workersMutex);
    joinWorkers();
}

void SerialPrintJob::joinWorkers()
{
    if (m_render.joinable())
        m_render.join();
    if (m_send.joinable())
        m_send.join();
}

bool SerialPrintJob::waitForEnd(int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (m_running > 0) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::lock_guard lock(m_workersMutex);
    joinWorkers();
    return true;
}

void SerialPrintJob::cancel()
{
    m_state.requestCancel();
}

bool SerialPrintJob::continuePrint()
{
    QString problem;
    std::optional<CassetteInfo> ready;
    {
        std::unique_lock printing(m_connection.printLock(), std::try_to_lock);
        // The send worker holds the print lock while it waits in the pause;
        // this exchange is the one it waits for, so it may talk to the
        // printer. Whatever it has to show comes after the lock is let go.
        ready = m_protocol.askReadyCassette(&problem);
    }
    return m_protocol.acceptCassetteDuringPrinting(ready, problem);
}

void SerialPrintJob::setJournal(const QString& path, const QString& program)
{
    m_journalPath = path;
    m_journalProgram = program;
}

bool SerialPrintJob::start(const QString& settingsText, bool needPrintZZ)
{
    return start(settingsText, needPrintZZ, std::nullopt);
}

bool SerialPrintJob::start(const QString& settingsText, bool needPrintZZ, const std::optional<FollowUp>& followUp)
{
    if (m_starting.exchange(true)) {
        showMessage(text(printmsg::kBusyStart));
        return false;
    }
    const bool started = startOnce(settingsText, needPrintZZ, followUp);
    m_starting = false;
    return started;
}

bool SerialPrintJob::startOnce(const QString& settingsText, bool needPrintZZ, const std::optional<FollowUp>& followUp)
{
    if (m_state.isPrinting || m_running > 0) {
        showMessage(text(printmsg::kBusyStart));
        return false;
    }
    {
        std::lock_guard workers(m_workersMutex);
        joinWorkers();
    }

    // From here on the job reads only its own copy of the label: a label
    // opened or changed while the settings page is open or the tape runs
    // must not reach this job's labels.
    const std::shared_ptr<PrintLabelSource> own =
        followUp && followUp->label ? followUp->label
                                    : std::shared_ptr<PrintLabelSource>(&m_source, [](PrintLabelSource*) {});
    std::unique_ptr<PrintLabelSource> copy;
    if (!own->makeJobCopy(copy))
        return false;
    std::shared_ptr<PrintLabelSource> source = copy ? std::shared_ptr<PrintLabelSource>(std::move(copy)) : own;

    QString usedSettings = settingsText;
    const PrintLabelSettings label = source->labelSettings();
    if (!label.isSerialPrinter()) {
        if (!systemPrint) {
            showMessage(text(printmsg::kSerialOnly));
            return false;
        }
        const bool printed = systemPrint(settingsText, m_cache);
        if (printed)
            emit m_state.events.ended(true);
        return printed;
    }
    // A label the printer cannot take is refused before the port is opened:
    // answering the cassette question Yes cannot make it fit.
    if (QString why; !RenderWorker::fitsSerialPrinter(label, &why)) {
        showMessage(why);
        return false;
    }

    // The settings page comes first: the person sees what the job takes
    // and the check of every label before the printer is asked for, also
    // without the printer at hand.
    QString chosen = settingsText;
    if (chosen.isEmpty() && !PrintSettingsStep::run(*source, m_state, 0, QString(), false, &chosen))
        return false;

    // The print lock covers the exchange with the printer only: the
    // messages and the cassette question come after it is let go.
    std::optional<CassetteInfo> ready;
    QString problem;
    {
        std::lock_guard printing(m_connection.printLock());
        m_protocol.setJobLabel(label);
        ready = m_protocol.askReadyCassette(&problem);
    }
    if (!ready) {
        m_state.reset();
        if (offerPrinterSettings && problem == text(printmsg::kCannotConnect)) {
            // Where the printer was looked for is the likeliest fault.
            const QString question = Translate(problem) + QStringLiteral("\n\n")
                                     + Translate(QStringLiteral("要打开打印机设置，选择标签打印机所在的端口吗？"));
            if (UiHost::current().question(question, Translate(QStringLiteral("提示信息")), UiHost::Buttons::YesNo)
                == UiHost::Answer::Yes)
                offerPrinterSettings();
        } else {
            showMessage(problem);
        }
        return false;
    }
    const CassetteInfo& cassette = *ready;
    if (cassette.width != m_connection.rememberedCassetteWidth()
        || label.crossTapeDots() != cassette.width * label.dotsPerMm()) {
        if (label.crossTapeDots() != cassette.width * label.dotsPerMm()
            && !m_protocol.confirmCassetteWidth(cassette.width))
            return false;
        m_connection.rememberedCassetteWidth() = cassette.width;
    }
    if (!PrintSettingsStep::run(*source, m_state, cassette.length, chosen, false, &usedSettings))
        return false;

    // A follow-up prints only from the label its first job printed, and
    // only records that label still has.
    const QString contentHash = followUp || !m_journalPath.isEmpty() ? source->contentHash() : QString();
    if (followUp
        && (contentHash.isEmpty() || contentHash != followUp->contentHash
            || !followUp->part.fits(RenderWorker::jobFromState(m_state, 0).pageCount, m_state.copyCount))) {
        showMessage(text(printmsg::kLabelChanged));
        m_state.reset();
        return false;
    }

    m_state.needPrintZZ = needPrintZZ;
    m_state.isPrinting = true; // no second start before the sender is up
    UiHost::current().statusText(Translate(text(printmsg::kPreparing)));

    const PrintTimings timings = m_connection.timings();
    RenderWorker::Job job = RenderWorker::jobFromState(m_state, timings.blockWidth);
    job.writeCache = m_writeCache;
    job.pollStep = timings.pollStep;
    if (followUp)
        job.part = followUp->part;
    // The sender, the progress page and the command line count the labels
    // of the part; the drawing keeps the whole job's count for its cut marks.
    m_state.pageCount = job.part.count(job.pageCount);
    m_state.jobCopies = int(job.part.labelCount(job.pageCount, job.copyCount));
    m_state.copiesSent = 0;
    emit m_state.events.started(std::max(1, m_state.jobCopies.load()));
    auto queue = std::make_shared<LabelQueue>();

    std::shared_ptr<JobRecorder> recorder;
    m_lastJournalJob = 0;
    if (!m_journalPath.isEmpty()) {
        JournalJob entry;
        entry.program = m_journalProgram;
        entry.labelPath = followUp && !followUp->labelPath.isEmpty() ? followUp->labelPath : source->labelPath();
        // The journal keeps the label as printed, once per content: a job
        // prints again from it wherever the user's file went.
        if (!contentHash.isEmpty())
            entry.labelImage = source->labelImage();
        entry.contentHash = contentHash;
        entry.settings = usedSettings;
        entry.port = m_connection.rememberedPort();
        entry.pageCount = job.pageCount;
        entry.copyCount = job.copyCount;
        entry.part = job.part;
        entry.resumes = followUp ? followUp->jobId : 0;
        entry.batch = m_state.journalBatch;
        entry.batchIndex = entry.batch > 0 ? std::max(0, m_state.currentLabelIndex - 1) : 0;
        QString why;
        recorder = JobRecorder::begin(entry, m_journalPath, &why);
        if (recorder)
            m_lastJournalJob = recorder->jobId();
        else
            qWarning("print journal %s: %s; this job is not recorded", qUtf8Printable(m_journalPath),
                     qUtf8Printable(why));
    }

    m_running = 2;
    {
        std::lock_guard workers(m_workersMutex);
        m_render = std::thread([this, job, queue, source] {
            RenderWorker worker(*source, m_cache);
            worker.runPrint(job, *queue, m_state.cancelRequested);
            --m_running;
        });
    }
    PrinterPause::wait(timings.startSenderDelay);
    {
        std::lock_guard workers(m_workersMutex);
        m_send = std::thread([this, label, queue, recorder, firstCopy = job.part.firstCopy] {
            SendWorker worker(m_protocol, m_connection, m_state, *queue, label);
            worker.showProgress = showProgress;
            worker.setFirstCopy(firstCopy);
            worker.setRecorder(recorder.get());
            m_lastResult = worker.run();
            m_lastLabelsSent = worker.labelsSent();
            --m_running;
        });
    }
    UiHost::current().statusText(QString());
    if (showProgress)
        showProgress();
    return true;
}

} // namespace tessaryn
