/*
 * Keeps a SQLite record of print jobs and of each label they sent. open creates or checks the
 * file, adds missing batch columns and narrows permissions. beginJob prunes old jobs and inserts
 * the job row and a label copy in one transaction. labelSent, labelConfirmed, labelNotConfirmed
 * and endJob update rows as the send worker reports, and the listing methods read jobs back
 * through jobFrom, which drops rows outside fixed bounds. A batch is a job row that child jobs
 * point to through batch, and counts and label lists fold the children into it. The writing
 * methods do not check isOpen, so open must succeed first.
 */
#include "print/journal/PrintJournal.h"

#include "document/LabelFileName.h"
#include "document/PrintJobSettings.h"
#include "platform/Folders.h"
#include "platform/Settings.h"
#include "platform/SqliteStatement.h"
#include "platform/SqliteTransaction.h"
#include "platform/Translator.h"
#include "print/journal/BatchFileList.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

namespace tessaryn {

namespace {

// These are the fallbacks for keptDays and keptLabels when the journalDays or journalLabels
// setting is missing, negative or not a number.
constexpr int kDefaultDays = 90;
constexpr int kDefaultLabels = 100000;

// Each statement is create-if-not-exists, so running it on every open leaves existing tables
// alone. The cascading foreign keys remove a job's labels and batch children when its row is
// deleted, but only once open has switched foreign_keys on.
constexpr const char* kSchema = R"(
create table if not exists jobs(
  id integer primary key autoincrement,
  program text not null,
  label_path text not null,
  content_hash text not null,
  settings text not null,
  port text not null,
  page_count integer not null,
  copy_count integer not null,
  records text not null,
  first_copy integer not null,
  resumes integer not null,
  started text not null,
  ended text,
  ending text,
  reason text not null default '',
  batch integer references jobs(id) on delete cascade,
  batch_index integer not null default 0,
  files text not null default '');
create table if not exists labels(
  job integer not null references jobs(id) on delete cascade,
  page integer not null,
  copy integer not null,
  label_values text not null,
  state text not null,
  reply text not null default '',
  sent text not null,
  confirmed text,
  unique(job, page, copy));
create table if not exists label_copies(
  content_hash text primary key,
  label blob not null);
)";

// The columns of the two tables every journal has had.
constexpr const char* kOlderJobColumns =
    "select id, program, label_path, content_hash, settings, port, page_count, copy_count, records, first_copy, "
    "resumes, started, ended, ending, reason from jobs limit 0";
// With limit 0 these statements return no rows. They only check, by compiling, that tables without
// an application id have every column listed, both for jobs and for labels.
constexpr const char* kOlderLabelColumns =
    "select job, page, copy, label_values, state, reply, sent, confirmed from labels limit 0";

// A batch counts the labels of its files' jobs.
constexpr const char* kJobColumns =
    "id, program, label_path, content_hash, settings, port, page_count, copy_count, records, first_copy, "
    "resumes, started, ended, ending, reason, "
    "(select count(*) from labels where state = 'confirmed' and (job = jobs.id or job in "
    "(select f.id from jobs f where f.batch = jobs.id))), "
    "(select count(*) from labels where job = jobs.id or job in (select f.id from jobs f where f.batch = jobs.id)), "
    "exists(select 1 from label_copies where label_copies.content_hash = jobs.content_hash), "
    "batch, batch_index, files";

// Times are stored as UTC ISO text with milliseconds, so the text comparison in prune orders them
// as time does.
QString now()
{
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
}

QDateTime timeOf(const QString& text)
{
    return text.isEmpty() ? QDateTime() : QDateTime::fromString(text, Qt::ISODateWithMs);
}

// Reads a trimmed integer setting. Text that is not a number, or is negative, gives the fallback;
// 0 is kept and turns that bound off in prune.
int configCount(const char* key, int fallback)
{
    bool ok = false;
    const int value = ReadConfig(QString::fromLatin1(key), QString::number(fallback)).trimmed().toInt(&ok);
    return ok && value >= 0 ? value : fallback;
}

// No real job comes near these: a row beyond them was not written by a
// job (a damaged or made-up journal) and is left out, so that listing or
// resuming it cannot run for hours.
constexpr int kMaxRecords = 10000000;
// beginJob applies the byte bound. The next two bound a row's page_count times copy_count in
// jobFrom and a batch's file count in filesFrom.
constexpr qsizetype kMaxLabelCopyBytes = 64 * 1024 * 1024;
constexpr qint64 kMaxLabelCopies = 100000000;
constexpr int kMaxBatchFiles = 100000;

// The files of a batch as its row lists them; nothing when the text is not
// such a list (the row is then left out).
std::optional<QList<JournalBatchFile>> filesFrom(const QString& text)
{
    // An empty files column marks an ordinary job and gives an empty list. Only non-empty text
    // that fails to parse or to pass the checks rejects the row.
    if (text.isEmpty())
        return QList<JournalBatchFile>();
    const std::optional<QList<JournalBatchFile>> files = BatchFileList::read(text);
    if (!files || files->isEmpty() || files->size() > kMaxBatchFiles)
        return std::nullopt;
    for (const JournalBatchFile& file : *files) {
        // One bad entry rejects the whole row; for example, a file with 0 copies or an empty name
        // leaves that batch out of every listing.
        if (file.path.isEmpty() || file.copies < 1 || file.copies > PrintJobSettings::kMaxCopies)
            return std::nullopt;
    }
    return files;
}

std::optional<JournalJob> jobFrom(const SqliteStatement& row)
{
    // Columns 6, 7 and 9 are page_count, copy_count and first_copy, and they are checked before
    // anything is built. For example, page_count 3 with copy_count 2 passes the product bound, but
    // first_copy 2 fails because it must be below copy_count.
    const qint64 records = row.columnInt64(6);
    const qint64 copies = row.columnInt64(7);
    const qint64 firstCopy = row.columnInt64(9);
    if (records < 0 || records > kMaxRecords || copies < 1 || copies > PrintJobSettings::kMaxCopies
        || records * copies > kMaxLabelCopies || firstCopy < 0 || firstCopy >= copies)
        return std::nullopt;
    JournalJob job;
    job.id = row.columnInt64(0);
    job.program = row.columnText(1);
    job.labelPath = row.columnText(2);
    job.contentHash = row.columnText(3);
    job.settings = row.columnText(4);
    job.port = row.columnText(5);
    job.pageCount = int(row.columnInt64(6));
    job.copyCount = int(row.columnInt64(7));
    // Records text that does not parse against the page count falls back to a default JobPart
    // rather than rejecting the row; first_copy is then set over it.
    job.part = JobPart::fromRecordsText(row.columnText(8), job.pageCount).value_or(JobPart());
    job.part.firstCopy = int(row.columnInt64(9));
    job.resumes = row.columnInt64(10);
    job.started = timeOf(row.columnText(11));
    job.ended = timeOf(row.columnText(12));
    job.ending = PrintJournal::endingFromKey(row.columnText(13));
    job.reason = row.columnText(14);
    // Columns 15 and 16 come from the subqueries in kJobColumns. They count the confirmed label
    // rows and all label rows of this job and of every job whose batch points to it.
    job.confirmed = int(row.columnInt64(15));
    job.sent = int(row.columnInt64(16));
    job.hasLabelCopy = row.columnInt64(17) != 0;
    job.batch = row.columnInt64(18);
    job.batchIndex = int(std::clamp<qint64>(row.columnInt64(19), 0, kMaxBatchFiles));
    const std::optional<QList<JournalBatchFile>> files = filesFrom(row.columnText(20));
    if (!files)
        return std::nullopt;
    job.files = *files;
    return job;
}

// Maps each JobEnding to the key stored in jobs.ending and to its display words. The lookups below
// scan this table, and anything not in it reads as unfinished.
struct EndingKey {
    JobEnding ending;
    const char* key;
    const char* words;
};

constexpr EndingKey kEndings[] = {
    {JobEnding::Finished, "finished", "完成"},
    {JobEnding::Cancelled, "cancelled", "已取消"},
    {JobEnding::TapeOut, "tape-out", "缺纸或盒带有问题"},
    {JobEnding::PrinterLost, "printer-lost", "打印机断开"},
    {JobEnding::Fault, "fault", "打印机故障"},
};

} // namespace

// A batch counts the copies of its files; for example, files with 2 and 3 copies give 5. Any other
// job asks its part for the labels of its page and copy counts.
qint64 JournalJob::labelCount() const
{
    if (!isBatch())
        return part.labelCount(pageCount, copyCount);
    qint64 count = 0;
    for (const JournalBatchFile& file : files)
        count += file.copies;
    return count;
}

QString PrintJournal::defaultPath()
{
    return WritableStateFolder() + QStringLiteral("print-journal.db");
}

int PrintJournal::keptDays()
{
    return configCount("journalDays", kDefaultDays);
}

int PrintJournal::keptLabels()
{
    return configCount("journalLabels", kDefaultLabels);
}

QString PrintJournal::endingKey(JobEnding ending)
{
    for (const EndingKey& e : kEndings) {
        if (e.ending == ending)
            return QString::fromLatin1(e.key);
    }
    return QStringLiteral("unfinished");
}

// A NULL or unknown ending column, as a job that has not ended or has been reopened has, reads as
// Unfinished.
JobEnding PrintJournal::endingFromKey(const QString& key)
{
    for (const EndingKey& e : kEndings) {
        if (key == QLatin1String(e.key))
            return e.ending;
    }
    return JobEnding::Unfinished;
}

QString PrintJournal::endingWords(JobEnding ending)
{
    for (const EndingKey& e : kEndings) {
        if (e.ending == ending)
            return QString::fromUtf8(e.words);
    }
    return QStringLiteral("未结束");
}

// Sent has no case of its own: it breaks out to the default words, as any value outside the enum
// would.
QString PrintJournal::stateWords(JournalLabel::State state)
{
    switch (state) {
    case JournalLabel::State::Confirmed:
        return QStringLiteral("已确认");
    case JournalLabel::State::Failed:
        return QStringLiteral("未打印");
    case JournalLabel::State::Sent:
        break;
    }
    return QStringLiteral("已发送，未确认");
}

// Known program keys get display words; any other key is shown as stored.
QString PrintJournal::programWords(const QString& program)
{
    if (program == QLatin1String("window"))
        return QStringLiteral("窗口");
    if (program == QLatin1String("command line"))
        return QStringLiteral("命令行");
    if (program == QLatin1String("print queue"))
        return QStringLiteral("打印队列");
    return program;
}

// Sent and any unexpected value give "sent", the same text labelNotConfirmed writes for a label
// that did not fail.
QString PrintJournal::stateKey(JournalLabel::State state)
{
    switch (state) {
    case JournalLabel::State::Confirmed:
        return QStringLiteral("confirmed");
    case JournalLabel::State::Failed:
        return QStringLiteral("failed");
    case JournalLabel::State::Sent:
        break;
    }
    return QStringLiteral("sent");
}

// On failure the connection's error text is kept in m_error for errorText.
bool PrintJournal::exec(const char* sql)
{
    if (m_db.exec(QByteArray(sql)))
        return true;
    m_error = m_db.errorText();
    return false;
}

// Only SQLITE_DONE counts as success, so a statement that yields a row would be treated as a
// failure. Every statement run through here is an insert, update or delete.
bool PrintJournal::run(SqliteStatement& statement)
{
    statement.step();
    if (statement.lastResult() == SQLITE_DONE)
        return true;
    m_error = statement.errorText();
    return false;
}

// A missing file is not created: the result is true with the connection left closed, and the
// listing methods then return nothing.
bool PrintJournal::openExisting(const QString& path)
{
    m_error.clear();
    m_db.close();
    return !QFileInfo::exists(path) || open(path);
}

bool PrintJournal::open(const QString& path)
{
    m_error.clear();
    m_db.close();
    // A dangling symbolic link at path is not treated as missing, so no journal is created in its
    // place; it then fails the isFile check below.
    if (!QFileInfo(path).exists() && !QFileInfo(path).isSymLink() && !create(path))
        return false;
    // Checked before SQLite opens it: a pipe or a device would block or be
    // written into, and nothing but a journal may gain the journal's tables.
    const QFileInfo existing(path);
    // QFileInfo follows a symbolic link here, so a link to a regular, non-empty file passes.
    if (!existing.isFile() || existing.size() == 0) {
        m_error = Translate(QStringLiteral("不是打印日志文件：")) + path;
        return false;
    }
    if (!m_db.open(path, SqliteConnection::Mode::ReadWrite)) {
        m_error = m_db.errorText();
        return false;
    }
    if (!isJournal()) {
        m_db.close();
        m_error = Translate(QStringLiteral("不是打印日志文件：")) + path;
        return false;
    }
    // WAL: a label's commit is on disk in the log before the next label is
    // sent, and a killed program loses nothing committed. NORMAL skips the
    // sync of every commit; only a power cut may cost the last labels.
    if (!exec("pragma journal_mode = wal") || !exec("pragma synchronous = normal")
        || !exec("pragma foreign_keys = on") || !exec(kSchema) || !addBatchColumns()) {
        m_db.close();
        return false;
    }
    // m_path is made absolute so that the -wal, -shm and -labels names derived from it stay valid
    // whatever the working folder is.
    m_path = QFileInfo(path).absoluteFilePath();
    // What was printed, and the labels themselves, are the user's own: a
    // journal made when files followed the umask is closed to others now.
    if (existing.ownerId() == ::getuid()) {
        for (const QString& file : {m_path, m_path + QStringLiteral("-wal"), m_path + QStringLiteral("-shm")}) {
            if (QFileInfo::exists(file))
                QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        }
    }
    return true;
}

bool PrintJournal::create(const QString& path)
{
    const QFileInfo file(path);
    MakeFolders(file.absolutePath());
    // Made whole under another name, then linked into place: a journal
    // path never shows an empty or half-made file, and one made meanwhile
    // by another program is not replaced.
    const QString building = file.absolutePath() + QStringLiteral("/.") + file.fileName() + QStringLiteral(".")
                             + NewGuidText();
    const QByteArray buildingName = QFile::encodeName(building);
    // O_EXCL and a GUID-based name make the temporary file new to this call, and it starts with
    // owner-only mode 0600 before SQLite writes to it.
    const int fd = ::open(buildingName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    ::close(fd);
    bool made = false;
    {
        SqliteConnection db(building, SqliteConnection::Mode::ReadWrite);
        // The temporary database gets the application id, the schema and WAL mode before it is
        // visible. The inner block closes the connection before the link.
        made = db.isOpen() && db.exec(QByteArray("pragma application_id = ") + QByteArray::number(kApplicationId))
               && db.exec(QByteArray(kSchema)) && db.exec("pragma journal_mode = wal");
        if (!made)
            m_error = db.errorText();
    }
    // link fails with EEXIST when another program made the journal first. That still counts as
    // made, and open goes on to check that file.
    if (made && ::link(buildingName.constData(), QFile::encodeName(path).constData()) != 0 && errno != EEXIST) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        made = false;
    }
    ::unlink(buildingName.constData());
    QFile::remove(building + QStringLiteral("-wal"));
    QFile::remove(building + QStringLiteral("-shm"));
    return made;
}

// A journal carries its application id. Journals written before it had
// one are known by their tables: the journal's two and nothing else; they
// get the id now.
bool PrintJournal::isJournal()
{
    SqliteStatement id(m_db.handle(), "pragma application_id");
    const qint64 applicationId = id.step() ? id.columnInt64(0) : -1;
    if (applicationId == kApplicationId)
        return true;
    if (applicationId != 0)
        return false;
    SqliteStatement tables(m_db.handle(), "select name from sqlite_master where type = 'table'");
    bool jobs = false;
    bool labels = false;
    // jobs, labels, sqlite_sequence and label_copies are allowed; a table with any other name
    // refuses the file at once.
    while (tables.step()) {
        const QString name = tables.columnText(0);
        if (name == QLatin1String("jobs"))
            jobs = true;
        else if (name == QLatin1String("labels"))
            labels = true;
        else if (name != QLatin1String("sqlite_sequence") && name != QLatin1String("label_copies"))
            return false;
    }
    if (!jobs || !labels)
        return false;
    // These statements compile only if every older column exists; a table missing one leaves the
    // statement invalid.
    SqliteStatement jobColumns(m_db.handle(), kOlderJobColumns);
    SqliteStatement labelColumns(m_db.handle(), kOlderLabelColumns);
    if (!jobColumns.isValid() || !labelColumns.isValid())
        return false;
    const QByteArray mark = QByteArray("pragma application_id = ") + QByteArray::number(kApplicationId);
    return exec(mark.constData());
}

bool PrintJournal::addBatchColumns()
{
    // The batch column stands for all three. They are added together, so a journal that has batch
    // is taken to have batch_index and files.
    SqliteStatement columns(m_db.handle(), "select name from pragma_table_info('jobs') where name = 'batch'");
    if (columns.step())
        return true;
    return exec("alter table jobs add column batch integer references jobs(id) on delete cascade")
           && exec("alter table jobs add column batch_index integer not null default 0")
           && exec("alter table jobs add column files text not null default ''");
}

bool PrintJournal::prune(int keepDays, int keepLabels)
{
    // For example, keepDays 90 deletes every job started more than 90 days before now, and the
    // cascade removes its labels and batch children.
    if (keepDays > 0) {
        SqliteStatement old(m_db.handle(), "delete from jobs where started < ?");
        old.bind(1, QDateTime::currentDateTimeUtc().addDays(-keepDays).toString(Qt::ISODateWithMs));
        if (!run(old))
            return false;
    }
    // Example: with keepLabels 100 and jobs holding 60, 30 and 20 labels, newest first, the
    // running sums are 60, 90 and 110, so only the oldest job goes. A newest job with 120 labels
    // would be deleted too.
    if (keepLabels > 0) {
        // Whole jobs go, oldest first, until the labels left fit.
        SqliteStatement over(m_db.handle(),
                             "delete from jobs where id in (select id from (select id, sum(n) over "
                             "(order by id desc) as kept from (select jobs.id as id, count(labels.job) as n "
                             "from jobs left join labels on labels.job = jobs.id group by jobs.id)) "
                             "where kept > ?)");
        over.bind(1, qint64(keepLabels));
        if (!run(over))
            return false;
    }
    // Label copies whose hash no remaining job uses are dropped last, after both deletions.
    return exec("delete from label_copies where content_hash not in (select content_hash from jobs)");
}

qint64 PrintJournal::beginJob(const JournalJob& job, int keepDays, int keepLabels)
{
    if (!isOpen())
        return 0;
    // Pruning, the job row and the label copy share this transaction, and only a successful commit
    // returns a non-zero id.
    SqliteTransaction transaction(m_db.handle());
    if (!transaction.isOpen()) {
        m_error = transaction.errorText();
        return 0;
    }
    if (!prune(keepDays, keepLabels))
        return 0;
    SqliteStatement insert(m_db.handle(),
                           "insert into jobs(program, label_path, content_hash, settings, port, page_count, "
                           "copy_count, records, first_copy, resumes, started, batch, batch_index, files) "
                           "values(?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    insert.bind(1, job.program);
    insert.bind(2, job.labelPath);
    insert.bind(3, job.contentHash);
    insert.bind(4, job.settings);
    insert.bind(5, job.port);
    insert.bind(6, qint64(job.pageCount));
    insert.bind(7, qint64(job.copyCount));
    insert.bind(8, job.part.recordsText());
    insert.bind(9, qint64(job.part.firstCopy));
    insert.bind(10, job.resumes);
    insert.bind(11, job.started.isValid() ? job.started.toUTC().toString(Qt::ISODateWithMs) : now());
    // Parameter 12 is left unbound for an ordinary job, so batch is stored as NULL, which jobs()
    // relies on to list top-level jobs only.
    if (job.batch > 0)
        insert.bind(12, job.batch);
    insert.bind(13, qint64(job.batchIndex));
    insert.bind(14, BatchFileList::write(job.files));
    if (!run(insert))
        return 0;
    SqliteStatement id(m_db.handle(), "select last_insert_rowid()");
    const qint64 jobId = id.step() ? id.columnInt64(0) : 0;
    // A label beyond the bound (a huge data import) is not copied: such a
    // job prints again from its label file, as long as that is unchanged.
    if (!job.labelImage.isEmpty() && job.labelImage.size() <= kMaxLabelCopyBytes && !job.contentHash.isEmpty()) {
        SqliteStatement copy(m_db.handle(), "insert or ignore into label_copies(content_hash, label) values(?, ?)");
        copy.bind(1, job.contentHash);
        copy.bind(2, job.labelImage);
        if (!run(copy))
            return 0;
    }
    if (!transaction.commit()) {
        m_error = transaction.errorText();
        return 0;
    }
    return jobId;
}

bool PrintJournal::labelSent(qint64 job, int page, int copy, const QString& values)
{
    // Insert-or-replace on unique(job, page, copy) means a label sent again replaces its row. The
    // state goes back to sent, reply and confirmed return to their defaults, and the new rowid
    // moves the label to the end of labels().
    SqliteStatement insert(m_db.handle(),
                           "insert or replace into labels(job, page, copy, label_values, state, sent) "
                           "values(?,?,?,?,'sent',?)");
    insert.bind(1, job);
    insert.bind(2, qint64(page));
    insert.bind(3, qint64(copy));
    insert.bind(4, values);
    insert.bind(5, now());
    return run(insert);
}

// A label with no sent row matches nothing, yet the call still returns true, since run only checks
// for SQLITE_DONE.
bool PrintJournal::labelConfirmed(qint64 job, int page, int copy)
{
    SqliteStatement update(m_db.handle(),
                           "update labels set state = 'confirmed', confirmed = ? where job = ? and page = ? "
                           "and copy = ?");
    update.bind(1, now());
    update.bind(2, job);
    update.bind(3, qint64(page));
    update.bind(4, qint64(copy));
    return run(update);
}

bool PrintJournal::labelNotConfirmed(qint64 job, int page, int copy, bool failed, const QString& reply)
{
    SqliteStatement update(m_db.handle(),
                           "update labels set state = ?, reply = ? where job = ? and page = ? and copy = ?");
    // When failed is false, the state goes back to sent while reply is still stored.
    update.bind(1, failed ? QStringLiteral("failed") : QStringLiteral("sent"));
    update.bind(2, reply);
    update.bind(3, job);
    update.bind(4, qint64(page));
    update.bind(5, qint64(copy));
    return run(update);
}

bool PrintJournal::endJob(qint64 job, JobEnding ending, const QString& reason)
{
    SqliteStatement update(m_db.handle(), "update jobs set ended = ?, ending = ?, reason = ? where id = ?");
    update.bind(1, now());
    update.bind(2, endingKey(ending));
    update.bind(3, reason);
    update.bind(4, job);
    if (!run(update))
        return false;
    // This also ends the batch that this job belongs to, when the ending is not Finished or when
    // the batch row's page_count minus 1 is at most this job's batch_index. For example, with
    // page_count 3, a finished job at index 1 leaves the batch open and one at index 2 ends it.
    // For an ordinary job the subquery is NULL and no row changes.
    SqliteStatement batch(m_db.handle(),
                          "update jobs set ended = ?, ending = ?, reason = ? where id = (select batch from jobs "
                          "where id = ?) and (? or page_count - 1 <= (select batch_index from jobs where id = ?))");
    batch.bind(1, now());
    batch.bind(2, endingKey(ending));
    batch.bind(3, reason);
    batch.bind(4, job);
    batch.bind(5, qint64(ending != JobEnding::Finished));
    batch.bind(6, job);
    return run(batch);
}

bool PrintJournal::reopenJob(qint64 job)
{
    SqliteStatement update(m_db.handle(), "update jobs set ended = null, ending = null, reason = '' where id = ?");
    update.bind(1, job);
    return run(update);
}

QList<JournalJob> PrintJournal::batchJobs(qint64 batch)
{
    QList<JournalJob> result;
    if (!isOpen())
        return result;
    SqliteStatement query(
        m_db.handle(), QStringLiteral("select %1 from jobs where batch = ? order by id").arg(QLatin1String(kJobColumns)));
    query.bind(1, batch);
    while (query.step()) {
        if (std::optional<JournalJob> job = jobFrom(query))
            result << *job;
    }
    return result;
}

QList<JournalJob> PrintJournal::jobs(int limit)
{
    QList<JournalJob> result;
    if (!isOpen())
        return result;
    // Only top-level jobs are listed, newest first. Rejected rows are skipped after the limit
    // applies, so fewer than limit jobs may come back.
    SqliteStatement query(m_db.handle(),
                          QStringLiteral("select %1 from jobs where batch is null order by id desc limit ?").arg(QLatin1String(kJobColumns)));
    query.bind(1, qint64(limit));
    while (query.step()) {
        if (std::optional<JournalJob> job = jobFrom(query))
            result << *job;
    }
    return result;
}

std::optional<JournalJob> PrintJournal::job(qint64 id)
{
    if (!isOpen())
        return std::nullopt;
    SqliteStatement query(m_db.handle(),
                          QStringLiteral("select %1 from jobs where id = ?").arg(QLatin1String(kJobColumns)));
    query.bind(1, id);
    if (!query.step())
        return std::nullopt;
    return jobFrom(query);
}

std::optional<JournalJob> PrintJournal::lastUnfinished()
{
    // Only the newest top-level job is looked at; an older unfinished job behind a finished one is
    // not returned.
    const QList<JournalJob> newest = jobs(1);
    if (newest.isEmpty() || newest.first().ending == JobEnding::Finished)
        return std::nullopt;
    return newest.first();
}

QString PrintJournal::labelFileFor(const JournalJob& job)
{
    m_error.clear();
    // The hash names the file: only what a job writes (hexadecimal) is
    // taken, so no journal can name a path of its choosing.
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{16,128}$"));
    // The stored copy comes first and is written out under the journal's -labels folder. Next
    // comes the recorded label path if it is still a file; otherwise the result is empty with
    // m_error set.
    if (job.hasLabelCopy && isOpen() && hex.match(job.contentHash).hasMatch()) {
        SqliteStatement query(m_db.handle(), "select label from label_copies where content_hash = ?");
        query.bind(1, job.contentHash);
        const QByteArray image = query.step() ? query.columnBlob(0) : QByteArray();
        const QString folder = m_path + QStringLiteral("-labels");
        const QString file = folder + QLatin1Char('/') + LabelFileName::withExtension(job.contentHash);
        if (!image.isEmpty() && MakeFolders(folder)) {
            // The folder and the file are limited to the owner because they hold the printed
            // label.
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QSaveFile out(file);
            if (out.open(QIODevice::WriteOnly)) {
                out.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
                out.write(image);
                // QSaveFile writes to a temporary file and renames it on commit, so the named file
                // always holds a whole image.
                if (out.commit()) {
                    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
                    return file;
                }
            }
            m_error = out.errorString();
        }
    }
    if (!job.labelPath.isEmpty() && QFileInfo(job.labelPath).isFile())
        return job.labelPath;
    if (m_error.isEmpty())
        m_error = Translate(QStringLiteral("指定的文件不存在")) + QLatin1Char('\n') + job.labelPath;
    return {};
}

QList<JournalLabel> PrintJournal::labels(qint64 job)
{
    QList<JournalLabel> result;
    if (!isOpen())
        return result;
    // For rows of a batch's child jobs, page is replaced by that child's batch_index, which tells
    // which file a label came from. Rows come in insertion order.
    SqliteStatement query(m_db.handle(),
                          "select case when labels.job = ? then page else (select batch_index from jobs "
                          "where id = labels.job) end, copy, label_values, state, reply, sent, confirmed from labels "
                          "where job = ? or job in (select id from jobs where batch = ?) order by rowid");
    query.bind(1, job);
    query.bind(2, job);
    query.bind(3, job);
    while (query.step()) {
        JournalLabel label;
        label.page = int(query.columnInt64(0));
        label.copy = int(query.columnInt64(1));
        label.values = query.columnText(2);
        const QString state = query.columnText(3);
        label.state = state == QLatin1String("confirmed") ? JournalLabel::State::Confirmed
                      : state == QLatin1String("failed")  ? JournalLabel::State::Failed
                                                          : JournalLabel::State::Sent;
        label.reply = query.columnText(4);
        label.sentAt = timeOf(query.columnText(5));
        label.confirmedAt = timeOf(query.columnText(6));
        result << label;
    }
    return result;
}

} // namespace tessaryn
