#include "printerapp/LabelJob.h"

#include "cups/CupsUiHost.h"
#include "cups/KqlLabelFilter.h"
#include "cups/LabelBackend.h"
#include "cups/RasterLabelFilter.h"
#include "platform/Translator.h"
#include "print/PrinterProtocol.h"
#include "printerapp/JobStatus.h"
#include "printerapp/LabelMedia.h"
#include "printerapp/LabelPrinter.h"
#include "printerapp/PrinterAppSystem.h"

#include <cups/backend.h>
#include <cups/raster.h>

#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <cstring>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace tessaryn {

namespace {

// The print code reports to one message host per process and keeps one
// folder of label pictures: labels are drawn and printed one job at a time
// across all printers of the application.
std::mutex g_printCode;

// How often a waiting job tries the printer again.
constexpr int kRetryMs = 3000;

struct FileCloser {
    void operator()(std::FILE* file) const
    {
        if (file)
            std::fclose(file);
    }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Sets `cancelled` once the job is cancelled, for the job code that polls it.
class CancelWatch {
public:
    explicit CancelWatch(pappl_job_t* job)
        : m_thread([this, job] {
            while (!m_done) {
                if (papplJobIsCanceled(job)) {
                    cancelled = true;
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        })
    {
    }
    ~CancelWatch()
    {
        m_done = true;
        m_thread.join();
    }

    std::atomic<bool> cancelled{false};

private:
    std::atomic<bool> m_done{false};
    std::thread m_thread;
};

// Installs a host for the length of a step.
class HostScope {
public:
    explicit HostScope(UiHost* host) { UiHost::install(host); }
    ~HostScope() { UiHost::install(nullptr); }
};

} // namespace

LabelJob::LabelJob(pappl_job_t* job, pappl_printer_t* printer)
    : m_job(job)
    , m_printer(printer)
{
}

LabelJob::~LabelJob()
{
    if (m_writer)
        cupsRasterClose(static_cast<cups_raster_t*>(m_writer));
    if (m_raster)
        std::fclose(m_raster);
}

QueueOptions LabelJob::optionsOf(const pappl_pr_options_t& options)
{
    const char* mirror = cupsGetOption(LabelMedia::kMirrorOption, options.num_vendor, options.vendor);
    const char* cut = cupsGetOption(LabelMedia::kCutOption, options.num_vendor, options.vendor);
    const bool trim = (options.finishings & PAPPL_FINISHINGS_TRIM) != 0 || (cut && !std::strcmp(cut, "true"));
    return LabelMedia::jobOptions(trim,
                                  QString::fromUtf8(options.media.type),
                                  QString::fromUtf8(mirror ? mirror : "false"));
}

bool LabelJob::startPage(const cups_page_header2_t& header)
{
    if (m_failed)
        return false;
    if (!m_raster) {
        m_raster = std::tmpfile();
        if (m_raster)
            m_writer = cupsRasterOpen(fileno(m_raster), CUPS_RASTER_WRITE);
        if (!m_writer) {
            papplLogJob(m_job, PAPPL_LOGLEVEL_ERROR, "Unable to keep the job's pages: %s", std::strerror(errno));
            m_failed = true;
            return false;
        }
    }
    m_header = header;
    if (!cupsRasterWriteHeader2(static_cast<cups_raster_t*>(m_writer), &m_header)) {
        m_failed = true;
        return false;
    }
    return true;
}

bool LabelJob::writeLine(const unsigned char* line)
{
    if (m_failed || !m_writer)
        return false;
    if (cupsRasterWritePixels(static_cast<cups_raster_t*>(m_writer), const_cast<unsigned char*>(line),
                              m_header.cupsBytesPerLine)
        != m_header.cupsBytesPerLine) {
        m_failed = true;
        return false;
    }
    return true;
}

bool LabelJob::endPage()
{
    if (m_failed)
        return false;
    ++m_pages;
    return true;
}

bool LabelJob::finishRaster(const QueueOptions& options, int copies)
{
    if (papplJobIsCanceled(m_job))
        return true;
    if (m_failed || !m_writer || m_pages == 0) {
        papplJobSetMessage(m_job, "%s", Translate(QStringLiteral("打印数据已损坏")).toUtf8().constData());
        return false;
    }
    cupsRasterClose(static_cast<cups_raster_t*>(m_writer));
    m_writer = nullptr;
    std::fflush(m_raster);
    const int fd = fileno(m_raster);
    if (::lseek(fd, 0, SEEK_SET) != 0)
        return false;

    return filterAndPrint(
        [&](JobStatus& status, std::FILE* labels) { return RasterLabelFilter(status).run(fd, labels, options); },
        copies, false);
}

bool LabelJob::printLabelFile(const QString& path, const QueueOptions& options, int copies)
{
    // A label file is a database and is opened by name: the job's copy goes
    // into a private folder first, so nothing the label writes beside
    // itself lands in the spool.
    QTemporaryDir folder;
    const QString label = folder.filePath(QStringLiteral("job.kql"));
    if (!folder.isValid() || !QFile::copy(path, label)) {
        papplJobSetMessage(m_job, "%s", Translate(QStringLiteral("无法读取打印数据")).toUtf8().constData());
        return false;
    }
    return filterAndPrint(
        [&](JobStatus& status, std::FILE* labels) {
            CupsUiHost host(status);
            HostScope scope(&host);
            return KqlLabelFilter(status).run(label, labels, options, copies);
        },
        copies, true);
}

bool LabelJob::filterAndPrint(const Filter& filter, int copies, bool countsPages)
{
    File labels(std::tmpfile());
    if (!labels)
        return false;
    {
        JobStatus status(m_printer, m_job);
        std::lock_guard printCode(g_printCode);
        if (filter(status, labels.get()) != 0)
            return false;
    }
    return print(labels.get(), copies, countsPages);
}

bool LabelJob::print(std::FILE* labels, int copies, bool countsPages)
{
    LabelPrinter* printer = LabelPrinter::of(m_printer);
    if (!printer)
        return false;
    JobStatus status(m_printer, m_job);
    status.setCountsPages(countsPages);
    CancelWatch watch(m_job);

    std::lock_guard printCode(g_printCode);
    std::lock_guard port(printer->portMutex());
    LabelBackend backend(status, watch.cancelled);
    backend.setScanner(printer->scanner());
    backend.setJournal(PrinterAppSystem::journalPath(), QString::fromUtf8(papplJobGetName(m_job)));
    for (;;) {
        std::rewind(labels);
        const int code = backend.run(printer->deviceUri(), labels, copies);
        if (watch.cancelled || code == CUPS_BACKEND_OK) {
            papplPrinterSetReasons(m_printer, PAPPL_PREASON_NONE,
                                   PAPPL_PREASON_MEDIA_NEEDED | PAPPL_PREASON_OFFLINE);
            return true;
        }
        const bool needsPerson = code == CUPS_BACKEND_HOLD && backend.heldForCassette();
        if (code != CUPS_BACKEND_RETRY && !needsPerson) {
            // The printer went away half way: labels may have been printed,
            // so the job is not started again by itself.
            if (status.lastError() == Translate(QString::fromUtf8(printmsg::kDisconnected)))
                papplPrinterSetReasons(m_printer, PAPPL_PREASON_OFFLINE, PAPPL_PREASON_NONE);
            return false;
        }
        // Nothing was printed yet: wait for the printer or the cassette,
        // the reason standing in the job's message, then try again.
        papplPrinterSetReasons(m_printer,
                               needsPerson ? PAPPL_PREASON_MEDIA_NEEDED : PAPPL_PREASON_OFFLINE,
                               PAPPL_PREASON_NONE);
        papplJobSetMessage(m_job, "%s", status.lastError().toUtf8().constData());
        for (int waited = 0; waited < kRetryMs && !watch.cancelled; waited += 100)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (watch.cancelled)
            return true;
    }
}

} // namespace tessaryn
