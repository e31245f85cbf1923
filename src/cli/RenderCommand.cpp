#include "cli/RenderCommand.h"

#include "cli/CliLabel.h"
#include "cli/CliOutput.h"
#include "cli/LabelArguments.h"
#include "document/CTessarynDoc.h"
#include "document/DataRecords.h"
#include "document/LabelRenderer.h"

#include <QImage>
#include <QSaveFile>

namespace tessaryn {

namespace {

const char* const kUsage = "usage: tessaryn-cli render LABEL --out PNG [--record N] [--design] [--zoom Z]";

int usage(const QString& why)
{
    printUsageError(why + QLatin1Char('\n') + QString::fromLatin1(kUsage));
    return kExitUsage;
}

} // namespace

int runRenderCommand(const QStringList& args)
{
    QString why;
    const std::optional<LabelArguments> parsed = LabelArguments::parse(args, true, &why);
    if (!parsed)
        return usage(why);
    LabelRenderer::Options options;
    options.recordIndex = parsed->record;
    options.zoom = parsed->zoom;
    options.designMode = parsed->design;
    options.printing = !parsed->design;
    const QString& label = parsed->label;
    const QString& out = parsed->out;
    CTessarynDoc document;
    if (!openLabelArgument(document, label))
        return kExitFailed;
    // A label without a data table still draws; its data fields are empty.
    if (QString error; !loadDataRecords(document, label, &error) && dataLoadRefused(error)) {
        printError(error);
        return kExitFailed;
    }

    const QImage image = LabelRenderer::render(document, options);
    QSaveFile file(out);
    if (image.isNull() || !file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit()) {
        printError(QStringLiteral("无法写入文件: ") + out);
        return kExitFailed;
    }
    return kExitOk;
}

} // namespace tessaryn
