#include "cli/RenderCommand.h"

#include "cli/CliLabel.h"
#include "cli/CliOutput.h"
#include "document/CTessarynDoc.h"
#include "document/DataRecords.h"
#include "document/LabelRenderer.h"

#include <QImage>
#include <QSaveFile>

namespace tessaryn {

namespace {

const char* const kUsage = "usage: tessaryn-cli render LABEL --out PNG [--record N] [--design] [--zoom Z]";

// Zoom beyond this would make images of absurd size from a typo.
constexpr int kMaxZoom = 2000;

int usage(const QString& why)
{
    printUsageError(why + QLatin1Char('\n') + QString::fromLatin1(kUsage));
    return kExitUsage;
}

bool readNumber(const QStringList& args, int& i, int minimum, int maximum, int& out)
{
    if (i + 1 >= args.size())
        return false;
    bool ok = false;
    const int value = args[++i].toInt(&ok);
    if (!ok || value < minimum || value > maximum)
        return false;
    out = value;
    return true;
}

} // namespace

int runRenderCommand(const QStringList& args)
{
    QString label;
    QString out;
    LabelRenderer::Options options;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--out")) {
            if (i + 1 >= args.size())
                return usage(QStringLiteral("--out needs a file name"));
            out = args[++i];
        } else if (a == QLatin1String("--record")) {
            if (!readNumber(args, i, 0, 1 << 30, options.recordIndex))
                return usage(QStringLiteral("--record needs a record number from 0"));
        } else if (a == QLatin1String("--zoom")) {
            if (!readNumber(args, i, 1, kMaxZoom, options.zoom))
                return usage(QStringLiteral("--zoom needs a percentage from 1 to %1").arg(kMaxZoom));
        } else if (a == QLatin1String("--design")) {
            options.designMode = true;
            options.printing = false;
        } else if (a.startsWith(QLatin1String("--"))) {
            return usage(QStringLiteral("unknown option ") + a);
        } else if (label.isEmpty()) {
            label = a;
        } else {
            return usage(QStringLiteral("more than one label given"));
        }
    }
    if (label.isEmpty())
        return usage(QStringLiteral("no label given"));
    if (out.isEmpty())
        return usage(QStringLiteral("--out is required"));
    CTessarynDoc document;
    if (!openLabelArgument(document, label))
        return kExitFailed;
    // A label without a data table still draws; its data fields are empty.
    loadDataRecords(document, label);

    const QImage image = LabelRenderer::render(document, options);
    QSaveFile file(out);
    if (image.isNull() || !file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit()) {
        printError(QStringLiteral("无法写入文件: ") + out);
        return kExitFailed;
    }
    return kExitOk;
}

} // namespace tessaryn
