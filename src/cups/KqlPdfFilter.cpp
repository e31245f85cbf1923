/*
 * Renders a queue label into a PDF with one page per record, or a single page in design mode. Each
 * page has the label's size in millimetres, and the resolution is set from the printer's dot
 * density so painter coordinates are label dots.
 */
#include "cups/KqlPdfFilter.h"

#include "cups/CupsStatus.h"
#include "cups/KqlFilterProgram.h"
#include "document/CTessarynDoc.h"
#include "platform/Translator.h"
#include "print/DocumentPrintSource.h"
#include "print/PrintJobState.h"
#include "print/PrintSettingsStep.h"
#include "print/PrinterProtocol.h"

#include <QPainter>
#include <QPdfWriter>
#include <cmath>

namespace tessaryn {

int KqlPdfFilter::run(const QString& labelPath, QIODevice& out)
{
    CTessarynDoc document;
    if (!OpenQueueLabel(document, labelPath))
        return 1;
    DocumentPrintSource source(document);
    PrintJobState state;
    if (!PrintSettingsStep::run(source, state, 0, QStringLiteral("{\"copycount\":1}"), false))
        return 1;

    const PrintLabelSettings label = source.labelSettings();
    const int dotsPerMm = label.dotsPerMm();
    // For example, 400 dots wide at 8 dots/mm gives a page 50 mm wide.
    const QSizeF sizeMm(label.widthDots() / double(dotsPerMm), label.heightDots() / double(dotsPerMm));
    QPdfWriter pdf(&out);
    pdf.setCreator(QStringLiteral("Tessaryn"));
    // 8 dots/mm × 25.4 = 203.2, rounded to 203 dpi, so each image pixel is drawn at about one
    // printer dot.
    pdf.setResolution(int(std::lround(dotsPerMm * 25.4)));
    pdf.setPageLayout(QPageLayout(QPageSize(sizeMm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                                  QPageLayout::Portrait, QMarginsF()));
    QPainter painter;
    const bool designMode = state.printDesignMode;
    // At least one page is written even when the state reports no records.
    const int pages = designMode ? 1 : std::max(1, state.pageCount.load());
    for (int i = 0; i < pages; ++i) {
        LabelRenderRequest request;
        request.recordIndex = i;
        request.designMode = designMode;
        const QImage drawn = source.renderLabel(request);
        if (drawn.isNull()) {
            m_status.error(Translate(QString::fromUtf8(printmsg::kRenderFailed)));
            return 1;
        }
        // Beginning the painter on the writer starts the first page; each later record needs
        // newPage. Either failure ends the job with a message.
        if (i == 0 ? !painter.begin(&pdf) : !pdf.newPage()) {
            m_status.error(Translate(QStringLiteral("无法写出打印数据")));
            return 1;
        }
        // The page is filled white under the label area, so any transparent parts of the image
        // show white.
        painter.fillRect(QRect(0, 0, label.widthDots(), label.heightDots()), Qt::white);
        painter.drawImage(QPoint(0, 0), drawn);
    }
    // end() finishes the PDF, and its result alone decides success after the last page.
    return painter.end() ? 0 : 1;
}

} // namespace tessaryn
