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
    std::lock_guard lock(m_startMutex);
    joinWorkers();
    return true;
}

void SerialPrintJob::cancel()
{
    m_state.requestCancel();
}

bool SerialPrintJob::continuePrint()
{
    std::unique_lock printing(m_connection.printLock(), std::try_to_lock);
    // The send worker holds the print lock while it waits in the pause; the
    // check below is the exchange it waits for, so it may talk to the printer.
    return m_protocol.checkCassetteDuringPrinting();
}

bool SerialPrintJob::start(const QString& settingsText, bool needPrintZZ)
{
    std::lock_guard starting(m_startMutex);
    if (m_state.isPrinting || m_running > 0) {
        showMessage(text(printmsg::kBusyStart));
        return false;
    }
    joinWorkers();

    // From here on the job reads only its own copy of the label: a label
    // opened or changed while the settings page is open or the tape runs
    // must not reach this job's labels.
    std::unique_ptr<PrintLabelSource> copy;
    if (!m_source.makeJobCopy(copy))
        return false;
    std::shared_ptr<PrintLabelSource> source =
        copy ? std::shared_ptr<PrintLabelSource>(std::move(copy))
             : std::shared_ptr<PrintLabelSource>(&m_source, [](PrintLabelSource*) {});

    const PrintLabelSettings label = source->labelSettings();
    if (!label.isSerialPrinter()) {
        if (!systemPrint) {
            showMessage(text(printmsg::kSerialOnly));
            return false;
        }
        return systemPrint(settingsText, m_cache);
    }
    // A label the printer cannot take is refused before the port is opened:
    // answering the cassette question Yes cannot make it fit.
    if (QString why; !RenderWorker::fitsSerialPrinter(label, &why)) {
        showMessage(why);
        return false;
    }

    {
        std::lock_guard printing(m_connection.printLock());
        m_protocol.setJobLabel(label);
        const std::optional<CassetteInfo> ready = m_protocol.readyCassette();
        if (!ready)
            return false;
        const CassetteInfo& cassette = *ready;
        if (cassette.width != m_connection.rememberedCassetteWidth()
            || label.crossTapeDots() != cassette.width * label.dotsPerMm()) {
            if (label.crossTapeDots() != cassette.width * label.dotsPerMm()
                && !m_protocol.confirmCassetteWidth(cassette.width))
                return false;
            m_connection.rememberedCassetteWidth() = cassette.width;
        }
        if (!PrintSettingsStep::run(*source, m_state, cassette.length, settingsText, false))
            return false;
    }

    m_state.needPrintZZ = needPrintZZ;
    m_state.isPrinting = true; // no second start before the sender is up
    UiHost::current().statusText(Translate(text(printmsg::kPreparing)));

    const PrintTimings timings = m_connection.timings();
    RenderWorker::Job job = RenderWorker::jobFromState(m_state, timings.blockWidth);
    job.writeCache = m_writeCache;
    job.pollStep = timings.pollStep;
    auto queue = std::make_shared<LabelQueue>();

    m_running = 2;
    m_render = std::thread([this, job, queue, source] {
        RenderWorker worker(*source, m_cache);
        worker.runPrint(job, *queue, m_state.cancelRequested);
        --m_running;
    });
    PrinterPause::wait(timings.startSenderDelay);
    m_send = std::thread([this, label, queue] {
        SendWorker worker(m_protocol, m_connection, m_state, *queue, label);
        worker.showProgress = showProgress;
        m_lastResult = worker.run();
        m_lastLabelsSent = worker.labelsSent();
        --m_running;
    });
    UiHost::current().statusText(QString());
    if (showProgress)
        showProgress();
    return true;
}

} // namespace tessaryn
