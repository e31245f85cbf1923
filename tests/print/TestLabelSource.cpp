/*
 * Fakes a label source for print tests. prepareRecords or generateSerialRecords fills the list of
 * values being printed, and renderLabel, labelValues and contentHash all read that list by record
 * index. renderLabel draws each value as Code 39 bars built by code39, records the request under
 * the mutex for lastRequest and counts renders, so a test can decode the printout and check what
 * was asked for.
 */
#include "TestLabelSource.h"

#include <QHash>
#include <QPainter>

namespace tessaryn {

TestLabelSource::TestLabelSource(QStringList values)
    : records(std::move(values))
{
    // 40 mm × 12 mm at 8 dots/mm.
    settings.width = 32000;
    settings.height = 9600;
    settings.dpi = 8;
}

int TestLabelSource::prepareRecords(bool onlySelected)
{
    // Copies the chosen list, so later edits to records or selected do not change a print already
    // prepared.
    m_printing = onlySelected ? selected : records;
    return int(m_printing.size());
}

bool TestLabelSource::generateSerialRecords(int count)
{
    // Replaces the prepared values with S1 to Scount; a count of zero or less leaves the list
    // empty.
    m_printing.clear();
    for (int i = 1; i <= count; ++i)
        m_printing << QStringLiteral("S%1").arg(i);
    return true;
}

QString TestLabelSource::labelValues(const LabelRenderRequest& request)
{
    // An index past the list gives an empty string here, while renderLabel falls back to "0".
    return request.designMode ? QStringLiteral("D1") : m_printing.value(request.recordIndex);
}

QString TestLabelSource::contentHash()
{
    // For records R1 and R2 this gives "R1,R2@32000x9600", so a change of values or of size
    // changes the hash.
    return m_printing.join(QLatin1Char(',')) + QStringLiteral("@%1x%2").arg(settings.width).arg(settings.height);
}

LabelRenderRequest TestLabelSource::lastRequest() const
{
    std::lock_guard lock(m_mutex);
    return m_last;
}

QString TestLabelSource::code39(const QString& text)
{
    static const QHash<QChar, QString> table = {
        {u'0', QStringLiteral("nnnwwnwnn")}, {u'1', QStringLiteral("wnnwnnnnw")},
        {u'2', QStringLiteral("nnwwnnnnw")}, {u'3', QStringLiteral("wnwwnnnnn")},
        {u'4', QStringLiteral("nnnwwnnnw")}, {u'5', QStringLiteral("wnnwwnnnn")},
        {u'6', QStringLiteral("nnwwwnnnn")}, {u'7', QStringLiteral("nnnwnnwnw")},
        {u'8', QStringLiteral("wnnwnnwnn")}, {u'9', QStringLiteral("nnwwnnwnn")},
        {u'D', QStringLiteral("nnnnwwnnw")}, {u'R', QStringLiteral("wnnnnnwwn")},
        {u'S', QStringLiteral("nnwnnnwwn")}, {u'*', QStringLiteral("nwnnwnwnn")},
    };
    QString modules;
    for (const QChar c : QStringLiteral("*") + text + QStringLiteral("*")) {
        if (!table.contains(c))
            return {};
        // "R1" becomes *R1*: four characters of nine elements plus a gap each make 40, and the
        // chop below drops the trailing gap, leaving 39.
        modules += table.value(c) + QLatin1Char('n'); // inter-character gap
    }
    modules.chop(1);
    return modules;
}

QImage TestLabelSource::renderLabel(const LabelRenderRequest& request)
{
    ++m_renders;
    {
        std::lock_guard lock(m_mutex);
        // The request is stored before the failure check, so lastRequest also shows the record
        // that failed.
        m_last = request;
    }
    if (request.recordIndex == failAtRecord)
        return {};
    const QString value = request.designMode ? QStringLiteral("D1")
                                             : m_printing.value(request.recordIndex, QStringLiteral("0"));
    QImage image(settings.widthDots(), settings.heightDots(), QImage::Format_RGB32);
    image.fill(request.labelBackground ? QColor(settings.bkcolor) : QColor(Qt::white));
    QPainter painter(&image);
    const int barsAlong = settings.direction == 0 ? image.width() : image.height();
    const int barsAcross = settings.direction == 0 ? image.height() : image.width();
    // Labels 300 dots or more along the bars get narrow 2 and wide 5; smaller ones get narrow 1
    // and wide 3.
    const int narrow = barsAlong >= 300 ? 2 : 1;
    const int wide = narrow * 5 / 2 + (narrow == 1 ? 1 : 0);
    int position = 40 + request.objectOffset.x();
    const QString modules = code39(value);
    for (int i = 0; i < modules.size(); ++i) {
        const int width = modules[i] == u'w' ? wide : narrow;
        // Even indexes are bars and odd ones spaces, and spaces only move the position. Bars start
        // 40 dots in, shifted by the request's offset, and cover the middle three quarters across.
        if (i % 2 == 0) {
            if (settings.direction == 0)
                painter.fillRect(position, barsAcross / 8, width, barsAcross * 3 / 4, Qt::black);
            else
                painter.fillRect(barsAcross / 8, position, barsAcross * 3 / 4, width, Qt::black);
        }
        position += width;
    }
    return image;
}

} // namespace tessaryn
