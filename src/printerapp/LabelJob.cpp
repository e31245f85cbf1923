#include "printerapp/LabelJob.h"

#include "cups/CupsUiHost.h"
#include "cups/KqlLabelFilter.h"
#include "cups/LabelBackend.h"
#include "cups/RasterLabelFilter.h"
#include "document/LabelFileName.h"
#include "objects/MissingPictures.h"
#include "platform/ThreadHostScope.h"
#include "platform/Translator.h"
#include "print/PrinterLimits.h"
#include "print/PrinterProtocol.h"
#include "printerapp/JobStatus.h"
#include "printerapp/LabelMedia.h"
#include "printerapp/LabelPrinter.h"
#include "printerapp/PrinterAppSystem.h"

#include <cups/backend.h>
#include <cups/raster.h>

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>
#include <unistd.h>

namespace tessaryn {

namespace {

// Drawing a label file reports a missing picture to one handler per
// process: label files are drawn one at a time across all printers. Pages
// and pictures are not held to it, and printing never is: each printer's
// jobs print at the same time as the others', each job reporting to a host
// of its own on its own threads.
std::mutex g_labelFileDrawing;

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

} // namespace

QString LabelJob::journalProgram(const QString& printerName)
{
    return QStringLiteral("printer application: ") + printerName;
}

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

cups_page_header2_t LabelJob::bitmapHeader(const cups_page_header2_t& media)
{
    cups_page_header2_t header = media;
    header.cupsBitsPerColor = 1;
    header.cupsBitsPerPixel = 1;
    header.cupsNumColors = 1;
    header.cupsColorSpace = CUPS_CSPACE_K;
    header.cupsColorOrder = CUPS_ORDER_CHUNKED;
    header.cupsBytesPerLine = (header.cupsWidth + 7) / 8;
    return header;
}

QString LabelJob::pageProblem(const cups_page_header2_t& page, const cups_page_header2_t& media)
{
    if (page.HWResolution[0] != media.HWResolution[0] || page.HWResolution[1] != media.HWResolution[1])
        return Translate(QStringLiteral("页面的分辨率为 %1 × %2 dpi，打印机只打印 %3 dpi，页面未打印"))
            .arg(page.HWResolution[0])
            .arg(page.HWResolution[1])
            .arg(media.HWResolution[0]);
    // Across the tape the print head's dots are the most any label has.
    const unsigned headDots = unsigned(PrinterLimits::kWidestCassetteMm * LabelMedia::kDotsPerInch / 25.4 + 0.5);
    const unsigned mostAcross = std::min(media.cupsHeight, headDots);
    if (page.cupsWidth > media.cupsWidth || page.cupsHeight > mostAcross)
        return Translate(QStringLiteral("页面为 %1 × %2 点，大于 %3 × %4 点的标签，页面未打印"))
            .arg(page.cupsWidth)
            .arg(page.cupsHeight)
            .arg(media.cupsWidth)
            .arg(mostAcross);
    return QString();
}

void LabelJob::beginPages(const cups_page_header2_t& media)
{
    m_media = media;
    m_checksPages = true;
}

void LabelJob::refuse(const QString& reason)
{
    m_failed = true;
    m_refused = true;
    const QByteArray text = reason.toUtf8();
    papplJobSetMessage(m_job, "%s", text.constData());
    papplJobSetReasons(m_job, PAPPL_JREASON_DOCUMENT_UNPRINTABLE_ERROR, PAPPL_JREASON_NONE);
    papplLogJob(m_job, PAPPL_LOGLEVEL_ERROR, "%s", text.constData());
}

bool LabelJob::startPage(cups_page_header2_t& header)
{
    if (m_failed)
        return false;
    if (m_checksPages) {
        // The framework hands over its own header for the label unless the
        // client's page is grey like it, then the client's: that one says
        // how long the lines it is about to read are, and a page larger
        // than the label would overrun the framework's line for the label.
        if (std::memcmp(&header, &m_media, sizeof header) != 0) {
            const QString problem = pageProblem(header, m_media);
            if (!problem.isEmpty()) {
                refuse(problem);
                return false;
            }
            // PWG raster carries no page size in points: the page is the
            // job's label, a smaller raster centred on it.
            if (header.cupsPageSize[0] <= 0 || header.cupsPageSize[1] <= 0) {
                header.cupsPageSize[0] = m_media.cupsPageSize[0];
                header.cupsPageSize[1] = m_media.cupsPageSize[1];
            }
        } else {
            // A 1-bit page comes as it is, cut or padded to the label.
            header = bitmapHeader(m_media);
        }
        // The framework counts a page as it arrives; a label counts once it
        // has left the printer.
        papplJobSetImpressionsCompleted(m_job, -1);
    }
    return writePageHeader(header);
}

bool LabelJob::writePageHeader(const cups_page_header2_t& header)
{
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

bool LabelJob::addPage(const QImage& grey, const cups_page_header2_t& header)
{
    if (m_failed || header.cupsBitsPerPixel != 1 || !writePageHeader(header))
        return false;
    const QImage page = grey.convertToFormat(QImage::Format_Grayscale8);
    std::vector<unsigned char> line(header.cupsBytesPerLine);
    for (unsigned y = 0; y < header.cupsHeight; ++y) {
        std::memset(line.data(), 0, line.size());
        if (int(y) < page.height()) {
            const uchar* row = page.constScanLine(int(y));
            for (unsigned x = 0; x < header.cupsWidth && int(x) < page.width(); ++x) {
                if (row[x] < 128)
                    line[x / 8] |= uchar(0x80u >> (x % 8));
            }
        }
        if (!writeLine(line.data()))
            return false;
    }
    return endPage();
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
    if (m_refused)
        return false;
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
        [&](JobStatus& status, std::FILE* labels) {
            CupsUiHost host(status);
            ThreadHostScope scope(&host);
            return RasterLabelFilter(status).run(fd, labels, options);
        },
        copies);
}

bool LabelJob::printLabelFile(const QString& path, const QueueOptions& options, int copies)
{
    // A label file is a database and is opened by name: the job's copy goes
    // into a private folder first, so nothing the label writes beside
    // itself lands in the spool.
    QTemporaryDir folder;
    const QString label = folder.filePath(LabelFileName::withExtension(QStringLiteral("job")));
    if (!folder.isValid() || !QFile::copy(path, label)) {
        papplJobSetMessage(m_job, "%s", Translate(QStringLiteral("无法读取打印数据")).toUtf8().constData());
        return false;
    }
    // A picture the label names but cannot find prints as nothing, and the
    // job's message says which.
    QStringList missing;
    std::mutex missingMutex;
    const bool printed = filterAndPrint(
        [&](JobStatus& status, std::FILE* labels) {
            CupsUiHost host(status);
            ThreadHostScope scope(&host);
            std::lock_guard drawing(g_labelFileDrawing);
            MissingPictures::setHandler([&](const QString& picture) {
                const QString name = QFileInfo(picture).fileName();
                std::lock_guard lock(missingMutex);
                if (!missing.contains(name))
                    missing << name;
            });
            const int code = KqlLabelFilter(status).run(label, labels, options, copies);
            MissingPictures::setHandler({});
            return code;
        },
        copies);
    if (printed && !missing.isEmpty() && !papplJobIsCanceled(m_job)) {
        const QByteArray text =
            Translate(QStringLiteral("图片“%1”不存在或无法读取，该处未打印")).arg(missing.join(QStringLiteral(", "))).toUtf8();
        papplJobSetMessage(m_job, "%s", text.constData());
        papplLogJob(m_job, PAPPL_LOGLEVEL_WARN, "%s", text.constData());
    }
    return printed;
}

bool LabelJob::filterAndPrint(const Filter& filter, int copies)
{
    File labels(std::tmpfile());
    if (!labels)
        return false;
    {
        JobStatus status(m_printer, m_job);
        if (filter(status, labels.get()) != 0)
            return false;
    }
    return print(labels.get(), copies);
}

bool LabelJob::print(std::FILE* labels, int copies)
{
    LabelPrinter* printer = LabelPrinter::of(m_printer);
    if (!printer)
        return false;
    JobStatus status(m_printer, m_job);
    // Every label counts as it leaves the printer.
    status.setCountsPages(true);
    CancelWatch watch(m_job);

    std::lock_guard port(printer->portMutex());
    LabelBackend backend(status, watch.cancelled);
    backend.setScanner(printer->scanner());
    // Each printer's jobs stand apart in the journal, under the printer's name.
    const QString printerName = QString::fromUtf8(papplPrinterGetName(m_printer));
    backend.setJournal(PrinterAppSystem::journalPath(), QString::fromUtf8(papplJobGetName(m_job)),
                       journalProgram(printerName));
    for (;;) {
        std::rewind(labels);
        const int code = backend.run(printer->deviceUri(), labels, copies);
        if (!watch.cancelled && code == CUPS_BACKEND_OK && papplJobGetImpressions(m_job) <= 0) {
            // A label file's labels are known once printed.
            papplJobSetImpressions(m_job, papplJobGetImpressionsCompleted(m_job));
        }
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
            // Which labels came out is in the journal: say where to look.
            if (backend.journalJob() > 0) {
                const QString text = status.lastError() + QLatin1Char(' ')
                                     + Translate(QStringLiteral("（打印机“%1”已打印的标签记在打印日志的任务 %2 中）"))
                                           .arg(printerName)
                                           .arg(backend.journalJob());
                papplJobSetMessage(m_job, "%s", text.toUtf8().constData());
            }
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
