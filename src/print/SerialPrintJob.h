#pragma once

#include "print/JobPart.h"
#include "print/PrintCache.h"
#include "print/SendWorker.h"

#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace tessaryn {

class JobRecorder;
class LabelQueue;
class PrintJobState;
class PrintLabelSource;
class PrinterConnection;
class PrinterProtocol;

// Starts print jobs and owns their workers. A serial job runs a render
// worker and a send worker joined by a two-label queue; other printer types
// go to the system printer.
class SerialPrintJob {
public:
    SerialPrintJob(PrintLabelSource& source, PrintJobState& state, PrinterConnection& connection,
                   PrinterProtocol& protocol);
    // Cancels a running job and waits for its workers.
    ~SerialPrintJob();
    SerialPrintJob(const SerialPrintJob&) = delete;
    SerialPrintJob& operator=(const SerialPrintJob&) = delete;

    // True when the job was started (or, for a system printer, printed). An
    // empty settings text opens the print settings page.
    bool start(const QString& settingsText, bool needPrintZZ);

    // A job that prints part of an earlier journaled one (resumed or
    // reprinted): it starts only when the label is still what that job
    // printed (`contentHash`).
    struct FollowUp {
        qint64 jobId = 0;
        QString contentHash = {};
        JobPart part = {};
        // The label to print from when it is not this job's own source (the
        // window resumes a job of another label file); null for the own.
        std::shared_ptr<PrintLabelSource> label = {};
        // The label file the first job printed, journaled again for this
        // one (the label itself may come from the journal's own copy).
        QString labelPath = {};
    };
    bool start(const QString& settingsText, bool needPrintZZ, const std::optional<FollowUp>& followUp);

    // Every job started from now on is written into the print journal at
    // `path` under `program`'s name ("window", "command line"); an empty
    // path journals nothing.
    void setJournal(const QString& path, const QString& program);
    const QString& journalPath() const { return m_journalPath; }
    const QString& journalProgram() const { return m_journalProgram; }
    // The journal's id of the last job started, 0 when it was not journaled.
    qint64 lastJournalJob() const { return m_lastJournalJob; }

    // ContinuePrint of the progress page: checks the cassette and resumes a
    // paused job when it is fine.
    bool continuePrint();
    void cancel();

    // Workers of the current or last job still alive.
    int workersRunning() const { return m_running; }
    // A start is under way (its messages or the settings page may be
    // showing); a second start meanwhile is refused as busy.
    bool isStarting() const { return m_starting; }
    // Waits for the workers of the last job; false on time-out.
    bool waitForEnd(int timeoutMs);

    SendWorker::Result lastResult() const { return m_lastResult; }
    int lastLabelsSent() const { return m_lastLabelsSent; }

    void setPrintCache(const PrintCache& cache) { m_cache = cache; }
    void setWriteCache(bool write) { m_writeCache = write; }

    std::function<void()> showProgress;
    // Set where a person can choose the printer's port (the window): a
    // printer that cannot be reached then offers to open its settings.
    std::function<void()> offerPrinterSettings;
    // Prints a label meant for a system printer. Set by the programs that
    // link the system printer library (it brings widgets along); without it
    // such labels are refused.
    std::function<bool(const QString& settingsText, const PrintCache& cache)> systemPrint;

private:
    bool startOnce(const QString& settingsText, bool needPrintZZ, const std::optional<FollowUp>& followUp);
    void joinWorkers();

    PrintLabelSource& m_source;
    PrintJobState& m_state;
    PrinterConnection& m_connection;
    PrinterProtocol& m_protocol;
    PrintCache m_cache;
    bool m_writeCache = true;
    QString m_journalPath;
    QString m_journalProgram;
    std::atomic<qint64> m_lastJournalJob{0};
    // Set for the whole of start(). A flag, not a lock: start shows messages
    // and pages, whose event loops may run a second start on this thread.
    std::atomic<bool> m_starting{false};
    // Guards joining and replacing the worker threads; never held while
    // anything is shown.
    std::mutex m_workersMutex;
    std::thread m_render;
    std::thread m_send;
    std::atomic<int> m_running{0};
    std::atomic<SendWorker::Result> m_lastResult{SendWorker::Result::Done};
    std::atomic<int> m_lastLabelsSent{0};
};

} // namespace tessaryn
