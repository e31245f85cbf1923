/*
 * Turns a queue label into the label stream. It opens the label, applies the job settings and
 * refuses a label the serial printer cannot take. It then writes a stream header followed by one
 * drawn page per record, each carrying its raster options, and reports progress after every page.
 */
#include "cups/KqlLabelFilter.h"

#include "cups/CupsStatus.h"
#include "cups/KqlFilterProgram.h"
#include "cups/LabelStreamWriter.h"
#include "document/CTessarynDoc.h"
#include "platform/Translator.h"
#include "print/DocumentPrintSource.h"
#include "print/PrintJobState.h"
#include "print/PrintSettingsStep.h"
#include "print/PrinterProtocol.h"
#include "print/RenderWorker.h"

namespace tessaryn {

int KqlLabelFilter::run(const QString& labelPath, std::FILE* out, const QueueOptions& options, int copies)
{
    CTessarynDoc document;
    if (!OpenQueueLabel(document, labelPath))
        return 1;
    DocumentPrintSource source(document);

    // The same job settings "tessaryn-cli print" uses, with the queue's cut
    // and mirror choices; copies are the backend's business.
    const QString settings = QStringLiteral("{\"copycount\":1,\"AutoCut\":%1,\"HFlip\":%2}")
                                 .arg(options.autoCut ? QStringLiteral("true") : QStringLiteral("false"),
                                      options.mirror ? QStringLiteral("true") : QStringLiteral("false"));
    PrintJobState state;
    // With autoCut on and mirror off, the settings read
    // {"copycount":1,"AutoCut":true,"HFlip":false}. The state filled here gives jobFromState its
    // page count and its cut and mirror flags.
    if (!PrintSettingsStep::run(source, state, 0, settings, false))
        return 1;

    PrintLabelSettings label = source.labelSettings();
    // The queue can add heat shrink but never switch off a label's own setting.
    label.hotThrink = label.hotThrink || options.heatShrink;
    // A label the printer cannot take is refused before it is drawn.
    if (QString why; !RenderWorker::fitsSerialPrinter(label, &why)) {
        m_status.error(Translate(why));
        return 1;
    }
    // Copies are left at the settings' single copy here; the copy count set just below only feeds
    // the cut marks.
    RenderWorker::Job job = RenderWorker::jobFromState(state, RasterEncoder::kDefaultBlockWidth);
    // Cut marks follow the strip the printer makes: every copy counts.
    job.copyCount = std::max(copies, 1);
    job.writeCache = false;

    LabelStreamWriter writer(out);
    if (!writer.writeHeader())
        return 1;
    RenderWorker worker(source);
    // One image is drawn per record index, from 0 to pageCount - 1.
    for (int i = 0; i < job.pageCount; ++i) {
        const QImage image = worker.drawForPrint(i, job, label);
        if (image.isNull()) {
            m_status.error(Translate(QString::fromUtf8(printmsg::kRenderFailed)));
            return 1;
        }
        LabelPage page;
        page.image = image;
        page.crossTapeDots = label.crossTapeDots();
        page.options.direction = label.direction;
        page.options.dotsPerMm = label.dotsPerMm();
        page.options.hotThrink = label.hotThrink;
        // Mirror and cut come from the job, that is, from the settings string above, not from the
        // label.
        page.options.hflip = job.hflip;
        page.options.autoCut = job.autoCut;
        if (!writer.write(page))
            return 1;
        // After the second of five pages the line ends " 2/5".
        m_status.info(Translate(QStringLiteral("正在准备打印...")) + QStringLiteral(" %1/%2").arg(i + 1).arg(job.pageCount));
    }
    // The flush makes sure every byte has reached the backend before 0 is returned.
    std::fflush(out);
    return 0;
}

} // namespace tessaryn
