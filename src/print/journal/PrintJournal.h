#pragma once

#include "platform/SqliteConnection.h"
#include "print/JobPart.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace tessaryn {

class SqliteStatement;

// How a journaled job ended. A job the journal never heard end (the program
// was killed, the machine lost power) has no ending and reads as Unfinished.
enum class JobEnding { Unfinished, Finished, Cancelled, TapeOut, PrinterLost, Fault };

// One label file of a batch (a label group printed in one go) and the
// copies it prints.
struct JournalBatchFile {
    QString path;
    int copies = 1;
};

// One print job as the journal keeps it. A batch of label files is one job
// to the person who printed it: a job of its own that lists the files, with
// one job per file under it (`batch` names the batch, `batchIndex` the
// file); listings show the batch only and count the labels of its files.
struct JournalJob {
    qint64 id = 0;
    QString program;     // "window", "command line", "print queue"
    QString labelPath;   // the label file printed (empty for a label never saved)
    QString contentHash; // what the labels were made from: design, settings and records
    QString settings;    // the job's print settings as JSON
    QString port;
    int pageCount = 0;   // records (labels before copies) of the whole job
    int copyCount = 1;
    JobPart part;        // the labels this job was to print
    qint64 resumes = 0;  // the job this one resumed or reprinted, 0 for none
    QDateTime started;
    QDateTime ended;     // invalid while unfinished
    JobEnding ending = JobEnding::Unfinished;
    QString reason;      // the message the job ended with
    // Filled by jobs(): label copies confirmed and sent.
    int confirmed = 0;
    int sent = 0;
    // Filled by jobs(): the journal keeps its own copy of the label as this
    // job printed it (see labelFileFor).
    bool hasLabelCopy = false;
    // Given to beginJob: the label as the job prints it, a whole label file
    // in memory; kept once per content hash. Empty keeps none.
    QByteArray labelImage;
    // The batch this job printed a file of (0: none) and which file.
    qint64 batch = 0;
    int batchIndex = 0;
    // The files of a batch job; empty for every other job.
    QList<JournalBatchFile> files;

    bool isBatch() const { return !files.isEmpty(); }
    // The label copies the job was to print.
    qint64 labelCount() const;

    // A job prints again (resumed or reprinted) from the journal's copy of
    // its label, or else from its label file; either is checked against
    // the hash before it prints.
    // A batch prints again from its files.
    bool printsAgain() const
    {
        return isBatch() || (!contentHash.isEmpty() && (hasLabelCopy || !labelPath.isEmpty()));
    }
};

// One copy of one label of a job. Sent when its first block went to the
// printer, Confirmed when the printer answered its last block, Failed when
// the printer said it did not print it.
struct JournalLabel {
    enum class State { Sent, Confirmed, Failed };
    int page = 0; // record index within the job, from 0
    int copy = 0; // from 0
    QString values;
    State state = State::Sent;
    QString reply; // why it was not confirmed
    QDateTime sentAt;
    QDateTime confirmedAt;
};

// The print journal: every serial job and every label copy it sent, with
// what the printer confirmed. A SQLite file in the user's state folder,
// written in WAL mode so that each label's commit survives the printing
// program being killed. Old jobs are dropped when a job begins (by age and
// by the number of labels kept).
//
// One object is one connection: use it from one thread at a time. A job
// writes through its own object on its send thread while the window reads
// through another.
class PrintJournal {
public:
    // <state folder>/print-journal.db
    static QString defaultPath();
    // Days and label copies kept, from config.ini ("journalDays",
    // "journalLabels"; 0 keeps everything of that kind).
    static int keptDays();
    static int keptLabels();

    // The SQLite application id every journal carries, so that no other
    // database (a label file above all) is ever taken for one.
    static constexpr int kApplicationId = 0x54534a4c;

    // Opens (creating when missing) the journal at `path`; false with
    // errorText() when it cannot be used. Only a journal is opened: a file
    // that is not one (a label, an empty file, a folder or a device, also
    // through a symbolic link) is refused and left as it is. A new
    // journal is made whole beside the path and moved there, readable by
    // its owner only.
    bool open(const QString& path = defaultPath());
    // For reading: a journal that does not exist yet is an empty one and
    // is not created (a mistyped path leaves no file behind).
    bool openExisting(const QString& path = defaultPath());
    bool isOpen() const { return m_db.isOpen(); }
    const QString& errorText() const { return m_error; }

    // Records a job as begun; its id, or 0 when it could not be written.
    // Drops old jobs first (keep = days and labels, 0 for no bound).
    qint64 beginJob(const JournalJob& job, int keepDays = keptDays(), int keepLabels = keptLabels());
    bool labelSent(qint64 job, int page, int copy, const QString& values);
    bool labelConfirmed(qint64 job, int page, int copy);
    // Not confirmed: `failed` when the printer said it did not print it,
    // otherwise it stays Sent (it may or may not be on the tape).
    bool labelNotConfirmed(qint64 job, int page, int copy, bool failed, const QString& reply);
    // A file's job that ends also ends its batch when it ends the batch:
    // its batch's last file finished, or it stopped short.
    bool endJob(qint64 job, JobEnding ending, const QString& reason);
    // A batch that goes on again (resumed) is unfinished until it ends anew.
    bool reopenJob(qint64 job);

    // The newest jobs first.
    QList<JournalJob> jobs(int limit = 100);
    std::optional<JournalJob> job(qint64 id);
    // The newest job that did not finish; nothing when the last one did or
    // there is none.
    std::optional<JournalJob> lastUnfinished();
    // The job a resume or reprint asks for: by its id, or for 0 the last
    // job when it did not finish.
    std::optional<JournalJob> followedJob(qint64 id) { return id > 0 ? job(id) : lastUnfinished(); }
    // The labels of a job; of a batch, those of its files, each file's
    // labels numbered as the file (its `page`).
    QList<JournalLabel> labels(qint64 job);
    // The jobs that printed the files of a batch, oldest first.
    QList<JournalJob> batchJobs(qint64 batch);
    // The label file to print `job` again from: the journal's own copy,
    // written out beside the journal (readable by its owner only), or the
    // job's label file when the journal has none. Empty, with errorText(),
    // when neither is there.
    QString labelFileFor(const JournalJob& job);

    static QString endingKey(JobEnding ending);
    static JobEnding endingFromKey(const QString& key);
    static QString stateKey(JournalLabel::State state);
    // What people read for an ending and a label's state, in the program's
    // own language (Chinese); each program translates it its own way.
    static QString endingWords(JobEnding ending);
    static QString stateWords(JournalLabel::State state);
    // The program that printed ("window", "command line", "print queue")
    // in those words; any other name as it stands.
    static QString programWords(const QString& program);

private:
    bool create(const QString& path);
    bool isJournal();
    bool prune(int keepDays, int keepLabels);
    bool exec(const char* sql);
    // Journals made before batches were kept gain their columns.
    bool addBatchColumns();
    // Runs a statement that returns no rows; false with errorText().
    bool run(SqliteStatement& statement);

    SqliteConnection m_db;
    QString m_path;
    QString m_error;
};

} // namespace tessaryn
