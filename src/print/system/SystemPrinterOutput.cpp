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
#include "print/system/SystemPageChoice.h"
#include "print/system/SystemPdfWriter.h"
#include "print/system/SystemPrintJob.h"
#include "print/system/SystemQueue.h"

#include <QFileInfo>
#include <QPrinterInfo>
#include <cmath>
#include <cstring>

namespace tessaryn {

namespace {

// A page larger than this many dots is not drawn: a damaged label must not
// exhaust memory.
constexpr qint64 kMaxPageDots = 100LL * 1000 * 1000;

void tell(const char* chinese, const QStringList& args, UiHost::Icon icon = UiHost::Icon::Warning)
{
    QString text = Translate(QString::fromUtf8(chinese));
    for (const QString& arg : args)
        text = text.arg(arg);
    UiHost::current().messageBox(text, Translate(QStringLiteral("提示")), icon);
}

QString mm(double value)
{
    return QString::number(std::round(value * 10.0) / 10.0);
}

// Darker than mid grey is black, anything else white: the print colour
// (255, 255, 254) of our own printer's raster and every grey edge end up
// as one or the other, so no driver dithers them.
QImage blackAndWhite(const QImage& image)
{
    QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    for (int y = 0; y < grey.height(); ++y) {
        uchar* line = grey.scanLine(y);
        for (int x = 0; x < grey.width(); ++x)
            line[x] = line[x] < 128 ? 0 : 255;
    }
    return grey;
}

// Blackens the device dots under every dark pixel of `marks`, drawn in the
// label's own dots: each label dot covers at least one device dot, so no
// mark is lost however the resolutions differ.
void addMarks(QImage& image, const QImage& marks, double scaleX, double scaleY)
{
    for (int y = 0; y < marks.height(); ++y) {
        for (int x = 0; x < marks.width(); ++x) {
            if (qGray(marks.pixel(x, y)) >= 128)
                continue;
            const int left = int(std::floor(x * scaleX));
            const int top = int(std::floor(y * scaleY));
            const int right = std::max(left + 1, int(std::floor((x + 1) * scaleX)));
            const int bottom = std::max(top + 1, int(std::floor((y + 1) * scaleY)));
            for (int yy = top; yy < std::min(bottom, image.height()); ++yy)
                for (int xx = left; xx < std::min(right, image.width()); ++xx)
                    image.scanLine(yy)[xx] = 0;
        }
    }
}

// Of the whole points next to `mm`, the one nearest to a whole number of
// dots at `dpi`, and of those the nearest to `mm`.
int wholeDotPoints(double mm, double dpi)
{
    const double exact = mm * 72.0 / 25.4;
    const int nearest = std::max(2, int(std::lround(exact)));
    int best = nearest;
    double bestFraction = 1;
    for (int pt : {nearest, nearest - 1, nearest + 1}) {
        const double dots = pt * dpi / 72.0;
        const double fraction = std::round(std::abs(dots - std::round(dots)) * 100.0) / 100.0;
        if (fraction < bestFraction || (fraction == bestFraction && std::abs(pt - exact) < std::abs(best - exact))) {
            best = pt;
            bestFraction = fraction;
        }
    }
    return best;
}

} // namespace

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

QImage SystemPrinterOutput::pageImage(int index, bool designMode, bool hflip, const SystemQueue& queue,
                                      const SystemPageChoice& page)
{
    const PrintLabelSettings label = m_source.labelSettings();
    const double scaleX = queue.dotsPerMmX() / label.dotsPerMm();
    const double scaleY = queue.dotsPerMmY() / label.dotsPerMm();
    const int width = std::max(1, int(std::lround(label.widthDots() * scaleX)));
    const int height = std::max(1, int(std::lround(label.heightDots() * scaleY)));
    const int pageWidth = std::max(1, int(std::lround(page.widthMm * queue.dotsPerMmX())));
    const int pageHeight = std::max(1, int(std::lround(page.lengthMm * queue.dotsPerMmY())));
    if (qint64(width) * height > kMaxPageDots || qint64(pageWidth) * pageHeight > kMaxPageDots)
        return {};

    LabelRenderRequest request;
    request.recordIndex = index;
    request.designMode = designMode;
    request.deviceDotsPerMm = queue.dotsPerMmX();
    QImage drawn = m_source.renderLabel(request);
    if (drawn.isNull())
        return {};
    // A source that can only draw its own dots is brought to the printer's
    // dots dot for dot.
    if (drawn.size() != QSize(width, height))
        drawn = drawn.scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    QImage bitmap = blackAndWhite(drawn);
    if (label.autoWidth || label.printCutLine) {
        QImage marks(label.widthDots(), label.heightDots(), QImage::Format_RGB32);
        marks.fill(Qt::white);
        CutMarks::drawSystem(marks, label);
        addMarks(bitmap, marks, scaleX, scaleY);
    }
    if (page.turned)
        bitmap = bitmap.transformed(QTransform().rotate(90));
    if (hflip)
        bitmap.mirror(true, false);
    if (bitmap.size() != QSize(pageWidth, pageHeight)) {
        // The label at the page's top left corner; a page smaller than the
        // label (the queue's nearest size) cuts it off.
        QImage onPage(pageWidth, pageHeight, QImage::Format_Grayscale8);
        onPage.fill(255);
        for (int y = 0; y < std::min(pageHeight, bitmap.height()); ++y)
            std::memcpy(onPage.scanLine(y), bitmap.constScanLine(y), size_t(std::min(pageWidth, bitmap.width())));
        bitmap = onPage;
    }
    m_cache.save(index, bitmap);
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
    SystemPrinterQuestion question;
    question.missing = unusable;
    const SystemPrinterAnswer answer = UiHost::current().ask(question);
    const QString chosen = answer.answered ? answer.printer : QString();
    return chosen != unusable && installed.contains(chosen) ? chosen : QString();
}

bool SystemPrinterOutput::resolveQueue()
{
    if (!m_queueOverride.isEmpty()) {
        // A queue named for this print: no other is chosen in its place.
        m_printer = m_queueOverride;
        if (QPrinterInfo::printerInfo(m_printer).isNull()) {
            tell("系统中没有名为“%1”的打印队列", {m_printer});
            return false;
        }
        return true;
    }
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
    return true;
}

bool SystemPrinterOutput::print(const QString& settingsText)
{
    m_jobId = 0;
    m_labels = 0;
    if (!resolveQueue())
        return false;
    if (!PrintSettingsStep::run(m_source, m_state, PrinterProtocol::kSystemPrinterWidth, settingsText, false))
        return false;
    QString why;
    const std::optional<SystemQueue> queue = SystemQueue::load(m_printer, &why);
    bool ok = false;
    if (!queue)
        tell("系统打印机“%1”拒绝了打印任务：%2", {m_printer, why});
    else
        ok = sendJob(*queue);
    m_state.reset();
    return ok;
}

bool SystemPrinterOutput::sendJob(const SystemQueue& queue)
{
    const PrintLabelSettings label = m_source.labelSettings();
    const double widthMm = label.widthDots() / double(label.dotsPerMm());
    const double heightMm = label.heightDots() / double(label.dotsPerMm());
    SystemPageChoice page = SystemPageChoice::choose(queue, widthMm, heightMm);
    if (page.sizeName.startsWith(QLatin1String("Custom."))) {
        // Drivers run through PostScript take made-up sizes in whole
        // points, and rasterisers differ in how they round a part of a dot:
        // the page is a size in whole points that is also a whole number of
        // dots where one is near, so the driver neither adds to it nor cuts it.
        // A listed width is the media loaded and stays.
        bool listedWidth = false;
        for (const SystemMediaSize& size : queue.media)
            listedWidth = listedWidth || std::abs(size.widthMm - page.widthMm) < 1e-6;
        const int widthPt = listedWidth ? std::max(1, int(std::lround(page.widthMm * 72.0 / 25.4)))
                                        : wholeDotPoints(page.widthMm, queue.dpiX);
        const int lengthPt = wholeDotPoints(page.lengthMm, queue.dpiY);
        page.widthMm = widthPt * 25.4 / 72.0;
        page.lengthMm = lengthPt * 25.4 / 72.0;
        page.sizeName = QStringLiteral("Custom.%1x%2").arg(widthPt).arg(lengthPt);
    }
    // The page is a whole number of the printer's dots, so the rasteriser
    // maps every pixel to one dot.
    const int pageWidth = std::max(1, int(std::lround(page.widthMm * queue.dotsPerMmX())));
    const int pageHeight = std::max(1, int(std::lround(page.lengthMm * queue.dotsPerMmY())));
    const QSizeF pageMm(pageWidth / queue.dotsPerMmX(), pageHeight / queue.dotsPerMmY());
    if (page.fallback)
        tell("打印队列“%1”没有 %2 × %3 毫米的纸张，标签打印在最接近的尺寸 %4（%5 × %6 毫米）上",
             {m_printer, mm(widthMm), mm(heightMm), page.sizeName, mm(page.widthMm), mm(page.lengthMm)},
             UiHost::Icon::Information);
    if (m_state.autoCut && !queue.canCut())
        tell("打印队列“%1”没有切刀选项，“自动裁切”对它不起作用", {m_printer}, UiHost::Icon::Information);

    const bool designMode = m_state.printDesignMode;
    const bool hflip = m_state.hflip;
    const int labels = designMode ? 1 : std::max(1, m_state.pageCount.load());
    const int copies = std::max(1, m_state.copyCount.load());
    m_state.isPrinting = true;
    SystemPdfWriter pdf;
    for (int i = 0; i < labels; ++i) {
        if (m_state.cancelRequested)
            return false;
        m_state.currentPage = i;
        const QImage image = pageImage(i, designMode, hflip, queue, page);
        if (image.isNull()) {
            showMessage(QString::fromUtf8(printmsg::kRenderFailed));
            return false;
        }
        // Copies of a record follow each other, records in order.
        for (int copy = 0; copy < copies; ++copy)
            pdf.addPage(image, pageMm);
    }

    // Labels come out in the order they were drawn, whichever way a queue
    // stacks its pages.
    SystemPrintJob::Options options{{QStringLiteral("PageSize"), page.sizeName},
                                    {QStringLiteral("print-scaling"), QStringLiteral("none")},
                                    {QStringLiteral("outputorder"), QStringLiteral("normal")}};
    if (queue.canCut())
        options.append({queue.cutOption, m_state.autoCut ? queue.cutOn : queue.cutOff});
    for (const QString& option : queue.monochromeOptions)
        options.append({option.section(QLatin1Char('='), 0, 0), option.section(QLatin1Char('='), 1)});

    QString title = QFileInfo(m_source.labelPath()).completeBaseName();
    if (title.isEmpty())
        title = QStringLiteral("Tessaryn label");
    SystemPrintJob job;
    m_jobId = job.submit(m_printer, title, pdf.document(), options);
    if (m_jobId == 0) {
        tell("系统打印机“%1”拒绝了打印任务：%2", {m_printer, job.reason()});
        return false;
    }
    const SystemPrintJob::End end = job.follow([this] { return m_state.cancelRequested.load(); });
    const QString number = QString::number(m_jobId);
    switch (end) {
    case SystemPrintJob::End::Completed:
        m_labels = labels * copies;
        return true;
    case SystemPrintJob::End::Cancelled:
        if (!m_state.cancelRequested)
            tell("系统打印机“%1”取消了打印任务 %2：%3", {m_printer, number, job.reason()});
        break;
    case SystemPrintJob::End::Aborted:
        tell("系统打印机“%1”中止了打印任务 %2：%3", {m_printer, number, job.reason()});
        break;
    case SystemPrintJob::End::Stopped:
        tell("打印任务 %2 在系统打印机“%1”上停止了：%3", {m_printer, number, job.reason()});
        break;
    case SystemPrintJob::End::Refused:
        tell("系统打印机“%1”拒绝了打印任务：%2", {m_printer, job.reason()});
        break;
    }
    emit m_state.events.ended(false);
    return false;
}

int SystemPrinterOutput::preview(const QString& settingsText)
{
    if (!PrintSettingsStep::run(m_source, m_state, 0, settingsText, true))
        return 0;
    RenderWorker::Job job = RenderWorker::jobFromState(m_state, 1360);
    RenderWorker worker(m_source, m_cache);
    const int count = worker.runPreview(job);
    m_state.reset();
    PrintPreviewQuestion question;
    question.count = count;
    UiHost::current().ask(question);
    return count;
}

} // namespace tessaryn
