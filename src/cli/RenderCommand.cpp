/*
 * Checks the render command's arguments, opens the label at the chosen record, draws it with
 * LabelRenderer and saves the picture in the format its extension names. The checks run in a fixed
 * order (output name, format, zoom, record) before the label is opened, so a usage error never
 * loads a file. The picture goes through QSaveFile, so an existing file is replaced only when the
 * whole image has been written. renderCommand describes the options for CliParser, and
 * runRenderCommand hands the words to the parser with that description.
 */
#include "cli/RenderCommand.h"

#include "cli/CliLabel.h"
#include "cli/CliOutput.h"
#include "cli/CliParser.h"
#include "cli/CliText.h"
#include "document/CTessarynDoc.h"
#include "document/LabelRenderer.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSaveFile>

namespace tessaryn {

namespace {

// Zoom beyond this would make images of absurd size from a typo.
constexpr int kMaxZoom = 2000;

int run(const CliArguments& args)
{
    const QString& label = args.positional[0];
    const QString out = args.value(QStringLiteral("out"));
    if (out.isEmpty())
        return args.usageError(cliText("文件名不能为空"));
    // The format is settled before any drawing: "label.PNG" gives "PNG" because the suffix is
    // lowercased, while "out.tif" or a name with no extension gives an empty result and a usage
    // error.
    const QByteArray format = pictureFormatFor(out);
    if (format.isEmpty())
        return args.usageError(cliText("不支持的图片格式（可用 .png .jpg .jpeg .bmp）：") + out);
    int zoom = 100;
    if (args.isSet(QStringLiteral("zoom"))) {
        bool ok = false;
        // toInt refuses text such as "50%" or "1.5", leaving ok false; 1 and 2000 themselves are
        // accepted, and without --zoom the value stays 100.
        zoom = args.value(QStringLiteral("zoom")).toInt(&ok);
        if (!ok || zoom < 1 || zoom > kMaxZoom)
            return args.usageError(cliText("缩放必须是 1 到 2000 之间的百分比"));
    }
    const std::optional<int> record = recordOption(args);
    if (!record)
        return kExitUsage;
    CTessarynDoc document;
    if (!openLabelAtRecord(document, label, *record))
        return kExitFailed;

    LabelRenderer::Options options;
    options.recordIndex = *record;
    options.zoom = zoom;
    options.designMode = args.isSet(QStringLiteral("design"));
    // Design mode and printing exclude each other, so --design draws the label as the designer
    // shows it and leaving it out draws it as printing does.
    options.printing = !options.designMode;
    QImage image = LabelRenderer::render(document, options);
    // JPEG and BMP carry no transparency; flatten onto white as printing would.
    if (format != "PNG" && image.hasAlphaChannel()) {
        // Format_RGB32 has no alpha channel; filling it with white first makes every transparent
        // pixel of the drawn image come out white.
        QImage flat(image.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter painter(&flat);
        painter.drawImage(0, 0, image);
        painter.end();
        image = flat;
    }
    QSaveFile file(out);
    // A null image is reported as a write failure. commit runs only after save succeeds, and a
    // QSaveFile left uncommitted discards its bytes when destroyed, so the old file stays as it
    // was.
    if (image.isNull() || !file.open(QIODevice::WriteOnly) || !image.save(&file, format.constData())
        || !file.commit()) {
        printError(cliText("无法写入文件：") + out);
        return kExitFailed;
    }
    return kExitOk;
}

} // namespace

QByteArray pictureFormatFor(const QString& path)
{
    // suffix() is the text after the last dot, so "a.tar.Jpeg" gives "jpeg".
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("png"))
        return "PNG";
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
        return "JPEG";
    if (suffix == QLatin1String("bmp"))
        return "BMP";
    return {};
}

CliCommand renderCommand()
{
    // --design is the only option with nullptr in place of a value name, so it is a switch that
    // takes no value.
    return {QStringLiteral("render"),
            "把标签画成图片（与打印相同：白底、打印颜色）",
            {"标签"},
            {{QStringLiteral("out"), "文件", "输出图片；扩展名决定格式：.png .jpg/.jpeg .bmp", true},
             {QStringLiteral("record"), "数字", "记录号，从 0 开始（默认 0）"},
             {QStringLiteral("zoom"), "百分比", "缩放百分比，1 到 2000（默认 100：一个像素对应一个打印点）"},
             {QStringLiteral("design"), nullptr, "按设计界面的样子画（不带控制点）"}},
            {},
            run};
}

int runRenderCommand(const QStringList& args)
{
    return CliParser::run(renderCommand(), args);
}

} // namespace tessaryn
