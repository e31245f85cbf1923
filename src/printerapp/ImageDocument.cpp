#include "printerapp/ImageDocument.h"

#include "platform/Translator.h"
#include "printerapp/JobOrder.h"
#include "printerapp/LabelJob.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>

#include <cstring>

namespace tessaryn {

namespace {

// How many dots a picture may be larger than the label and still be the
// label's own picture.
constexpr int kSpareDots = 2;

} // namespace

QImage ImageDocument::decode(const QString& path, const QByteArray& format, QString* problem)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *problem = Translate(QStringLiteral("无法读取打印数据"));
        return {};
    }
    // Read only as the format the job gave: a file of another kind is
    // refused, never handed to whichever reader claims it.
    QImageReader reader(&file, format);
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    const QSize size = reader.size();
    if (!reader.canRead() || !size.isValid() || size.isEmpty()) {
        *problem = Translate(QStringLiteral("图片已损坏或不是所说的格式，无法打印"));
        return {};
    }
    if (qint64(size.width()) * size.height() > kMostPixels) {
        *problem = Translate(QStringLiteral("图片为 %1 × %2 像素，太大，无法打印")).arg(size.width()).arg(size.height());
        return {};
    }
    // Turned the way its maker says (a camera's JPEG).
    reader.setAutoTransform(true);
    QImage picture = reader.read();
    if (picture.isNull()) {
        *problem = Translate(QStringLiteral("图片已损坏或不是所说的格式，无法打印"));
        return {};
    }
    return picture;
}

QImage ImageDocument::onLabel(const QImage& picture, const QSize& label, bool fill, bool photo)
{
    QImage canvas(label, QImage::Format_RGB32);
    if (canvas.isNull() || picture.isNull())
        return {};
    canvas.fill(Qt::white);
    QSize size = picture.size();
    // A picture made for the label may be a dot or two larger than the
    // label's whole dots (40 mm are 319.7 dots): it prints at its size, its
    // edges cut, rather than blurred by shrinking it by a fraction of a dot.
    const bool labelSized = size.width() <= label.width() + kSpareDots && size.height() <= label.height() + kSpareDots
                            && size.width() + kSpareDots >= label.width() && size.height() + kSpareDots >= label.height();
    if (labelSized) {
        // as it is
    } else if (fill) {
        size.scale(label, Qt::KeepAspectRatioByExpanding);
    } else if (size.width() > label.width() || size.height() > label.height()) {
        size.scale(label, Qt::KeepAspectRatio);
    }
    size = size.expandedTo(QSize(1, 1));
    const QRect target((label.width() - size.width()) / 2, (label.height() - size.height()) / 2, size.width(),
                       size.height());
    {
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, size != picture.size());
        // Transparent parts are the white of the label.
        painter.drawImage(target, picture);
    }
    QImage grey = canvas.convertToFormat(QImage::Format_Grayscale8);
    if (photo) {
        const QImage dots = grey.convertToFormat(QImage::Format_Mono, Qt::MonoOnly | Qt::DiffuseDither);
        grey = dots.convertToFormat(QImage::Format_Grayscale8);
    }
    return grey;
}

bool ImageDocument::print(pappl_job_t* job, pappl_device_t*, void*)
{
    JobOrder turn(job);
    const char* type = papplJobGetFormat(job);
    const QByteArray format = type && !std::strcmp(type, "image/jpeg") ? QByteArrayLiteral("jpeg") : QByteArrayLiteral("png");
    pappl_pr_options_t* options = papplJobCreatePrintOptions(job, 1, false);
    if (!options)
        return false;
    const cups_page_header2_t header = LabelJob::bitmapHeader(options->header);
    const bool fill = options->print_scaling == PAPPL_SCALING_FILL;
    const bool photo = options->print_content_optimize == PAPPL_CONTENT_PHOTO || format == "jpeg";
    const QueueOptions queue = LabelJob::optionsOf(*options);
    const int copies = options->copies;
    papplJobDeletePrintOptions(options);
    papplJobSetImpressions(job, copies);

    QString problem;
    const QImage picture = decode(QString::fromUtf8(papplJobGetFilename(job)), format, &problem);
    const QImage page = picture.isNull() ? QImage() : onLabel(picture, QSize(int(header.cupsWidth), int(header.cupsHeight)), fill, photo);
    if (page.isNull()) {
        if (problem.isEmpty())
            problem = Translate(QStringLiteral("打印数据太大"));
        const QByteArray text = problem.toUtf8();
        papplJobSetMessage(job, "%s", text.constData());
        papplJobSetReasons(job, PAPPL_JREASON_DOCUMENT_FORMAT_ERROR, PAPPL_JREASON_NONE);
        papplLogJob(job, PAPPL_LOGLEVEL_ERROR, "%s", text.constData());
        return false;
    }
    LabelJob labels(job, papplJobGetPrinter(job));
    return labels.addPage(page, header) && labels.finishRaster(queue, copies);
}

} // namespace tessaryn
