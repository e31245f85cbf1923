#include "cups/LabelBackend.h"

#include "cups/CupsStatus.h"
#include "cups/CupsUiHost.h"
#include "cups/DeviceUri.h"
#include "cups/LabelStreamReader.h"
#include "cups/QueueJobSource.h"
#include "platform/ThreadHostScope.h"
#include "platform/Translator.h"
#include "print/CutMarks.h"
#include "print/JobSequence.h"
#include "print/LabelQueue.h"
#include "print/PrintJobState.h"
#include "print/PrinterConnection.h"
#include "print/PrinterLimits.h"
#include "print/PrinterProtocol.h"
#include "print/SendWorker.h"
#include "print/journal/JobRecorder.h"

#include <cups/backend.h>

#include <QFileInfo>
#include <algorithm>
#include <chrono>
#include <thread>

namespace tessaryn {

namespace {

// Labels of one job held in memory at once: far beyond any real label run,
// small enough that a damaged stream cannot take the machine's memory.
constexpr qint64 kMaxJobBytes = qint64(512) * 1024 * 1024;

QString text(const char* chinese)
{
    return Translate(QString::fromUtf8(chinese));
}

// A label wider than the cassette: say which cassette it needs.
QString cassetteTooNarrow(int labelDots, int dotsPerMm, int cassetteMm)
{
    const int needed = (labelDots + dotsPerMm - 1) / dotsPerMm;
    return Translate(QStringLiteral("标签宽%1毫米，当前带盒只有%2毫米宽，请换用%1毫米的带盒后继续打印。"))
        .arg(needed)
        .arg(cassetteMm);
}

void sleepMs(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

} // namespace

LabelBackend::LabelBackend(CupsStatus& status, const std::atomic<bool>& terminate)
    : m_status(status)
    , m_terminate(terminate)
{
}

bool LabelBackend::readPages(std::FILE* input, std::vector<LabelPage>& pages)
{
    LabelStreamReader reader(input);
    if (!reader.readHeader()) {
        m_status.error(Translate(reader.error()));
        return false;
    }
    qint64 bytes = 0;
    for (;;) {
        std::optional<LabelPage> page = reader.next();
        if (!page) {
            if (!reader.error().isEmpty()) {
                m_status.error(Translate(reader.error()));
                return false;
            }
            return true;
        }
        bytes += page->image.sizeInBytes();
        if (bytes > kMaxJobBytes) {
            m_status.error(Translate(QStringLiteral("打印数据太大")));
            return false;
        }
        pages.push_back(std::move(*page));
    }
}

void LabelBackend::reportSupply(const CassetteInfo& cassette)
{
    // The cassette as the queue's supply: its width names it; how much tape
    // a fresh cassette holds is unknown, so the level says "some left" or
    // "empty". No cassette, no supply.
    const bool fitted = cassette.width > 0 && cassette.width <= PrinterLimits::kWidestCassetteMm;
    const QString name = fitted ? QStringLiteral("tape-%1mm").arg(cassette.width) : QStringLiteral("none");
    const QString level = !fitted ? QStringLiteral("-1") : cassette.length > 0 ? QStringLiteral("-3") : QStringLiteral("0");
    if (name + level == m_supplyShown)
        return;
    m_supplyShown = name + level;
    m_status.attribute(QStringLiteral("marker-names"), name);
    m_status.attribute(QStringLiteral("marker-colors"), fitted ? QStringLiteral("#000000") : QStringLiteral("none"));
    m_status.attribute(QStringLiteral("marker-types"), QStringLiteral("other"));
    m_status.attribute(QStringLiteral("marker-levels"), level);
}

std::optional<CassetteInfo> LabelBackend::waitForCassette(PrinterConnection& connection, PrinterProtocol& protocol,
                                                          int& exitCode)
{
    // A missing or wrong cassette is waited for, the way a printer out of
    // paper is: the job stays at the head of the queue with the reason shown
    // until the cassette is fitted or the job is cancelled.
    m_status.info(Translate(QStringLiteral("正在连接标签打印机")));
    for (;;) {
        if (m_terminate) {
            exitCode = CUPS_BACKEND_OK;
            return std::nullopt;
        }
        std::optional<CassetteInfo> ready;
        {
            std::lock_guard printing(connection.printLock());
            if (!connection.ensureOpen()) {
                m_status.error(text(printmsg::kCannotConnect));
                m_status.addReason("connecting-to-device");
                exitCode = CUPS_BACKEND_RETRY;
                return std::nullopt;
            }
            m_status.removeReason("connecting-to-device");
            ready = protocol.readyCassette();
        }
        reportSupply(ready.value_or(CassetteInfo{}));
        if (ready) {
            m_status.removeReason("media-needed-error");
            return ready;
        }
        if (connection.lost()) {
            m_status.error(text(printmsg::kDisconnected));
            exitCode = CUPS_BACKEND_RETRY;
            return std::nullopt;
        }
        // No word about the cassette at all: a printer that is silent (off,
        // hung, or something else on the port) is told apart from one
        // whose cassette it cannot read by asking it for its name.
        bool silent = false;
        if (connection.lastCassetteWidth() == 0) {
            std::lock_guard printing(connection.printLock());
            silent = connection.identify().isEmpty() && !connection.lost();
        }
        if (silent) {
            m_status.error(Translate(QStringLiteral("标签打印机没有应答，请检查打印机是否开机")));
            m_status.addReason("connecting-to-device");
            exitCode = CUPS_BACKEND_RETRY;
            return std::nullopt;
        }
        m_status.addReason("media-needed-error");
        for (int waited = 0; waited < m_recheckMs && !m_terminate; waited += 100)
            sleepMs(100);
    }
}

std::optional<qint64> LabelBackend::encodeLabels(std::vector<LabelPage>& pages, int copies,
                                                 std::vector<std::unique_ptr<LabelRaster>>& rasters) const
{
    const int pageCount = int(pages.size());
    qint64 lines = 0;
    for (int i = 0; i < pageCount; ++i) {
        LabelPage& page = pages[size_t(i)];
        if (page.wantsCutMarks && !page.options.autoCut && (pageCount > 1 || copies > 1)) {
            // Labels sharing a strip get the designer's marks for cutting by hand.
            QImage marked = page.image.convertToFormat(QImage::Format_RGB32);
            PrintLabelSettings label;
            label.width = marked.width() * 100;
            label.height = page.crossTapeDots * 100;
            label.leftMargin = label.rightMargin = label.topMargin = label.bottomMargin = 0;
            CutMarks::drawSerial(marked, label, marked.height() - page.crossTapeDots);
            page.image = marked;
        }
        RasterOptions options = page.options;
        options.blockWidth = m_timings.blockWidth;
        std::optional<LabelRaster> encoded = RasterEncoder::encode(page.image, options);
        if (!encoded)
            return std::nullopt;
        auto raster = std::make_unique<LabelRaster>(std::move(*encoded));
        raster->labelIndex = i;
        page.image = QImage();
        for (const JobPass& pass : JobSequence::passesFor(i, pageCount, copies)) {
            for (const RasterBlock& block : pass.trailer ? raster->trailerBlocks : raster->bodyBlocks)
                lines += block.lineCount;
        }
        rasters.push_back(std::move(raster));
    }
    return lines;
}

int LabelBackend::run(const QString& deviceUri, std::FILE* input, int copies)
{
    m_heldForCassette = false;
    m_journalJob = 0;
    const int code = runJob(deviceUri, input, copies);
    m_status.clearReasons();
    return code;
}

int LabelBackend::runJob(const QString& deviceUri, std::FILE* input, int copies)
{
    const std::optional<DeviceUri> uri = DeviceUri::parse(deviceUri);
    if (!uri) {
        m_status.error(Translate(QStringLiteral("无法识别的打印机地址：")) + deviceUri);
        return CUPS_BACKEND_CANCEL;
    }

    std::vector<LabelPage> pages;
    if (!readPages(input, pages))
        return m_terminate ? CUPS_BACKEND_OK : CUPS_BACKEND_CANCEL; // cancelled while the filter ran
    if (pages.empty()) {
        m_status.info(Translate(QStringLiteral("没有数据")));
        return CUPS_BACKEND_OK;
    }
    copies = std::clamp(copies, 1, 9999);

    int dotsPerMm = 0;
    int widest = 0;
    for (const LabelPage& page : pages) {
        dotsPerMm = std::max(dotsPerMm, page.options.dotsPerMm);
        widest = std::max(widest, page.crossTapeDots);
    }

    PrintJobState state;
    PrinterConnection connection(state, m_timings);
    connection.onDisconnected = [] {}; // a job reports the loss itself
    connection.setRememberedPort(uri->automatic ? QString() : uri->port);
    connection.setScanner(m_scanner);
    QueueJobSource source(widest, dotsPerMm, int(pages.size()));
    PrinterProtocol protocol(connection, state, source);

    CupsUiHost host(m_status);
    // A cassette changed in the middle of a job: go on when the labels fit it.
    host.answer = [&](const QString&) {
        return connection.rememberedCassetteWidth() * dotsPerMm >= widest ? UiHost::Answer::Yes
                                                                            : UiHost::Answer::No;
    };
    // The print code's "job cancelled" is news, not a fault, when the user
    // cancelled the job.
    host.isNotice = [&](const QString& message) {
        return m_terminate && message == text(printmsg::kCancelled);
    };
    ThreadHostScope hostScope(&host);

    // The backend runs as root to reach serial ports, and opening some
    // devices does something by itself: a named port must be a serial port.
    // One that is not there is a printer unplugged or off, which the
    // connection step reports.
    if (!uri->automatic && QFileInfo::exists(uri->port) && !SerialPortScanner::isSerialPort(uri->port)) {
        m_status.error(Translate(QStringLiteral("不是串口设备：")) + uri->port);
        return CUPS_BACKEND_CANCEL;
    }

    int exitCode = CUPS_BACKEND_OK;
    const std::optional<CassetteInfo> ready = waitForCassette(connection, protocol, exitCode);
    if (!ready)
        return exitCode;
    const CassetteInfo cassette = *ready;

    // Every label against the cassette that is in, before anything is sent.
    for (const LabelPage& page : pages) {
        const PrinterLimits::Verdict verdict = PrinterLimits::check(
            PrinterLimits::rasterOf(page.image, page.options, page.crossTapeDots), cassette.width);
        if (verdict == PrinterLimits::Verdict::BeyondCassette) {
            m_status.error(cassetteTooNarrow(page.crossTapeDots, page.options.dotsPerMm, cassette.width));
            m_heldForCassette = true;
            return CUPS_BACKEND_HOLD;
        }
        if (verdict != PrinterLimits::Verdict::Fits) {
            m_status.error(Translate(PrinterLimits::message(verdict)));
            return CUPS_BACKEND_CANCEL;
        }
    }
    connection.rememberedCassetteWidth() = cassette.width;

    // Everything the job prints must fit the tape that is left: a job cut
    // short half way wastes the labels printed before.
    const int pageCount = int(pages.size());
    std::vector<std::unique_ptr<LabelRaster>> rasters;
    const std::optional<qint64> lines = encodeLabels(pages, copies, rasters);
    if (!lines) {
        m_status.error(Translate(PrinterLimits::message(PrinterLimits::Verdict::BeyondPrinter)));
        return CUPS_BACKEND_CANCEL;
    }
    const qint64 needDots = *lines + qint64(m_timings.warningLengthMm) * dotsPerMm;
    if (needDots > cassette.length) {
        m_status.error(text(printmsg::kTapeTooShort));
        m_status.addReason("media-low-report");
        m_heldForCassette = true;
        return CUPS_BACKEND_HOLD;
    }

    state.reset();
    state.labelCount = 1;
    state.currentLabelIndex = 1;
    state.needPrintZZ = true;
    state.paperLength = cassette.length;
    state.copyCount = copies;
    state.pageCount = pageCount;
    state.autoCut = pages.front().options.autoCut;
    state.hflip = pages.front().options.hflip;
    state.copiesSent = 0;

    m_status.info(Translate(QStringLiteral("正在打印")));
    LabelQueue queue;
    std::thread producer([&] {
        for (auto& raster : rasters) {
            while (!queue.waitForRoom(std::chrono::milliseconds(100))) {
                if (queue.isClosed())
                    break;
            }
            if (!queue.push(std::move(raster)))
                break;
        }
        queue.finishProducing(false);
    });

    std::atomic<bool> finished{false};
    SendWorker::Result result = SendWorker::Result::Done;
    QString failure;
    int labelsSent = 0;
    // The queue's jobs go into the journal too, so that what was printed
    // can be looked up; they resume from the queue, not from the journal
    // (they carry no label file and no content hash).
    std::unique_ptr<JobRecorder> recorder;
    if (!m_journalPath.isEmpty()) {
        JournalJob entry;
        entry.program = m_journalProgram;
        entry.labelPath = m_jobTitle;
        entry.port = connection.rememberedPort();
        entry.pageCount = pageCount;
        entry.copyCount = copies;
        QString why;
        recorder = JobRecorder::begin(entry, m_journalPath, &why);
        if (!recorder)
            m_status.debug(QStringLiteral("print journal: ") + why);
        else
            m_journalJob = recorder->jobId();
    }
    std::thread sender([&] {
        ThreadHostScope senderHost(&host);
        SendWorker worker(protocol, connection, state, queue, source.labelSettings());
        worker.setRecorder(recorder.get());
        result = worker.run();
        failure = worker.failureText();
        labelsSent = worker.labelsSent();
        finished = true;
    });

    // One "PAGE:" line for each label copy as it leaves the printer, so the
    // job's impressions count what was printed, also when it is cancelled.
    int reported = 0;
    const auto reportPrinted = [&](int printed) {
        for (; reported < printed; ++reported)
            m_status.page(reported / copies + 1, 1);
    };
    bool userCancelled = false;
    bool printerLost = false;
    bool pauseShown = false;
    int shownLabel = 0;
    int shownPercent = -1;
    int sinceCheck = 0;
    while (!finished) {
        if (m_terminate && !state.cancelRequested) {
            userCancelled = true;
            state.requestCancel();
        }
        reportPrinted(state.copiesSent);
        if (state.isPrinting && state.percent != shownPercent) {
            shownPercent = state.percent;
            m_status.attribute(QStringLiteral("job-media-progress"), QString::number(shownPercent));
        }
        if (state.isPrinting && !state.isPaused && shownLabel != std::min(reported / copies + 1, pageCount)) {
            shownLabel = std::min(reported / copies + 1, pageCount);
            m_status.info(Translate(QStringLiteral("正在打印")) + QStringLiteral(" %1/%2").arg(shownLabel).arg(pageCount));
        }

        if (state.isPaused && !state.cancelRequested) {
            // Paused for tape or a cassette fault: ask the printer again now
            // and then; it resumes by itself once a good cassette is in.
            if (!pauseShown) {
                m_status.addReason("media-empty-error");
                pauseShown = true;
                sinceCheck = 0;
            }
            sinceCheck += 100;
            if (sinceCheck >= m_recheckMs) {
                sinceCheck = 0;
                const CassetteInfo now = protocol.queryCassette(true);
                if (!connection.lost())
                    reportSupply(now);
                if (connection.lost() || !connection.isOpen()) {
                    printerLost = true;
                    state.requestCancel();
                } else if (now.width > 0 && now.width * dotsPerMm >= widest) {
                    protocol.checkCassetteDuringPrinting();
                } else if (now.width > 0) {
                    m_status.error(cassetteTooNarrow(widest, dotsPerMm, now.width));
                }
            }
        } else if (pauseShown && !state.isPaused) {
            m_status.removeReason("media-empty-error");
            pauseShown = false;
            shownLabel = 0; // the progress line replaces the pause message
        }
        sleepMs(100);
    }
    sender.join();
    queue.close();
    producer.join();
    reportPrinted(std::max<int>(state.copiesSent, labelsSent * copies));

    switch (result) {
    case SendWorker::Result::Done:
        m_status.info(Translate(QStringLiteral("打印完成")));
        return CUPS_BACKEND_OK;
    case SendWorker::Result::Cancelled:
        if (userCancelled)
            return CUPS_BACKEND_OK;
        if (printerLost) {
            m_status.error(text(printmsg::kDisconnected));
            return CUPS_BACKEND_HOLD;
        }
        // The printer itself dropped the job.
        m_status.error(text(printmsg::kCancelled));
        return CUPS_BACKEND_CANCEL;
    case SendWorker::Result::Failed:
        m_status.error(Translate(failure));
        return CUPS_BACKEND_HOLD;
    }
    return CUPS_BACKEND_HOLD;
}

} // namespace tessaryn
