#include "print/system/SystemPrinterOutput.h"

#include "document/CTessarynDoc.h"
#include "platform/Folders.h"
#include "platform/Translator.h"
#include "platform/UiHost.h"
#include "print/CutMarks.h"
#include "print/PrintJobState.h"
#include "print/PrintLabelSource.h"
#include "print/PrintSettingsStep.h"
#include "print/PrintStation.h"
#include "print/PrinterProtocol.h"
#include "print/RenderWorker.h"
#include "print/SerialPrintJob.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QUrl>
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

void SystemPrinterOutput::attachTo(PrintStation& station)
{
    attachTo(station.job(), station.source(), station.state());
    station.preview = [](PrintLabelSource& source, PrintJobState& state) {
        SystemPrinterOutput(source, state).preview(QString());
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

QString SystemPrinterOutput::missingPrinterText(const QString& printerName)
{
    return Translate(QStringLiteral(
                         "系统中没有名为“%1”的打印机，这个标签无法打印。\n可以二选一：\n"
                         "1. 按操作指南中“The printer as a CUPS queue”一节，用“%1”这个名字添加 Tessaryn 的 CUPS 打印队列"
                         "（lpadmin -p %1 -E -v tessaryn://auto -P %2）；\n"
                         "2. 把打印机类型改为 RM6420 并勾选“热缩管标记”，在串口标签打印机上打印。"))
        .arg(printerName, installedPpdPath());
}

QString SystemPrinterOutput::installedPpdPath()
{
    const QString model = QStringLiteral("share/cups/model/tessaryn/tessaryn.ppd");
    const QStringList candidates{InstallationRoot() + model, QStringLiteral("/usr/") + model};
    for (const QString& path : candidates) {
        if (QFileInfo(path).isFile())
            return QFileInfo(path).canonicalFilePath();
    }
    return candidates.front();
}

QString SystemPrinterOutput::choosePrinter(const QString& unusable)
{
    const QStringList installed = QPrinterInfo::availablePrinterNames();
    if (installed.isEmpty())
        return {}; // nothing to choose from: the message said what to do
    const QString answer = UiHost::current().htmlDialog(
        QStringLiteral("printerSettings.htm"),
        QStringLiteral("missing=") + QString::fromLatin1(QUrl::toPercentEncoding(unusable)),
        Translate(QStringLiteral("选择打印机")), 560, 480);
    const QString chosen =
        QJsonDocument::fromJson(answer.toUtf8()).object().value(QStringLiteral("printer")).toString();
    return chosen != unusable && installed.contains(chosen) ? chosen : QString();
}

bool SystemPrinterOutput::printDocument(const QImage& page, int dotsPerMm)
{
    for (;;) {
        if (const QPrinterInfo info = QPrinterInfo::printerInfo(m_printer); !info.isNull()) {
            QPrinter printer(info, QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::NativeFormat);
            printer.setDocName(QStringLiteral("Tessaryn label"));
            printer.setFullPage(true);
            printer.setResolution(int(std::lround(dotsPerMm * 25.4)));
            const QSizeF sizeMm(page.width() / double(dotsPerMm), page.height() / double(dotsPerMm));
            printer.setPageLayout(QPageLayout(QPageSize(sizeMm, QPageSize::Millimeter, QString(),
                                                        QPageSize::ExactMatch),
                                              QPageLayout::Portrait, QMarginsF()));
            QPainter painter;
            if (painter.begin(&printer)) {
                painter.drawImage(QPoint(0, 0), page);
                const bool ok = painter.end();
                if (ok)
                    ++m_documents;
                return ok;
            }
        }
        // The printer went away or refuses the job: another one may take it.
        showMessage(QString::fromUtf8(printmsg::kPrinterNoResponse));
        m_printer = choosePrinter(m_printer);
        if (m_printer.isEmpty())
            return false;
    }
}

bool SystemPrinterOutput::print(const QString& settingsText)
{
    m_printer = m_source.labelSettings().printerType;
    if (QPrinterInfo::printerInfo(m_printer).isNull()) {
        // Labels keep naming their printer; the person learns which one is
        // missing and may print this job on another.
        UiHost::current().messageBox(missingPrinterText(m_printer), Translate(QStringLiteral("提示")),
                                     UiHost::Icon::Warning);
        m_printer = choosePrinter(m_printer);
        if (m_printer.isEmpty())
            return false;
    }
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
            ok = printDocument(page, label.dotsPerMm());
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
