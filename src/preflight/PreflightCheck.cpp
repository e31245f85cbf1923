/*
 * Runs a print job's preparation and drawing without showing anything, and checks each visible,
 * printable object against what would print. prepare() feeds the settings through the same
 * settings step as printing and builds the render job. run() then makes one job-wide pass over the
 * objects, then one pass per record that draws the label through CapturingSource and hands the
 * inspectors both the renderer's image and the final bitmap. The inspectors share one CheckScope,
 * so every finding goes into the report's list in the order the passes make them.
 */
#include "preflight/PreflightCheck.h"

#include "document/CTessarynDoc.h"
#include "document/PrintJobSettings.h"
#include "objects/CDrawObj.h"
#include "objects/KindCode.h"
#include "platform/Settings.h"
#include "platform/Translator.h"
#include "preflight/AreaInspector.h"
#include "preflight/BarcodeInspector.h"
#include "preflight/DataInspector.h"
#include "preflight/PictureInspector.h"
#include "preflight/QuietUiHost.h"
#include "preflight/TextInspector.h"
#include "print/DocumentPrintSource.h"
#include "print/PrintJobState.h"
#include "print/PrintSettingsStep.h"
#include "print/PrinterProtocol.h"
#include "print/RasterEncoder.h"
#include "print/RenderWorker.h"

#include <QPainter>

namespace tessaryn {

namespace {

constexpr int kDefaultMinModuleDots = 2;

// Hands the render worker the document's labels and keeps the last one as
// the renderer drew it, before the worker pads it and adds cut marks.
class CapturingSource final : public PrintLabelSource {
public:
    explicit CapturingSource(PrintLabelSource& inner) : m_inner(inner) {}

    PrintLabelSettings labelSettings() const override { return m_inner.labelSettings(); }
    int prepareRecords(bool onlySelected) override { return m_inner.prepareRecords(onlySelected); }
    int serialLabelCount() override { return m_inner.serialLabelCount(); }
    bool generateSerialRecords(int count) override { return m_inner.generateSerialRecords(count); }
    QImage renderLabel(const LabelRenderRequest& request) override
    {
        // Converted to RGB32 so the inspectors read one pixel format whatever the renderer
        // returns.
        m_last = m_inner.renderLabel(request).convertToFormat(QImage::Format_RGB32);
        return m_last;
    }
    const QImage& last() const { return m_last; }

private:
    PrintLabelSource& m_inner;
    QImage m_last;
};

// The dots the printer gets, by the raster encoder's own rule, one bit per
// dot (1 dark).
QImage oneBit(const QImage& bitmap)
{
    const QImage rgb = bitmap.convertToFormat(QImage::Format_RGB32);
    QImage image(rgb.size(), QImage::Format_Mono);
    image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    // Cleared to white first, since only dark dots set bits; bits go most significant first, so x
    // = 10 sets 0x80 >> 2 = 0x20 in byte 1.
    image.fill(0);
    const int width = rgb.width();
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        uchar* to = image.scanLine(y);
        for (int x = 0; x < width; ++x)
            if (RasterEncoder::isDark(from[x]))
                to[x >> 3] |= uchar(0x80 >> (x & 7));
    }
    return image;
}

int configuredMinModuleDots()
{
    bool ok = false;
    const int dots = ReadConfig(QStringLiteral("minModuleDots")).toInt(&ok);
    // A missing, non-numeric, zero or negative setting falls back to kDefaultMinModuleDots.
    return ok && dots > 0 ? dots : kDefaultMinModuleDots;
}

// The job as printing prepares it. False with `error` set as printing
// would report it.
struct PreparedJob {
    PrintJobState state;
    RenderWorker::Job job;
    bool dataRecords = true;
};

bool prepare(PrintLabelSource& source, const QString& settingsText, PreparedJob& prepared, QString& error)
{
    QuietUiHost host;
    ScopedUiHost installed(&host);
    // Blank or whitespace-only settings mean defaultSettings(), one copy.
    const QString text = settingsText.trimmed().isEmpty() ? PreflightCheck::defaultSettings() : settingsText;
    if (!PrintSettingsStep::run(source, prepared.state, 0, text, false)) {
        // The first message the settings step tried to show becomes the error; without one, a
        // generic message stands.
        error = host.messages.isEmpty() ? Translate(QStringLiteral("打印设置格式错误，无法开始打印"))
                                        : host.messages.first();
        return false;
    }
    const std::optional<PrintJobSettings> settings = PrintJobSettings::parse(text);
    // Settings that do not parse count as no data records, the same as design mode.
    prepared.dataRecords = settings && !settings->printDesignMode;
    prepared.job = RenderWorker::jobFromState(prepared.state, RasterEncoder::kDefaultBlockWidth);
    // The check's drawing writes no cache.
    prepared.job.writeCache = false;
    return true;
}

bool isChecked(const CDrawObj& object)
{
    return object.fields().visible && object.fields().printable;
}

} // namespace

PreflightReport PreflightCheck::run(CTessarynDoc& document, const QString& settingsText)
{
    return run(document, settingsText, Options());
}

PreflightReport PreflightCheck::run(CTessarynDoc& document, const QString& settingsText, const Options& options)
{
    PreflightReport report;
    DocumentPrintSource documentSource(document);
    CapturingSource source(documentSource);
    PreparedJob prepared;
    // On failure the report keeps checked false and holds only the error.
    if (!prepare(source, settingsText, prepared, report.error))
        return report;
    // Drawing asks nothing while the check runs.
    QuietUiHost host;
    ScopedUiHost installed(&host);

    const RenderWorker::Job& job = prepared.job;
    const PrintLabelSettings label = source.labelSettings();
    const LabelGeometry geometry(label);
    CheckScope scope{document, geometry, report.findings,
                     options.minModuleDots > 0 ? options.minModuleDots : configuredMinModuleDots()};
    report.records = job.pageCount;
    report.copies = job.copyCount;

    std::vector<CheckedObject> objects;
    const std::vector<CDrawObj*>& list = document.objectList();
    // Each object keeps its index in the full list, so findings name its real position even when
    // hidden objects before it are skipped.
    for (int i = 0; i < int(list.size()); ++i)
        if (isChecked(*list[std::size_t(i)]))
            objects.push_back({i, list[std::size_t(i)]});

    BarcodeInspector barcodes(scope);
    TextInspector texts(scope);
    DataInspector data(scope, prepared.dataRecords);
    const PictureInspector pictures(scope);
    const AreaInspector area(scope);
    // Job-wide checks: barcode checks see only barcodes, text checks see texts and barcodes, and
    // the other inspectors see every object.
    for (const CheckedObject& object : objects) {
        const short kind = object.object->shape();
        if (kind == kKindBarcode)
            barcodes.checkJob(object);
        if (kind == kKindText || kind == kKindBarcode)
            texts.checkJob(object);
        data.checkJob(object);
        pictures.checkJob(object);
        area.checkJob(object);
    }

    RenderWorker worker(source);
    // pageCount is the number of distinct records; copies are not drawn again.
    for (int i = 0; i < job.pageCount; ++i) {
        const QImage bitmap = worker.drawForPrint(i, job, label);
        if (bitmap.isNull()) {
            report.error = Translate(QString::fromUtf8(printmsg::kRenderFailed));
            // A drawing failure drops everything found so far and leaves checked false.
            report.findings.clear();
            report.thumbnails.clear();
            return report;
        }
        CheckedLabel checked;
        checked.record = i;
        // The first copy's number in printed order: with 3 copies, record 2 (0-based) is label 2 *
        // 3 + 1 = 7.
        checked.number = i * job.copyCount + 1;
        checked.designMode = job.designMode;
        checked.drawn = source.last();
        checked.bitmap = bitmap.convertToFormat(QImage::Format_RGB32);
        // Findings added past this size belong to this label and decide whether its image is kept.
        const std::size_t before = report.findings.size();
        for (const CheckedObject& object : objects) {
            const short kind = object.object->shape();
            // Barcode checks also get the whole object list, so they can look at the other objects
            // on the label.
            if (kind == kKindBarcode)
                barcodes.checkLabel(object, checked, objects);
            else if (kind == kKindText)
                texts.checkLabel(object, checked);
            if (kind == kKindText || kind == kKindBarcode)
                data.checkLabel(object, checked);
        }
        // Images are kept by record, for at most kMaxThumbnails labels with findings.
        if (options.keepThumbnails && report.findings.size() > before &&
            int(report.thumbnails.size()) < PreflightReport::kMaxThumbnails)
            report.thumbnails[i] = oneBit(checked.bitmap);
    }
    report.checked = true;
    return report;
}

QImage PreflightCheck::labelImage(CTessarynDoc& document, const QString& settingsText, int record)
{
    DocumentPrintSource source(document);
    PreparedJob prepared;
    QString error;
    // Uses the document source directly, since only the final bitmap is needed; a record outside
    // 0..pageCount-1 gives a null image.
    if (!prepare(source, settingsText, prepared, error) || record < 0 || record >= prepared.job.pageCount)
        return {};
    QuietUiHost host;
    ScopedUiHost installed(&host);
    RenderWorker worker(source);
    const QImage bitmap = worker.drawForPrint(record, prepared.job, source.labelSettings());
    return bitmap.isNull() ? QImage() : oneBit(bitmap);
}

QImage PreflightCheck::markedThumbnail(const QImage& label, const QRect& rect, int scale)
{
    if (label.isNull())
        return {};
    // Scale is held to 1..16 pixels per dot.
    const int s = std::clamp(scale, 1, 16);
    QImage thumbnail = label.convertToFormat(QImage::Format_RGB32).scaled(label.size() * s, Qt::IgnoreAspectRatio,
                                                                         Qt::FastTransformation);
    if (!rect.isEmpty()) {
        QPainter painter(&thumbnail);
        // A one-pixel frame just outside the object, so the object's own
        // dots stay visible.
        painter.setPen(QPen(QColor(220, 0, 0), 0));
        painter.setBrush(Qt::NoBrush);
        // At scale 2, an object at dot x 10 that is 20 dots wide covers pixels 20..59, so this
        // frame runs from 19 to 60.
        painter.drawRect(QRect(rect.x() * s - 1, rect.y() * s - 1, rect.width() * s + 1, rect.height() * s + 1));
    }
    return thumbnail;
}

} // namespace tessaryn
