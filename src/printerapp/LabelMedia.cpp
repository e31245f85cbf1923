/*
 * Builds the printer application's label sizes from the protocol's cassette width codes and a
 * fixed list of label lengths, and reads those size names back. Each size is named in the PWG
 * custom form, length by width written twice. Job attributes are also turned into print queue
 * options here.
 */
#include "printerapp/LabelMedia.h"

#include "print/PrinterLimits.h"
#include "print/PrinterProtocol.h"

#include <QRegularExpression>

namespace tessaryn {

QList<int> LabelMedia::cassetteWidthsMm()
{
    QList<int> widths;
    // Codes are tried from 0 upward until widthFromCode gives 0 or less, so the list keeps code
    // order.
    for (int code = 0;; ++code) {
        const int width = PrinterProtocol::widthFromCode(code);
        if (width <= 0)
            return widths;
        widths << width;
    }
}

QList<int> LabelMedia::labelLengthsMm()
{
    return {20, 25, 30, 40, 50, 60, 80, 100};
}

QString LabelMedia::sizeName(int lengthMm, int widthMm)
{
    const QString size = QStringLiteral("%1x%2mm").arg(lengthMm).arg(widthMm);
    // For example, 40 and 12 give "custom_40x12mm_40x12mm".
    return QStringLiteral("custom_") + size + QLatin1Char('_') + size;
}

QStringList LabelMedia::supportedSizes()
{
    QStringList names;
    for (const int width : cassetteWidthsMm()) {
        for (const int length : labelLengthsMm())
            names << sizeName(length, width);
    }
    const QList<int> widths = cassetteWidthsMm();
    // The custom range runs from the shortest label on the first width to the longest label on the
    // last width.
    names << QStringLiteral("custom_min_%1x%2mm").arg(kShortestLabelMm).arg(widths.first())
          << QStringLiteral("custom_max_%1x%2mm").arg(kLongestLabelMm).arg(widths.last());
    return names;
}

int LabelMedia::lengthOf(const QString& sizeName)
{
    // The text between "custom_" and the final underscore is ignored, so min, max and fixed names
    // all match. "custom_40x12mm_40x12mm" gives 40 only if 12 is a reported width; a length of 3
    // gives 0.
    static const QRegularExpression pattern(QStringLiteral("^custom_[^_]*_(\\d+)x(\\d+)mm$"));
    const QRegularExpressionMatch match = pattern.match(sizeName);
    if (!match.hasMatch())
        return 0;
    const int length = match.captured(1).toInt();
    const int width = match.captured(2).toInt();
    if (length < kShortestLabelMm || length > kLongestLabelMm || !cassetteWidthsMm().contains(width))
        return 0;
    return length;
}

QueueOptions LabelMedia::jobOptions(bool trim, const QString& mediaType, const QString& mirror)
{
    QueueOptions options;
    options.autoCut = trim;
    options.heatShrink = mediaType == QLatin1String(kTypeHeatShrink);
    // Only the exact string "true" turns mirroring on.
    options.mirror = mirror == QLatin1String("true");
    return options;
}

} // namespace tessaryn
