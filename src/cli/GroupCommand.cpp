#include "cli/GroupCommand.h"

#include "cli/CliLabel.h"
#include "cli/CliOutput.h"
#include "document/CTessarynDoc.h"
#include "document/DataRecords.h"
#include "document/LabelGroupGenerator.h"

#include <cstdio>

namespace tessaryn {

namespace {

const char* const kUsage = "usage: tessaryn-cli group LABEL [--settings JSON]";
// Without --settings a label bound to data makes one file per record.
const char* const kAllRecords =
    "{\"copycount\":1,\"HFlip\":false,\"PrintDesignMode\":false,\"onlySelectedData\":false}";

class StderrProgress final : public LabelGroupProgress {
public:
    void labelWritten(int, int, const QString& text) override
    {
        std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    }
    void finished(const QString&, bool ok, const QString& error) override
    {
        if (!ok)
            printError(error);
    }
};

} // namespace

int runGroupCommand(const QStringList& args)
{
    QString path;
    QString settings;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--settings") && i + 1 < args.size()) {
            settings = args[++i];
        } else if (args[i] == QLatin1String("--yes")) {
            continue;
        } else if (path.isEmpty() && !args[i].startsWith(QLatin1String("--"))) {
            path = args[i];
        } else {
            printUsageError(QString::fromLatin1(kUsage));
            return kExitUsage;
        }
    }
    if (path.isEmpty()) {
        printUsageError(QString::fromLatin1(kUsage));
        return kExitUsage;
    }
    CTessarynDoc document;
    if (!openLabelArgument(document, path))
        return kExitFailed;
    if (settings.isEmpty() && hasDataBoundObject(document))
        settings = QString::fromLatin1(kAllRecords);

    LabelGroupGenerator generator(document);
    const std::optional<LabelGroupJob> job = generator.prepare(settings);
    if (!job)
        return kExitFailed;
    StderrProgress progress;
    if (!generator.generate(*job, &progress))
        return kExitFailed;
    std::printf("%s\n", job->folder.toUtf8().constData());
    return kExitOk;
}

} // namespace tessaryn
