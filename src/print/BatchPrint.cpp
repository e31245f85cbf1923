/*
 * Prints a list of label files as consecutive jobs. run() reads or takes the list, asks once for
 * mirror and auto cut, and builds a Plan in which every file prints at least one copy. It lets the
 * journal record that plan, then hands it to print(). print() opens each file in the document and
 * starts its job through the caller's StartJob. Between files it waits while
 * PrintJobState.isPrinting is set, so a job starts only after the previous one has ended. A cancel
 * request, a cleared batchContinue, a file that does not open or a job that does not start ends
 * the batch. The result is the number of jobs started.
 */
#include "print/BatchPrint.h"

#include "document/CTessarynDoc.h"
#include "document/PrintJobSettings.h"
#include "platform/Translator.h"
#include "platform/UiHost.h"
#include "print/PrintJobState.h"
#include "print/journal/BatchFileList.h"

#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <memory>

namespace tessaryn {

namespace {

constexpr int kWaitStepMs = 100;

// Runs a local event loop until the timer quits it, so events keep being handled during the wait
// and the job state can change.
void waitInEventLoop(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

QString BatchPrint::jobSettings(int copies, bool autoCut, bool hflip)
{
    // Design-mode printing and all data are fixed for every batch job. For example, jobSettings(2,
    // true, false) gives {"copycount":2,"AutoCut":true,"HFlip":false,…}.
    return QStringLiteral("{\"copycount\":%1,\"AutoCut\":%2,\"HFlip\":%3,\"PrintDesignMode\":true,\"onlySelectedData\":false}")
        .arg(copies)
        .arg(autoCut ? QStringLiteral("true") : QStringLiteral("false"))
        .arg(hflip ? QStringLiteral("true") : QStringLiteral("false"));
}

QString BatchPrint::planSettings(const Plan& plan)
{
    return QStringLiteral("{\"AutoCut\":%1,\"HFlip\":%2}")
        .arg(plan.autoCut ? QStringLiteral("true") : QStringLiteral("false"))
        .arg(plan.hflip ? QStringLiteral("true") : QStringLiteral("false"));
}

bool BatchPrint::readPlanSettings(const QString& text, Plan* plan)
{
    const std::optional<PrintJobSettings> settings = PrintJobSettings::parse(text);
    if (!settings)
        return false;
    plan->hflip = settings->hflip;
    plan->autoCut = settings->autoCut;
    return true;
}

int BatchPrint::run(CTessarynDoc& document, PrintJobState& state, const QString& config, const StartJob& start,
                    const Wait& wait, const Journal& journal)
{
    // A list that cannot be read becomes empty, so the overload below refuses it with its message.
    return run(document, state, BatchFileList::read(config).value_or(QList<JournalBatchFile>()), start, wait,
               journal);
}

int BatchPrint::run(CTessarynDoc& document, PrintJobState& state, const QList<JournalBatchFile>& files,
                    const StartJob& start, const Wait& wait, const Journal& journal)
{
    if (files.isEmpty()) {
        showMessage(QStringLiteral("要打印的标签文件列表不正确"));
        return 0;
    }
    const MoreCopiesAnswer chosen = UiHost::current().ask(MoreCopiesQuestion{});
    if (!chosen.answered)
        return 0;
    Plan plan;
    plan.hflip = chosen.hflip;
    plan.autoCut = chosen.autoCut;
    for (const JournalBatchFile& file : files)
        plan.files << JournalBatchFile{file.path, std::max(1, file.copies)};
    if (journal)
        plan.journalBatch = journal(plan);
    // print() stops before the next file once this flag is cleared.
    state.batchContinue = true;
    return print(document, state, plan, 0, start, wait);
}

int BatchPrint::print(CTessarynDoc& document, PrintJobState& state, const Plan& plan, int first,
                      const StartJob& start, const Wait& wait)
{
    // Without a caller's wait, the loop spins the event loop in steps of kWaitStepMs.
    const Wait pause = wait ? wait : Wait(waitInEventLoop);
    const int count = int(plan.files.size());
    state.labelCount = count;
    int started = 0;
    for (int i = std::max(0, first); i < count; ++i) {
        // Waits for the running job to end. A cancel request during the wait returns at once with
        // the jobs started so far.
        while (state.isPrinting) {
            if (state.cancelRequested)
                return started;
            pause(kWaitStepMs);
        }
        if (state.cancelRequested || !state.batchContinue)
            break;
        const JournalBatchFile& file = plan.files[i];
        state.currentLabelIndex = i + 1;
        // A file that does not open would print the label before it again.
        if (file.path.isEmpty() || !document.OpenLabel(file.path))
            break;
        document.RefreshViews(true);
        // The job records itself as this file of the batch as it starts.
        state.journalBatch = plan.journalBatch;
        // The second argument is true only for the last file of the plan.
        const bool begun = start(jobSettings(file.copies, plan.autoCut, plan.hflip), i == count - 1);
        // Cleared again so that jobs started outside this loop carry no batch journal id.
        state.journalBatch = 0;
        if (!begun)
            break;
        ++started;
    }
    return started;
}

} // namespace tessaryn
