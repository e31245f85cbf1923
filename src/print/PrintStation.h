#pragma once

#include "print/BatchPrint.h"
#include "print/journal/ResumeRequest.h"
#include "print/DocumentPrintSource.h"
#include "print/KeepAliveWorker.h"
#include "print/PrintJobState.h"
#include "print/PrinterConnection.h"
#include "print/PrinterMenuCommands.h"
#include "print/PrinterProtocol.h"
#include "print/SerialPrintJob.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace tessaryn {

class CTessarynDoc;

// The window's printing in one place: the label printer's link and its
// protocol, the job with its state, the progress window's guard, feed and
// cut, the keep-alive handshake, batches of label files and journaled jobs
// printed again. Every print command of the menus, the pages and scripts
// ends in one member here.
class PrintStation {
public:
    explicit PrintStation(CTessarynDoc& document);
    // Waits for a feed under way; a job still running is cancelled and
    // waited for.
    ~PrintStation();
    PrintStation(const PrintStation&) = delete;
    PrintStation& operator=(const PrintStation&) = delete;

    PrintJobState& state() { return m_state; }
    const PrintJobState& state() const { return m_state; }
    // The job's start, progress and end as signals.
    PrintJobEvents& events() { return m_state.events; }
    SerialPrintJob& job() { return m_job; }
    // The window's label as every job of the station reads it.
    PrintLabelSource& source() { return m_source; }
    PrinterConnection& connection() { return m_connection; }

    // Shows the progress window modally; set by the window. Jobs ask for
    // it from their own threads, and pages and menus ask too.
    std::function<void()> progressWindow;
    // Print preview; SystemPrinterOutput::attachTo sets it (that library
    // brings widgets along). Unset, preview does nothing.
    std::function<void(PrintLabelSource& source, PrintJobState& state)> preview;

    // Starts a job; an empty settings text opens the print settings page.
    bool start(const QString& settingsText, bool needPrintZZ);
    // The one rule for "busy" that every print command of the window
    // follows: false, and the user told to wait, while a job or a batch of
    // label files is under way.
    bool readyForNewJob();
    // The progress window, once at a time however many ask for it.
    void showProgress();
    // The progress page's ContinuePrint: the cassette checked, a paused
    // job resumed.
    bool continuePrint() { return m_job.continuePrint(); }
    // Cassette width in mm (or the printer's negative codes); 9999 for a
    // system printer. While a job talks to the printer, the cassette it
    // last reported.
    int paperBoxHeight(bool force);

    // Several label files in turn (a JSON array of "name"/"copy"), after
    // the batch settings page; and every label file of a folder, one copy
    // each.
    void printMore(const QString& config);
    void printFolder(const QString& folder);
    // The files of a batch, read once.
    void printFiles(const QList<JournalBatchFile>& files);

    // Refused while a job runs, as starting one is.
    void printPreview();
    // The preview picture of every label as it would print, without asking.
    void createPreviewImage();

    // Feed answers once the printer has (or has not); the window keeps
    // serving events meanwhile.
    bool feedPaper();
    bool cutPaper() { return m_menuCommands.cutCommand(); }
    // Lets the serial port go between jobs, for another program; the next
    // job opens it again. Refused (with the busy message) while a job runs.
    bool releasePort();
    // The window closes: the serial link is let go.
    void closeLink() { m_connection.close(); }

    // Prints a journaled job on from its first label the printer did not
    // confirm (id 0: the last job, when it did not finish), asking about a
    // label sent but not confirmed; or prints records of it again ("3-7,9",
    // empty for all). Either only from its label file as the job printed it.
    bool resumeJob(qint64 id);
    bool reprintJob(qint64 id, const QString& records);
    // The print journal page's answer: {"action":"resume","job":N} or
    // {"action":"reprint","job":N,"records":"3-7"}; anything else does
    // nothing (the page was closed).
    void printFromJournal(const QString& answer);

    bool isPrinting() const { return m_state.isPrinting; }
    // A job or a batch of label files is under way.
    bool isBusy() const
    {
        return m_state.isPrinting || m_job.isStarting() || m_job.workersRunning() > 0 || m_batchRunning;
    }

private:
    bool printJournaledJob(qint64 id, const std::optional<QString>& reprintRecords);
    static std::optional<ResumeOutcome> settleUnconfirmed(const ResumeOutcome& outcome,
                                                          const std::function<ResumeOutcome(UnconfirmedLabel)>& askAgain);
    bool printJournaledBatch(ResumeRequest& request, const ResumeOutcome& batch, bool reprint);
    // Prints a batch's files from `first` on, the job before them (if any)
    // already started; false when none started.
    bool printBatch(const BatchPrint::Plan& plan, int first, bool oneStarted);
    void feedOutStoppedBatch(bool anyStarted, bool stoppedEarly);
    // Records a batch in the journal; its id, 0 when it is not recorded.
    qint64 journalBatch(const BatchPrint::Plan& plan, qint64 resumes);

    CTessarynDoc& m_document;
    PrintJobState m_state;
    DocumentPrintSource m_source;
    PrinterConnection m_connection;
    PrinterProtocol m_protocol;
    SerialPrintJob m_job;
    PrinterMenuCommands m_menuCommands;
    KeepAliveWorker m_keepAlive;
    // Context of what the job's threads queue for the window's thread.
    QObject m_context;
    bool m_progressShowing = false;
    bool m_batchRunning = false;
};

} // namespace tessaryn
