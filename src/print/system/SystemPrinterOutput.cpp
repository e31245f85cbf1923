#include "print/system/SystemPrinterOutput.h"

#include "platform/Translator.h"
#include "platform/UiHost.h"
#include "print/CutMarks.h"
#include "print/PrintJobState.h"
#include "print/PrintLabelSource.h"
#include "print/PrintSettingsStep.h"
#include "print/PrinterProtocol.h"
#include "print/RenderWorker.h"
#include "print/SerialPrintJob.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <cmath>

namespace tessaryn {

SystemPrinterOutput::SystemPrinterOutput(PrintLabelSource& source, PrintJobState& state)
    : m_source(source)
    , m_state(state)
{
}

void SystemPrinterOutput::attachTo(SerialPrintJob& job, PrintLabelSource& source, PrintJobState& state)
{
    job.systemPrint = [&source, &state](const QString& settingsText, const PrintCache& cache) {
        SystemPrinterOutput output(source, state);
        output.setPrintCache(cache);
        return output.print(settingsText);
    };
}

QImage SystemPrinterOutput::pageImage(int index, bool designMode, bool hflip)
{
    const PrintLabelSettings label = m_source.labelSettings();
    LabelRenderRequest request;
    request.recordIndex = index;
    request.designMode = designMode;
    const QImage drawn = m_source.renderLabel(request);
    if (drawn.isNull())
        return {};
    QImage bitmap(label.widthDots(), label.heightDots(), QImage::Format_RGB32);
    if (bitmap.isNull())
        return {};
    bitmap.fill(Qt::white);
    {
        QPainter painter(&bitmap);
        painter.drawImage(0, 0, drawn);
    }
    if (label.autoWidth || label.printCutLine)
        CutMarks::drawSystem(bitmap, label);
    m_cache.save(index, bitmap);
    if (label.direction == 0) {
        // Tape printers feed along the page length: the label's length goes
        // down the page.
        bitmap = bitmap.transformed(QTransform().rotate(90));
        m_cache.save(index, bitmap);
    }
    if (hflip) {
        bitmap.mirror(true, false);
        m_cache.save(index, bitmap);
    }
    return bitmap;
}

bool SystemPrinterOutput::printDocument(const QString& printerName, const QImage& page, int dotsPerMm)
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(printerName);
    if (info.isNull()) {
        showMessage(QString::fromUtf8(printmsg::kPrinterNoResponse));
        return false;
    }
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::NativeFormat);
    printer.setDocName(QStringLiteral("Tessaryn label"));
    printer.setFullPage(true);
    printer.setResolution(int(std::lround(dotsPerMm * 25.4)));
    const QSizeF sizeMm(page.width() / double(dotsPerMm), page.height() / double(dotsPerMm));
    printer.setPageLayout(QPageLayout(QPageSize(sizeMm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                                      QPageLayout::Portrait, QMarginsF()));
    QPainter painter;
    if (!painter.begin(&printer)) {
        showMessage(QString::fromUtf8(printmsg::kPrinterNoResponse));
        return false;
    }
    painter.drawImage(QPoint(0, 0), page);
    const bool ok = painter.end();
    if (ok)
        ++m_documents;
    return ok;
}

bool SystemPrinterOutput::print(const QString& settingsText)
{
    if (!PrintSettingsStep::run(m_source, m_state, PrinterProtocol::kSystemPrinterWidth, settingsText, false))
        return false;
    const PrintLabelSettings label = m_source.labelSettings();
    const bool designMode = m_state.printDesignMode;
    const bool hflip = m_state.hflip;
    const int labels = designMode ? 1 : std::max(1, m_state.pageCount.load());
    const int copies = m_state.copyCount;
    bool ok = true;
    for (int i = 0; i < labels && ok; ++i) {
        m_state.currentPage = i;
        const QImage page = pageImage(i, designMode, hflip);
        if (page.isNull()) {
            showMessage(QString::fromUtf8(printmsg::kRenderFailed));
            ok = false;
            break;
        }
        for (int copy = 0; copy < copies && ok; ++copy) {
            m_state.currentCopy = copy;
            ok = printDocument(label.printerType, page, label.dotsPerMm());
        }
    }
    m_state.reset();
    return ok;
}

int SystemPrinterOutput::preview(const QString& settingsText)
{
    if (!PrintSettingsStep::run(m_source, m_state, 0, settingsText, true))
        return 0;
    RenderWorker::Job job = RenderWorker::jobFromState(m_state, 1360);
    RenderWorker worker(m_source, m_cache);
    const int count = worker.runPreview(job);
    m_state.reset();
    UiHost::current().htmlDialog(QStringLiteral("printpreview.htm"), QStringLiteral("count=") + QString::number(count),
                                 Translate(QStringLiteral("打印预览")), 800, 600);
    return count;
}

} // namespace tessaryn
