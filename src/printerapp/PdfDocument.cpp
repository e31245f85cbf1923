#include "printerapp/PdfDocument.h"

#include "platform/Translator.h"
#include "printerapp/JobOrder.h"
#include "printerapp/LabelJob.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>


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
    JobOrder turn(job);
    const QString program = renderer();
    pappl_pr_options_t* options = papplJobCreatePrintOptions(job, 1, false);
    if (!options || program.isEmpty()) {
        papplJobDeletePrintOptions(options);
        return false;
    }
    const cups_page_header2_t header = LabelJob::bitmapHeader(options->header);
    if (header.cupsWidth == 0 || header.cupsHeight == 0) {
        papplJobDeletePrintOptions(options);
        return false;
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
    papplJobSetImpressions(job, int(files.size()) * copies);
    for (const QString& name : files) {
        const QImage page(pages.filePath(name));
        if (page.isNull() || !labels.addPage(page, header))
            return false;
    }
    return labels.finishRaster(queue, copies);
}

} // namespace tessaryn
