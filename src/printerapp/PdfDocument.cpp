#include "printerapp/PdfDocument.h"

#include "platform/Translator.h"
#include "printerapp/LabelJob.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstring>
#include <vector>

namespace tessaryn {

namespace {

// Pages of one document: far more than any label run, few enough that a
// document of endless pages cannot fill the disk.
constexpr int kMostPages = 1000;
constexpr int kRenderTimeoutMs = 5 * 60 * 1000;

} // namespace

QString PdfDocument::renderer()
{
    return QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
}

bool PdfDocument::print(pappl_job_t* job, pappl_device_t*, void*)
{
    const QString program = renderer();
    pappl_pr_options_t* options = papplJobCreatePrintOptions(job, 1, false);
    if (!options || program.isEmpty()) {
        papplJobDeletePrintOptions(options);
        return false;
    }
    const cups_page_header2_t header = options->header;
    if (header.cupsBitsPerPixel != 1 || header.cupsWidth == 0 || header.cupsHeight == 0) {
        papplJobDeletePrintOptions(options);
        return false; // the driver asks for 1-bit pages; anything else is no label
    }
    const QueueOptions queue = LabelJob::optionsOf(*options);
    const int copies = options->copies;
    papplJobDeletePrintOptions(options);

    // Every page drawn to the label's size in dots, grey, into a private
    // folder. The document is handed over as a file name, never through a
    // shell.
    QTemporaryDir pages;
    if (!pages.isValid())
        return false;
    QProcess render;
    render.start(program, {QStringLiteral("-gray"), QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                           QString::number(kMostPages), QStringLiteral("-scale-to-x"), QString::number(header.cupsWidth),
                           QStringLiteral("-scale-to-y"), QString::number(header.cupsHeight),
                           QString::fromUtf8(papplJobGetFilename(job)), pages.filePath(QStringLiteral("page"))});
    bool done = render.waitForStarted(10000);
    // The job can be cancelled while the pages are drawn.
    for (int waited = 0; done && !render.waitForFinished(200); waited += 200) {
        if (papplJobIsCanceled(job) || waited > kRenderTimeoutMs) {
            render.kill();
            render.waitForFinished(3000);
            return papplJobIsCanceled(job);
        }
    }
    if (!done || render.exitStatus() != QProcess::NormalExit || render.exitCode() != 0) {
        papplJobSetMessage(job, "%s", Translate(QStringLiteral("打印数据已损坏")).toUtf8().constData());
        return false;
    }

    LabelJob labels(job, papplJobGetPrinter(job));
    const QStringList files = QDir(pages.path()).entryList({QStringLiteral("page*.pgm")}, QDir::Files, QDir::Name);
    std::vector<unsigned char> line(header.cupsBytesPerLine);
    for (const QString& name : files) {
        const QImage page = QImage(pages.filePath(name)).convertToFormat(QImage::Format_Grayscale8);
        if (page.isNull() || !labels.startPage(header))
            return false;
        for (unsigned y = 0; y < header.cupsHeight; ++y) {
            std::memset(line.data(), 0, line.size());
            if (int(y) < page.height()) {
                const uchar* grey = page.constScanLine(int(y));
                for (unsigned x = 0; x < header.cupsWidth && int(x) < page.width(); ++x) {
                    if (grey[x] < 128)
                        line[x / 8] |= uchar(0x80u >> (x % 8));
                }
            }
            if (!labels.writeLine(line.data()))
                return false;
        }
        if (!labels.endPage())
            return false;
    }
    return labels.finishRaster(queue, copies);
}

} // namespace tessaryn
