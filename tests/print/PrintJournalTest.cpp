#include "print/JobPart.h"
#include "print/PrintCache.h"
#include "print/journal/PrintJournal.h"
#include "print/journal/ResumePlan.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <sqlite3.h>
#include <sys/stat.h>

using namespace tessaryn;

namespace {

JournalJob jobOf(int records, int copies, JobPart part = {})
{
    JournalJob job;
    job.program = QStringLiteral("test");
    job.labelPath = QStringLiteral("/labels/cables.kql");
    job.contentHash = QStringLiteral("abc");
    job.settings = QStringLiteral("{\"copycount\":%1}").arg(copies);
    job.pageCount = records;
    job.copyCount = copies;
    job.part = part;
    return job;
}

JournalLabel labelOf(int page, int copy, JournalLabel::State state)
{
    JournalLabel label;
    label.page = page;
    label.copy = copy;
    label.state = state;
    return label;
}

constexpr auto kConfirmed = JournalLabel::State::Confirmed;
constexpr auto kSent = JournalLabel::State::Sent;
constexpr auto kFailed = JournalLabel::State::Failed;

} // namespace

TEST(JobPart, RecordListsReadAndWrite)
{
    struct Case {
        int line;
        const char* text;
        int pageCount;
        bool valid;
        QList<int> pages;
        const char* written;
    };
    const Case cases[] = {
        {__LINE__, "3-5,9", 10, true, {2, 3, 4, 8}, "3-5,9"},
        {__LINE__, " 1 , 2 ", 2, true, {0, 1}, "1-2"},
        {__LINE__, "7,2", 10, true, {6, 1}, "7,2"},
        {__LINE__, "0", 10, false, {}, ""},
        {__LINE__, "5-3", 10, false, {}, ""},
        {__LINE__, "11", 10, false, {}, ""},
        {__LINE__, "1-2-3", 10, false, {}, ""},
        {__LINE__, "a", 10, false, {}, ""},
        {__LINE__, "", 10, false, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "line " << c.line);
        const std::optional<JobPart> part = JobPart::fromRecordsText(QString::fromLatin1(c.text), c.pageCount);
        ASSERT_EQ(part.has_value(), c.valid);
        if (!part)
            continue;
        EXPECT_EQ(part->pages, c.pages);
        EXPECT_EQ(part->recordsText(), QString::fromLatin1(c.written));
    }
}

TEST(ResumePlan, StartsAtTheFirstLabelThePrinterDidNotConfirm)
{
    struct Case {
        int line;
        int records;
        int copies;
        JobPart part; // of the stopped job
        QList<JournalLabel> labels;
        bool include;
        QList<int> pages; // of the plan
        int firstCopy;
        qint64 labelCount;
        int uncertainPage; // -1 for none
    };
    const Case cases[] = {
        // nothing confirmed: the whole job
        {__LINE__, 3, 1, {}, {}, false, {0, 1, 2}, 0, 3, -1},
        // stopped before record 3 was sent
        {__LINE__, 4, 1, {}, {labelOf(0, 0, kConfirmed), labelOf(1, 0, kConfirmed)}, false, {2, 3}, 0, 2, -1},
        // record 3 sent, never confirmed: left out or printed again
        {__LINE__, 4, 1, {}, {labelOf(0, 0, kConfirmed), labelOf(1, 0, kConfirmed), labelOf(2, 0, kSent)}, false,
         {3}, 0, 1, 2},
        {__LINE__, 4, 1, {}, {labelOf(0, 0, kConfirmed), labelOf(1, 0, kConfirmed), labelOf(2, 0, kSent)}, true,
         {2, 3}, 0, 2, 2},
        // the printer said it did not print it: always again
        {__LINE__, 2, 1, {}, {labelOf(0, 0, kFailed)}, false, {0, 1}, 0, 2, -1},
        // copies: stopped in the middle of record 1's copies
        {__LINE__, 2, 3, {}, {labelOf(0, 0, kConfirmed), labelOf(0, 1, kSent)}, false, {0, 1}, 2, 4, 0},
        // the last copy of a record unconfirmed and left out: the next record from its first copy
        {__LINE__, 2, 2, {}, {labelOf(0, 0, kConfirmed), labelOf(0, 1, kSent)}, false, {1}, 0, 2, 0},
        // a resumed job resumed again keeps to its own part
        {__LINE__, 6, 1, JobPart{{3, 4, 5}, 0}, {labelOf(3, 0, kConfirmed)}, false, {4, 5}, 0, 2, -1},
        {__LINE__, 3, 2, JobPart{{1, 2}, 1}, {labelOf(1, 1, kConfirmed)}, false, {2}, 0, 2, -1},
        // a reprint listing one record twice prints it twice
        {__LINE__, 3, 1, JobPart{{1, 1}, 0}, {}, false, {1, 1}, 0, 2, -1},
        // all confirmed: nothing left
        {__LINE__, 1, 2, {}, {labelOf(0, 0, kConfirmed), labelOf(0, 1, kConfirmed)}, false, {}, 0, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "line " << c.line);
        const ResumePlan plan = ResumePlan::make(jobOf(c.records, c.copies, c.part), c.labels, c.include);
        EXPECT_EQ(plan.part.pages, c.pages);
        EXPECT_EQ(plan.part.firstCopy, c.firstCopy);
        EXPECT_EQ(plan.labelCount, c.labelCount);
        EXPECT_EQ(plan.uncertain ? plan.uncertain->page : -1, c.uncertainPage);
        if (plan.labelCount > 0) {
            EXPECT_EQ(plan.part.labelCount(c.records, c.copies), c.labelCount);
        }
    }
}

TEST(PrintJournal, KeepsJobsAndTheirLabelsAcrossConnections)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("state/print-journal.db"));
    qint64 id = 0;
    {
        PrintJournal writer;
        ASSERT_TRUE(writer.open(path)) << writer.errorText().toStdString();
        id = writer.beginJob(jobOf(5, 2, JobPart{{2, 3, 4}, 1}), 0, 0);
        ASSERT_GT(id, 0);
        EXPECT_TRUE(writer.labelSent(id, 2, 1, QStringLiteral("W-003 | rack 1")));
        EXPECT_TRUE(writer.labelConfirmed(id, 2, 1));
        EXPECT_TRUE(writer.labelSent(id, 3, 0, QStringLiteral("W-004")));
        EXPECT_TRUE(writer.labelNotConfirmed(id, 3, 0, false, QStringLiteral("标签打印机可能已断开！")));
        EXPECT_TRUE(writer.endJob(id, JobEnding::PrinterLost, QStringLiteral("标签打印机可能已断开！")));
    }
    PrintJournal reader;
    ASSERT_TRUE(reader.open(path));
    const std::optional<JournalJob> job = reader.job(id);
    ASSERT_TRUE(job);
    EXPECT_EQ(job->labelPath, QStringLiteral("/labels/cables.kql"));
    EXPECT_EQ(job->part.pages, (QList<int>{2, 3, 4}));
    EXPECT_EQ(job->part.firstCopy, 1);
    EXPECT_EQ(job->ending, JobEnding::PrinterLost);
    EXPECT_TRUE(job->ended.isValid());
    EXPECT_EQ(job->confirmed, 1);
    EXPECT_EQ(job->sent, 2);
    EXPECT_EQ(reader.lastUnfinished().value_or(JournalJob()).id, id);

    const QList<JournalLabel> labels = reader.labels(id);
    ASSERT_EQ(labels.size(), 2);
    EXPECT_EQ(labels[0].values, QStringLiteral("W-003 | rack 1"));
    EXPECT_EQ(labels[0].state, kConfirmed);
    EXPECT_TRUE(labels[0].confirmedAt.isValid());
    EXPECT_EQ(labels[1].state, kSent);
    EXPECT_FALSE(labels[1].reply.isEmpty());

    // A job that finished leaves nothing to resume.
    const qint64 next = reader.beginJob(jobOf(1, 1), 0, 0);
    reader.endJob(next, JobEnding::Finished, QString());
    EXPECT_FALSE(reader.lastUnfinished());
}

TEST(PrintJournal, DropsWholeOldJobsWhenTooManyLabelsAreKept)
{
    QTemporaryDir dir;
    PrintJournal journal;
    ASSERT_TRUE(journal.open(dir.filePath(QStringLiteral("j.db"))));
    QList<qint64> ids;
    for (int job = 0; job < 3; ++job) {
        ids << journal.beginJob(jobOf(4, 1), 0, 0);
        for (int page = 0; page < 4; ++page)
            journal.labelSent(ids.last(), page, 0, QString());
    }
    // Room for 9 labels: the oldest job (4 labels) goes, the two newest stay.
    const qint64 newest = journal.beginJob(jobOf(1, 1), 0, 9);
    EXPECT_FALSE(journal.job(ids[0]));
    EXPECT_TRUE(journal.labels(ids[0]).isEmpty());
    EXPECT_TRUE(journal.job(ids[1]));
    EXPECT_TRUE(journal.job(ids[2]));
    EXPECT_TRUE(journal.job(newest));

    // By age: a day's bound keeps today's jobs.
    journal.beginJob(jobOf(1, 1), 1, 0);
    EXPECT_EQ(journal.jobs().size(), 4);
}

TEST(PrintJournal, RowsNoJobCouldHaveWrittenAreLeftOut)
{
    // A journal may be handed over from anywhere (--journal FILE): a job of
    // two billion records, or a list of records longer than any job, must
    // not keep a reader busy for hours.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("j.db"));
    PrintJournal journal;
    ASSERT_TRUE(journal.open(path));
    const qint64 fine = journal.beginJob(jobOf(3, 1), 0, 0);
    const qint64 huge = journal.beginJob(jobOf(3, 1), 0, 0);
    const qint64 longList = journal.beginJob(jobOf(3, 1), 0, 0);
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
        const QByteArray sql = "update jobs set page_count = 2000000000 where id = " + QByteArray::number(huge)
                               + "; update jobs set page_count = 10000000, records = '"
                               + QByteArray("1-10000000,").repeated(3) + "' where id = "
                               + QByteArray::number(longList);
        EXPECT_EQ(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    const QList<JournalJob> jobs = journal.jobs();
    ASSERT_EQ(jobs.size(), 2);
    EXPECT_FALSE(journal.job(huge));
    EXPECT_TRUE(journal.job(fine));
    // The over-long list reads as no part (the whole job), not as 30 million records.
    EXPECT_TRUE(journal.job(longList)->part.pages.isEmpty());
}

TEST(PrintJournal, AFileThatIsNoJournalIsReportedNotUsed)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("j.db"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'x'));
    file.close();
    PrintJournal journal;
    EXPECT_FALSE(journal.open(path));
    EXPECT_FALSE(journal.errorText().isEmpty());
    EXPECT_EQ(journal.beginJob(jobOf(1, 1), 0, 0), 0);
    EXPECT_TRUE(journal.jobs().isEmpty());
}

namespace {

// A SQLite file made with the given statements.
void makeDatabase(const QString& path, const char* sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Only a journal is opened as one, or a new one made: a label given as the
// journal once gained the journal's tables and was switched to WAL.
TEST(PrintJournal, OnlyAJournalIsOpenedAsOne)
{
    QTemporaryDir dir;
    const QString label = dir.filePath(QStringLiteral("label.kql"));
    makeDatabase(label, "create table label_define(define text); insert into label_define values('{}');");
    const QString empty = dir.filePath(QStringLiteral("empty.db"));
    QFile(empty).open(QIODevice::WriteOnly);
    const QString linkToLabel = dir.filePath(QStringLiteral("link.db"));
    ASSERT_TRUE(QFile::link(label, linkToLabel));
    const QString linkToEmpty = dir.filePath(QStringLiteral("link-empty.db"));
    ASSERT_TRUE(QFile::link(empty, linkToEmpty));
    const QString dangling = dir.filePath(QStringLiteral("dangling.db"));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("elsewhere.db")), dangling));
    const QString fifo = dir.filePath(QStringLiteral("pipe.db"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString tablesOnly = dir.filePath(QStringLiteral("other.db"));
    makeDatabase(tablesOnly, "create table jobs(id integer); create table labels(job integer); create table notes(x);");
    const QByteArray labelBefore = contentsOf(label);

    for (const QString& path : {label, empty, linkToLabel, linkToEmpty, dangling, fifo, tablesOnly, dir.path()}) {
        SCOPED_TRACE(path.toStdString());
        PrintJournal journal;
        EXPECT_FALSE(journal.open(path));
        EXPECT_TRUE(journal.errorText().contains(path)) << journal.errorText().toStdString();
        EXPECT_EQ(journal.beginJob(jobOf(1, 1), 0, 0), 0);
    }
    EXPECT_EQ(contentsOf(label), labelBefore);
    EXPECT_FALSE(QFileInfo::exists(label + QStringLiteral("-wal")));
    EXPECT_EQ(QFileInfo(empty).size(), 0);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("elsewhere.db"))));
    // Nothing is left beside them while a new one is being made.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 7);
}

// A new journal carries its application id and is its owner's alone; one
// written before journals had the id still opens, and gets it.
TEST(PrintJournal, NewAndOlderJournalsOpen)
{
    QTemporaryDir dir;
    const QString fresh = dir.filePath(QStringLiteral("folder/journal.db"));
    {
        PrintJournal journal;
        ASSERT_TRUE(journal.open(fresh)) << journal.errorText().toStdString();
        EXPECT_GT(journal.beginJob(jobOf(1, 1), 0, 0), 0);
    }
    EXPECT_EQ(QFileInfo(fresh).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("folder"))).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".journal")).size(), 0);

    const auto applicationId = [](const QString& path) {
        sqlite3* db = nullptr;
        sqlite3_open(QFile::encodeName(path).constData(), &db);
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "pragma application_id", -1, &statement, nullptr);
        const int id = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : -1;
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return id;
    };
    EXPECT_EQ(applicationId(fresh), PrintJournal::kApplicationId);

    // An older journal: the same tables, no application id.
    const QString older = dir.filePath(QStringLiteral("older.db"));
    {
        PrintJournal journal;
        ASSERT_TRUE(journal.open(older));
        ASSERT_GT(journal.beginJob(jobOf(2, 1), 0, 0), 0);
    }
    makeDatabase(older, "pragma application_id = 0;");
    ASSERT_EQ(applicationId(older), 0);
    ASSERT_TRUE(QFile::setPermissions(older, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    PrintJournal journal;
    ASSERT_TRUE(journal.open(older)) << journal.errorText().toStdString();
    EXPECT_EQ(journal.jobs().size(), 1);
    EXPECT_EQ(applicationId(older), PrintJournal::kApplicationId);
    EXPECT_EQ(QFileInfo(older).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
}

// A label group printed in one go is one job to the person who printed it:
// the journal lists the batch, counts the labels of its files' jobs, and
// ends it when its last file finished or a file's job stopped short.
TEST(PrintJournal, ABatchOfLabelFilesIsOneJob)
{
    QTemporaryDir dir;
    PrintJournal journal;
    ASSERT_TRUE(journal.open(dir.filePath(QStringLiteral("journal.db"))));
    JournalJob batch;
    batch.program = QStringLiteral("window");
    batch.labelPath = QStringLiteral("/labels/group");
    batch.settings = QStringLiteral("{\"AutoCut\":true,\"HFlip\":false}");
    batch.pageCount = 3;
    batch.files = {{QStringLiteral("/labels/group/a.kql"), 2},
                   {QStringLiteral("/labels/group/b.kql"), 1},
                   {QStringLiteral("/labels/group/c.kql"), 1}};
    const qint64 id = journal.beginJob(batch, 0, 0);
    ASSERT_GT(id, 0);

    const auto fileJob = [&](int index, int copies) {
        JournalJob job = jobOf(1, copies);
        job.labelPath = batch.files[index].path;
        job.batch = id;
        job.batchIndex = index;
        return journal.beginJob(job, 0, 0);
    };
    const qint64 first = fileJob(0, 2);
    ASSERT_TRUE(journal.labelSent(first, 0, 0, QStringLiteral("A")) && journal.labelConfirmed(first, 0, 0));
    ASSERT_TRUE(journal.labelSent(first, 0, 1, QStringLiteral("A")) && journal.labelConfirmed(first, 0, 1));
    ASSERT_TRUE(journal.endJob(first, JobEnding::Finished, QString()));
    const qint64 second = fileJob(1, 1);
    ASSERT_TRUE(journal.labelSent(second, 0, 0, QStringLiteral("B")));

    // Listed alone, with the labels of its files; a finished file that is
    // not the last leaves it unfinished.
    QList<JournalJob> jobs = journal.jobs();
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(jobs[0].id, id);
    EXPECT_TRUE(jobs[0].isBatch());
    EXPECT_EQ(jobs[0].files.size(), 3);
    EXPECT_EQ(jobs[0].files[0].copies, 2);
    EXPECT_EQ(jobs[0].labelCount(), 4);
    EXPECT_EQ(jobs[0].confirmed, 2);
    EXPECT_EQ(jobs[0].sent, 3);
    EXPECT_EQ(jobs[0].ending, JobEnding::Unfinished);
    EXPECT_TRUE(jobs[0].printsAgain());
    EXPECT_EQ(journal.lastUnfinished().value_or(JournalJob()).id, id);
    const QList<JournalLabel> labels = journal.labels(id);
    ASSERT_EQ(labels.size(), 3);
    EXPECT_EQ(labels[2].page, 1); // the second file's label
    EXPECT_EQ(labels[2].values, QStringLiteral("B"));
    ASSERT_EQ(journal.batchJobs(id).size(), 2);
    EXPECT_EQ(journal.batchJobs(id)[1].batchIndex, 1);

    // A file's job that stops ends the batch with its reason...
    ASSERT_TRUE(journal.endJob(second, JobEnding::TapeOut, QStringLiteral("no tape")));
    EXPECT_EQ(journal.job(id)->ending, JobEnding::TapeOut);
    EXPECT_EQ(journal.job(id)->reason, QStringLiteral("no tape"));
    // ...which goes on when resumed and finishes with its last file.
    ASSERT_TRUE(journal.reopenJob(id));
    EXPECT_EQ(journal.job(id)->ending, JobEnding::Unfinished);
    const qint64 third = fileJob(2, 1);
    ASSERT_TRUE(journal.endJob(third, JobEnding::Finished, QString()));
    EXPECT_EQ(journal.job(id)->ending, JobEnding::Finished);
    EXPECT_FALSE(journal.lastUnfinished());
}

// A journal written before batches were kept gains their columns and keeps
// its jobs.
TEST(PrintJournal, JournalsWithoutBatchesGainThem)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("older.db"));
    makeDatabase(path,
                 "pragma application_id = 1414744652;"
                 "create table jobs(id integer primary key autoincrement, program text not null, label_path text "
                 "not null, content_hash text not null, settings text not null, port text not null, page_count "
                 "integer not null, copy_count integer not null, records text not null, first_copy integer not "
                 "null, resumes integer not null, started text not null, ended text, ending text, reason text not "
                 "null default '');"
                 "create table labels(job integer not null references jobs(id) on delete cascade, page integer not "
                 "null, copy integer not null, label_values text not null, state text not null, reply text not null "
                 "default '', sent text not null, confirmed text, unique(job, page, copy));"
                 "insert into jobs(program, label_path, content_hash, settings, port, page_count, copy_count, "
                 "records, first_copy, resumes, started) values('window', '/l.kql', 'abc', '{}', '', 2, 1, '', 0, "
                 "0, '2026-01-01T00:00:00.000Z');");
    PrintJournal journal;
    ASSERT_TRUE(journal.open(path)) << journal.errorText().toStdString();
    ASSERT_EQ(journal.jobs().size(), 1);
    EXPECT_FALSE(journal.jobs()[0].isBatch());
    JournalJob batch;
    batch.program = QStringLiteral("window");
    batch.settings = QStringLiteral("{}");
    batch.pageCount = 1;
    batch.files = {{QStringLiteral("/l.kql"), 1}};
    EXPECT_GT(journal.beginJob(batch, 0, 0), 0) << journal.errorText().toStdString();
    EXPECT_EQ(journal.jobs().size(), 2);
}

// What was printed is the user's own whatever the umask: the journal (with
// its log files) and the pictures of the print cache, also where an earlier
// version left them open to others.
TEST(PrintJournal, JournalAndPrintCacheAreTheUsersOwn)
{
    const auto modeOf = [](const QString& path) {
        struct stat info {};
        return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
    };
    const mode_t saved = ::umask(022);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("print-journal.db"));
    {
        PrintJournal journal;
        ASSERT_TRUE(journal.open(path)) << journal.errorText().toStdString();
        ASSERT_GT(journal.beginJob(jobOf(1, 1), 0, 0), 0);
        for (const QString& file : {path, path + QStringLiteral("-wal"), path + QStringLiteral("-shm")})
            EXPECT_EQ(modeOf(file), 0600) << file.toStdString();
    }
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
    {
        PrintJournal journal;
        ASSERT_TRUE(journal.open(path)) << journal.errorText().toStdString();
        EXPECT_EQ(modeOf(path), 0600);
    }

    const PrintCache cache(dir.filePath(QStringLiteral("printCache")));
    QImage label(40, 16, QImage::Format_RGB32);
    label.fill(Qt::white);
    ASSERT_TRUE(cache.save(0, label));
    EXPECT_EQ(modeOf(cache.pathFor(0)), 0600);
    QFile earlier(cache.pathFor(1));
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.close();
    ASSERT_TRUE(QFile::setPermissions(cache.pathFor(1), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
    ASSERT_TRUE(cache.saveAsPrinted(1, label));
    EXPECT_EQ(modeOf(cache.pathFor(1)), 0600);
    EXPECT_EQ(QImage(cache.pathFor(1)).size(), label.size());
    ::umask(saved);
}
