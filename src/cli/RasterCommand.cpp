#include "cli/RasterCommand.h"

#include "cli/CliLabel.h"
#include "cli/CliOutput.h"
#include "cli/CliText.h"
#include "document/CTessarynDoc.h"
#include "platform/FileHelpers.h"
#include "platform/Folders.h"
#include "platform/UiHost.h"
#include "print/DocumentPrintSource.h"
#include "print/JobSequence.h"
#include "print/PrintJobState.h"
#include "print/PrintLabelSource.h"
#include "print/PrintSettingsStep.h"
#include "print/PrintTimings.h"
#include "print/PrinterProtocol.h"
#include "print/RasterEncoder.h"
#include "print/RenderWorker.h"

#include <QSaveFile>

namespace tessaryn {

namespace {

int run(const CliArguments& args)
{
    const QString out = args.value(QStringLiteral("out"));
    if (out.isEmpty())
        return args.usageError(cliText("文件名不能为空"));
    CTessarynDoc document;
    if (!openLabelArgument(document, args.positional[0]))
        return kExitFailed;
    DocumentPrintSource source(document);
    return writeRaster(source, out, jobSettings(document, args));
}

} // namespace

QList<const char*> printSettingsNotes()
{
    return {"打印设置的键：copycount 份数（1 到 32767 的整数）、AutoCut 自动切纸、HFlip 水平翻转、PrintDesignMode 按设计模式打印、"
            "onlySelectedData 只打印选中的数据记录；开关取 true/false。其他的键或类型不对都是用法错误。",
            "例如：--settings '{\"copycount\":2,\"AutoCut\":true}'，与 --copies 2 --auto-cut 相同"};
}

int writeRaster(PrintLabelSource& source, const QString& out, const QString& settings)
{
    // A label the printer's raster command cannot express is refused before
    // anything is drawn.
    const PrintLabelSettings label = source.labelSettings();
    if (QString why; !RenderWorker::fitsSerialPrinter(label, &why)) {
        showMessage(why);
        return kExitFailed;
    }
    PrintJobState state;
    if (!PrintSettingsStep::run(source, state, 0, settings, false))
        return kExitFailed;

    const PrintTimings timings = PrintTimings::fromConfig();
    RenderWorker::Job job = RenderWorker::jobFromState(state, timings.blockWidth);
    // The print cache holds the pictures the preview page shows of a job;
    // nothing reads back what a raster file was made from, and a job of
    // many records would leave a file per label there.
    job.writeCache = false;
    RenderWorker worker(source);

    // Each label goes to the file as soon as it is drawn, so a long job
    // needs the memory of one label, not of all of them. The bytes collect
    // beside the file and replace it only once the job is complete: a job
    // that fails part-way leaves whatever was there before.
    QSaveFile file(NormalizeSeparators(out));
    const auto cannotWrite = [&] {
        file.cancelWriting();
        showMessage(QStringLiteral("无法写入文件：") + out);
        return kExitFailed;
    };
    if (!file.open(QIODevice::WriteOnly))
        return cannotWrite();
    const auto put = [&](const QByteArray& bytes) { return file.write(bytes) == bytes.size(); };
    for (int i = 0; i < job.pageCount; ++i) {
        const std::unique_ptr<LabelRaster> raster = worker.renderRaster(i, job, label);
        if (!raster) {
            file.cancelWriting();
            showMessage(QString::fromUtf8(printmsg::kRenderFailed));
            return kExitFailed;
        }
        for (const JobPass& pass : JobSequence::passesFor(i, job.pageCount, job.copyCount)) {
            for (const RasterBlock& block : pass.trailer ? raster->trailerBlocks : raster->bodyBlocks) {
                if (!put(block.cutMarker ? QByteArrayLiteral("{XT|}") : block.command))
                    return cannotWrite();
            }
        }
    }
    const QByteArray ending = job.autoCut
        ? RasterEncoder::blankFeed(label.dotsPerMm()).command + QByteArrayLiteral("{XT|}")
        : QByteArrayLiteral("{ZZ|}");
    if (!put(ending) || !file.commit())
        return cannotWrite();
    return kExitOk;
}

CliCommand rasterCommand()
{
    return {QStringLiteral("raster"),
            "把串口打印任务发给打印机的字节写入文件",
            {"标签"},
            {{QStringLiteral("out"), "文件", "输出文件", true},
             {QStringLiteral("settings"), "JSON", "打印设置（JSON），默认 {\"copycount\":1}；没有数据记录的标签按设计打印"}},
            printSettingsNotes(),
            run};
}

} // namespace tessaryn
