/*
 * Checks ResumeRequest, which reads a print journal file and answers a resume or reprint with a
 * ResumeOutcome. The outcome holds a kind, a message with arguments and detail, the pages to print
 * and the label file. Each table row builds a fresh journal in a temporary folder through
 * PrintJournal and closes it. It then opens a ResumeRequest on the same path, so the outcome rests
 * only on what was written to disk. A second test covers a path that holds no journal and a job
 * whose label file is gone.
 */
#include "print/journal/ResumeRequest.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <functional>

using namespace tessaryn;

namespace {

using Kind = ResumeOutcome::Kind;

// A stopped job of `records` records, one copy each, printed from `label`.
JournalJob jobOf(int records, const QString& label)
{
    // Sets only the fields these rows need. pageCount carries the record count, and an empty label
    // path is what the row about unsaved labels passes in.
    JournalJob job;
    job.program = QStringLiteral("test");
    job.labelPath = label;
    job.contentHash = QStringLiteral("0123456789abcdef");
    job.settings = QStringLiteral("{}");
    job.pageCount = records;
    return job;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // An ASSERT here returns only from this helper, so a failed open leaves the file unwritten
    // while the caller goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

struct Journal {
    PrintJournal& journal;
    QString label; // an existing label file

    // Every job begun here uses the one label file, so a Ready outcome can be compared against
    // that path.
    qint64 begin(int records) { return journal.beginJob(jobOf(records, label), 0, 0); }
    // Marks a page sent and then confirmed; rows that need an unconfirmed page call labelSent
    // alone.
    void confirm(qint64 job, int page, const QString& values = {})
    {
        journal.labelSent(job, page, 0, values);
        journal.labelConfirmed(job, page, 0);
    }
};

} // namespace

// Every way a journaled job can stand, asked for through the one request
// the window and the command line share.
TEST(ResumeRequest, AnswersEachJournalStateOnce)
{
    enum class Call { Resume, ResumeAgain, ResumeSkip, Reprint };
    // Record 1 confirmed, record 2 sent and never confirmed: the last job.
    const auto stoppedAtRecord2 = [](Journal& j) -> qint64 {
        const qint64 id = j.begin(3);
        j.confirm(id, 0);
        j.journal.labelSent(id, 1, 0, QStringLiteral("W-002"));
        return 0;
    };
    // Its one label confirmed, then the job ended.
    const auto printedAndEnded = [](JobEnding ending) {
        return [ending](Journal& j) {
            const qint64 id = j.begin(1);
            j.confirm(id, 0);
            j.journal.endJob(id, ending, {});
            return id;
        };
    };
    struct Case {
        // Set from __LINE__ so SCOPED_TRACE names the entry that failed.
        int line;
        // Fills the journal; the job to ask for (0: the last unfinished).
        std::function<qint64(Journal&)> setUp;
        Call call;
        // Record list for a reprint, counted from 1, for example 2,4; empty for resume calls.
        const char* records;
        Kind kind;
        const char* message;
        QStringList args;
        QString detail;
        // Expected pages of the outcome's part, counted from 0; a reprint of 2,4 gives 1 and 3.
        QList<int> pages;
    };
    // Refused rows carry a message and sometimes detail. Batch rows are jobs built from files.
    // Unconfirmed is the question about a sent label, while Ready brings pages and the label file.
    // AllPrinted and LastLabelInPrinter differ only by how the job ended, and BadRecords answers a
    // record outside the job.
    const Case cases[] = {
        {__LINE__, [](Journal&) { return 0; }, Call::Resume, "", Kind::Refused, "打印日志中还没有打印任务", {}, {}, {}},
        {__LINE__,
         [](Journal& j) {
             const qint64 id = j.begin(1);
             j.confirm(id, 0);
             j.journal.endJob(id, JobEnding::Finished, {});
             return 0;
         },
         Call::Resume, "", Kind::Refused, "最近的打印任务已经完成，没有需要接着打印的任务", {}, {}, {}},
        {__LINE__,
         [](Journal& j) {
             // Only one job is begun, so id 99 names none, and the refusal puts 99 in its detail.
             j.begin(1);
             return 99;
         },
         Call::Resume, "", Kind::Refused, "打印日志中没有这个任务：", {}, QStringLiteral("99"), {}},
        // a label never saved as a file cannot be printed again
        {__LINE__,
         [](Journal& j) {
             JournalJob job = jobOf(2, QString());
             return j.journal.beginJob(job, 0, 0);
         },
         Call::Resume, "", Kind::Refused, "该任务打印的标签没有保存为文件，不能再次打印其中的标签", {}, {}, {}},
        {__LINE__,
         [](Journal& j) {
             // A batch has files instead of records: pageCount 0 and no content hash, with the
             // same file listed twice.
             JournalJob batch = jobOf(0, QString());
             batch.contentHash.clear();
             batch.files = {{j.label, 1}, {j.label, 1}};
             return j.journal.beginJob(batch, 0, 0);
         },
         Call::Resume, "", Kind::Batch, "", {}, {}, {}},
        // a batch reprints the files named
        {__LINE__,
         [](Journal& j) {
             // Reprinting record 3 of a three-file batch yields page 2, that file's index counted
             // from 0.
             JournalJob batch = jobOf(0, QString());
             batch.files = {{j.label, 1}, {j.label, 1}, {j.label, 1}};
             return j.journal.beginJob(batch, 0, 0);
         },
         Call::Reprint, "3", Kind::Batch, "", {}, {}, {2}},
        // record 2 sent, not confirmed: asked, then printed again or skipped
        {__LINE__, stoppedAtRecord2,
         Call::Resume, "", Kind::Unconfirmed, "记录 %1 的第 %2 份已发送，但打印机没有确认是否已打印：",
         {QStringLiteral("2"), QStringLiteral("1")}, QStringLiteral("W-002"), {}},
        {__LINE__, stoppedAtRecord2,
         Call::ResumeAgain, "", Kind::Ready, "", {}, {}, {1, 2}},
        {__LINE__, stoppedAtRecord2,
         Call::ResumeSkip, "", Kind::Ready, "", {}, {}, {2}},
        // everything confirmed: finished, or stopped before feeding the last label out
        {__LINE__, printedAndEnded(JobEnding::Finished),
         Call::Resume, "", Kind::AllPrinted, "任务 %1 的标签都已打印，没有需要接着打印的标签", {QStringLiteral("1")}, {},
         {}},
        {__LINE__, printedAndEnded(JobEnding::Cancelled),
         Call::Resume, "", Kind::LastLabelInPrinter, "任务 %1 的标签都已打印，没有需要接着打印的标签",
         {QStringLiteral("1")}, {}, {}},
        {__LINE__, [](Journal& j) { return j.begin(4); }, Call::Reprint, "2,4", Kind::Ready, "", {}, {}, {1, 3}},
        {__LINE__, [](Journal& j) { return j.begin(4); }, Call::Reprint, "", Kind::Ready, "", {}, {}, {}},
        {__LINE__, [](Journal& j) { return j.begin(4); }, Call::Reprint, "5", Kind::BadRecords,
         "记录号应为该任务的记录（从 1 开始），例如 3-7,9", {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "line " << c.line);
        // A fresh folder for each row keeps journals from carrying over between rows. The label
        // file is written empty, since the rows compare only its path.
        QTemporaryDir dir;
        const QString label = dir.filePath(QStringLiteral("cables.kql"));
        writeFile(label, {});
        const QString path = dir.filePath(QStringLiteral("journal.db"));
        qint64 id = 0;
        {
            PrintJournal journal;
            ASSERT_TRUE(journal.open(path));
            Journal state{journal, label};
            id = c.setUp(state);
        }
        ResumeRequest request(path);
        // A plain Resume uses Ask, so the Unconfirmed row stops at the question. PrintAgain puts
        // the sent page 1 back in front of page 2, and Skip leaves it out.
        const ResumeOutcome outcome = c.call == Call::Reprint ? request.reprint(id, QString::fromUtf8(c.records))
                                      : c.call == Call::ResumeAgain ? request.resume(id, UnconfirmedLabel::PrintAgain)
                                      : c.call == Call::ResumeSkip  ? request.resume(id, UnconfirmedLabel::Skip)
                                                                    : request.resume(id, UnconfirmedLabel::Ask);
        EXPECT_EQ(outcome.kind, c.kind);
        EXPECT_EQ(outcome.message, QString::fromUtf8(c.message));
        EXPECT_EQ(outcome.args, c.args);
        EXPECT_EQ(outcome.detail, c.detail);
        EXPECT_EQ(outcome.part.pages, c.pages);
        // Only a Ready outcome names the label file; every other kind must leave it empty.
        EXPECT_EQ(outcome.labelFile, c.kind == Kind::Ready ? label : QString());
    }
}

// The journal or the label file gone: refused with the reason, never a job.
TEST(ResumeRequest, RefusesWhatItCannotRead)
{
    QTemporaryDir dir;
    const QString notJournal = dir.filePath(QStringLiteral("notes.txt"));
    // A text file in place of the database makes the open fail, and the reason must appear in the
    // detail.
    writeFile(notJournal, "not a journal");
    ResumeRequest unreadable(notJournal);
    const ResumeOutcome refused = unreadable.resume(0, UnconfirmedLabel::Ask);
    EXPECT_EQ(refused.kind, Kind::Refused);
    EXPECT_EQ(refused.message, QStringLiteral("无法打开打印日志："));
    EXPECT_FALSE(refused.detail.isEmpty());

    const QString path = dir.filePath(QStringLiteral("journal.db"));
    qint64 id = 0;
    {
        PrintJournal journal;
        ASSERT_TRUE(journal.open(path));
        // The label path names a file that was never written, so the reprint must refuse and give
        // that name in the detail.
        id = journal.beginJob(jobOf(2, dir.filePath(QStringLiteral("moved-away.kql"))), 0, 0);
    }
    ResumeRequest request(path);
    const ResumeOutcome missing = request.reprint(id, QStringLiteral("1"));
    EXPECT_EQ(missing.kind, Kind::Refused);
    EXPECT_TRUE(missing.detail.contains(QStringLiteral("moved-away.kql"))) << missing.detail.toStdString();
    EXPECT_TRUE(missing.labelFile.isEmpty());
}
