/*
 * Runs the group command. It opens the label and refuses to replace a group folder that already
 * holds label files unless --force is given. LabelGroupGenerator then prepares and writes one file
 * per copy and record, with progress and failures going to stderr through StderrProgress.
 * Afterwards the written files' sizes are summed into a report on stderr, while stdout gets only
 * the folder path.
 */
#include "cli/GroupCommand.h"

#include "cli/CliLabel.h"
#include "cli/CliOutput.h"
#include "cli/CliParser.h"
#include "cli/CliText.h"
#include "cli/RasterCommand.h"
#include "document/CTessarynDoc.h"
#include "document/DataRecords.h"
#include "document/LabelFileName.h"
#include "document/LabelGroupGenerator.h"
#include "document/LabelGroupNames.h"

#include <QDir>
#include <QFileInfo>

namespace tessaryn {

namespace {

// Without --settings a label bound to data makes one file per record.
const char* const kAllRecords =
    "{\"copycount\":1,\"HFlip\":false,\"PrintDesignMode\":false,\"onlySelectedData\":false}";

// Prints a done/total count on stderr for each file written, and the generator's error when the
// run ends without success.
class StderrProgress final : public LabelGroupProgress {
public:
    void labelWritten(int done, int total, const QString&) override
    {
        printError(cliText("正在生成 %1/%2").arg(done).arg(total));
    }
    void finished(const QString&, bool ok, const QString& error) override
    {
        if (!ok)
            printError(cliShownText(error));
    }
};

QString kilobytes(qint64 bytes)
{
    // Rounds up to whole kilobytes, so 1 byte gives 1, 1025 bytes give 2 and 0 gives 0.
    return QString::number((bytes + 1023) / 1024);
}

int run(const CliArguments& args)
{
    const QString path = args.positional[0];
    QString settings = args.value(QStringLiteral("settings"));
    CTessarynDoc document;
    if (!openLabelArgument(document, path))
        return kExitFailed;

    const QString folder = LabelGroupNames::folderFor(path);
    const QDir existing(folder);
    // Only files matching the label file pattern count, so a missing folder, or one holding
    // nothing else, is written without --force.
    const QStringList oldFiles = existing.exists()
                                     ? existing.entryList({LabelFileName::pattern()}, QDir::Files)
                                     : QStringList();
    if (!oldFiles.isEmpty() && !args.isSet(QStringLiteral("force"))) {
        printError(cliText("标签组文件夹已存在（用 --force 覆盖）：") + folder);
        return kExitFailed;
    }
    // Without settings, a label with a data-bound object gets one copy of every record; other
    // labels pass the empty settings to prepare unchanged.
    if (settings.isEmpty() && hasDataBoundObject(document))
        settings = QString::fromLatin1(kAllRecords);

    LabelGroupGenerator generator(document);
    std::optional<LabelGroupJob> job = generator.prepare(settings);
    if (!job)
        return kExitFailed;
    // The old group goes as a whole, and only once the new one is complete:
    // files a larger group left behind would pass for part of it.
    job->replaceGroup = true;
    StderrProgress progress;
    if (!generator.generate(*job, &progress))
        return kExitFailed;

    qint64 total = 0;
    // Sizes are read back under the names the generator numbers from 1 to count; QFileInfo gives 0
    // for a file that is not there.
    for (int i = 0; i < job->count; ++i)
        total += QFileInfo(LabelGroupNames::fileName(job->source, i + 1, job->count)).size();
    const qint64 sourceSize = QFileInfo(path).size();
    QString report = cliText("已生成标签文件：") + QString::number(job->count) + QLatin1Char('\n');
    report += cliText("文件夹：") + job->folder + QLatin1Char('\n');
    // The std::max keeps the average from dividing by zero when count is 0; 3 files totalling 3000
    // bytes report 3 KB in all and 1 KB each.
    report += cliText("共 %1 KB，每个文件约 %2 KB：每个文件都是完整的标签文件（源文件 %3 KB），"
                      "写好了自己那条记录的值，不带源文件的数据行，带着配置和预览图，所以能单独打开和打印。")
                  .arg(kilobytes(total))
                  .arg(kilobytes(total / std::max(job->count, 1)))
                  .arg(kilobytes(sourceSize))
              + QLatin1Char('\n');
    // The folder alone on stdout, for scripts; the report is for people.
    printError(report.trimmed());
    printOut(job->folder + QLatin1Char('\n'));
    return kExitOk;
}

} // namespace

CliCommand groupCommand()
{
    QList<const char*> notes = printSettingsNotes();
    return {QStringLiteral("group"),
            "为每份、每条记录生成一个标签文件，放进一个标签组文件夹",
            {"标签"},
            {{QStringLiteral("settings"), "JSON", "打印设置（JSON）；有数据字段时默认每条记录一份"},
             {QStringLiteral("force"), nullptr, "标签组文件夹已存在时覆盖它"}},
            notes,
            run};
}

int runGroupCommand(const QStringList& args)
{
    return CliParser::run(groupCommand(), args);
}

} // namespace tessaryn
