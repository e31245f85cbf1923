#include "automation/PageRules.h"

#include "automation/NewLabelFlow.h"
#include "automation/PrintChoices.h"
#include "document/PrintJobSettings.h"
#include "document/TemplateFolders.h"
#include "objects/LabelSettings.h"
#include "print/PrintLabelSettings.h"
#include "view/editing/DialogCommands.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace tessaryn {

QStringList PageRules::pictureTypes()
{
    return {QStringLiteral("bmp"), QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
            QStringLiteral("gif")};
}

QJsonObject PageRules::rules()
{
    const QString serial = QString::fromLatin1(kSerialPrinterType);
    const QString tube = QString::fromLatin1(TemplateFolders::kTubePrinterType);
    return QJsonObject{
        // The serial label printer and the tube printer; any other type
        // names a system printer.
        {QStringLiteral("printers"),
         QJsonObject{{QStringLiteral("serial"), serial},
                     {QStringLiteral("tube"), tube},
                     {QStringLiteral("types"), QJsonArray{serial, tube}}}},
        {QStringLiteral("pictureTypes"), QJsonArray::fromStringList(pictureTypes())},
        {QStringLiteral("newLabel"),
         QJsonObject{{QStringLiteral("maxSideMm"), NewLabelFlow::kMaxSideMm},
                     {QStringLiteral("maxCopies"), NewLabelFlow::kMaxCopies},
                     // What any label may be, whatever its resolution.
                     {QStringLiteral("maxSideDots"), LabelSettings::kMaxSideDots},
                     {QStringLiteral("maxAreaDots"), double(LabelSettings::kMaxAreaDots)}}},
        {QStringLiteral("labelSize"),
         QJsonObject{{QStringLiteral("minDpi"), kSizeMinDpi},
                     {QStringLiteral("maxDpi"), kSizeMaxDpi},
                     {QStringLiteral("maxLengthMm"), kSizeMaxLengthMm},
                     {QStringLiteral("maxWidthMm"), kSizeMaxWidthMm},
                     {QStringLiteral("maxMarginMm"), kSizeMaxMarginMm}}},
        {QStringLiteral("printCopies"), QJsonObject{{QStringLiteral("max"), PrintJobSettings::kMaxCopies}}},
        {QStringLiteral("table"),
         QJsonObject{{QStringLiteral("maxLines"), DialogCommands::kMaxTableLines},
                     {QStringLiteral("maxLineWidth"), DialogCommands::kMaxTableLineWidth}}},
        // Where config.ini keeps how the printer handled the last job, by
        // the setting of the job's settings text. What to print belongs to
        // the label in hand: the control object's PrintDefaults.
        {QStringLiteral("printSettingKeys"),
         QJsonObject{{QStringLiteral("copycount"), QString::fromLatin1(PrintChoices::kCopiesKey)},
                     {QStringLiteral("AutoCut"), QString::fromLatin1(PrintChoices::kAutoCutKey)},
                     {QStringLiteral("HFlip"), QString::fromLatin1(PrintChoices::kMirrorKey)}}},
    };
}

QString PageRules::json()
{
    return QString::fromUtf8(QJsonDocument(rules()).toJson(QJsonDocument::Compact));
}

} // namespace tessaryn
