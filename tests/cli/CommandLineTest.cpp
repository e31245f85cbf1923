// tessaryn-cli and the printer simulator run as a user runs them: separate
// processes, their output and exit status.

#include "document/CTessarynDoc.h"
#include "document/DataTable.h"
#include "objects/CDrawRect.h"
#include "objects/KindCode.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <map>
#include <sqlite3.h>

namespace {

// The shipped sample label; tests below rely on its 4 records.
const QString kSample = QStringLiteral(TESSARYN_SAMPLES "/cable-marking.kql");

struct CliRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// LC_ALL and LANG are both set, so the CLI takes its message language from this locale; "C" gives
// English, as the tests show.
QProcessEnvironment environment(const QString& locale)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), locale);
    env.insert(QStringLiteral("LANG"), locale);
    return env;
}

// Waits up to 60 seconds; the exit status and both streams are read once the process has ended.
CliRun cli(const QStringList& args, const QString& locale = QStringLiteral("C"))
{
    QProcess process;
    process.setProcessEnvironment(environment(locale));
    process.start(QStringLiteral(TESSARYN_CLI), args);
    process.waitForFinished(60000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

} // namespace

TEST(CommandLine, HelpGoesToStdoutWithFullUsage)
{
    struct Row {
        int line;
        QStringList args;
        QStringList mentions;
    };
    // Each row lists words its help text must contain; help goes to stdout with status 0 and
    // nothing on stderr.
    const Row rows[] = {
        {__LINE__, {"--help"}, {"info", "values", "render", "barcode", "raster", "print", "group", "exit status",
                                 "copycount", "onlySelectedData", "PDF417", "count from 0", "percentage"}},
        {__LINE__, {"help", "print"}, {"copycount", "AutoCut", "HFlip", "PrintDesignMode", "onlySelectedData", "--port"}},
        {__LINE__, {"info", "--help"}, {"--summary"}},
        {__LINE__, {"values", "-h"}, {"--record N", "counting from 0", "--text"}},
        {__LINE__, {"render", "--help"}, {"--zoom PERCENT", "percentage", ".jpg"}},
        {__LINE__, {"barcode", "--help"}, {"CODE128", "CODE39", "EAN13", "EAN8", "PDF417", "QR"}},
        {__LINE__, {"group", "--help"}, {"--force", "copycount"}},
    };
    for (const Row& row : rows) {
        const CliRun run = cli(row.args);
        EXPECT_EQ(run.exitCode, 0) << row.line;
        EXPECT_TRUE(run.err.isEmpty()) << row.line << run.err.toStdString();
        for (const QString& word : row.mentions)
            EXPECT_TRUE(run.out.contains(word)) << row.line << " lacks " << word.toStdString();
    }
}

// The manual's command list and the manual page name every command the
// program has.
TEST(CommandLine, TheManualAndTheManualPageNameEveryCommand)
{
    const CliRun help = cli({"--help"});
    ASSERT_EQ(help.exitCode, 0);
    // The command list is the text after "commands:\n" up to the first blank line, one command per
    // line indented two spaces.
    const QString commands = help.out.section(QStringLiteral("commands:\n"), 1).section(QStringLiteral("\n\n"), 0, 0);
    QStringList names;
    static const QRegularExpression line(QStringLiteral("^  ([a-z]+) "), QRegularExpression::MultilineOption);
    for (auto it = line.globalMatch(commands); it.hasNext();)
        names << it.next().captured(1);
    // At least 9 names, so a pattern that matched nothing cannot let the loop below pass with no
    // checks.
    ASSERT_GE(names.size(), 9) << commands.toStdString();

    const auto read = [](const char* path) {
        QFile file(QStringLiteral(TESSARYN_SOURCE_DIR "/") + QLatin1String(path));
        // A file that cannot be opened reads as empty, which the asserts below catch.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    const QString manual = read("doc/manual.html");
    const QString page = read("dist/man/tessaryn-cli.1");
    ASSERT_FALSE(manual.isEmpty());
    ASSERT_FALSE(page.isEmpty());
    for (const QString& name : names) {
        // The manual must show each name as "tessaryn-cli NAME " and the manual page as a .BI line
        // beginning with the name.
        EXPECT_TRUE(manual.contains(QStringLiteral("tessaryn-cli ") + name + QLatin1Char(' ')))
            << "the manual lacks " << name.toStdString();
        EXPECT_TRUE(page.contains(QStringLiteral(".BI \"") + name + QLatin1Char(' ')))
            << "the manual page lacks " << name.toStdString();
    }
}

// Every shipped template, in each of the four roots (both printers, both
// languages), carries its preview, is made for its root's printer and
// passes the check with nothing found; each language has the same set.
TEST(CommandLine, EveryShippedTemplatePassesTheCheck)
{
    std::map<QString, int> counts;
    for (const char* rootName : {"template", "template_en", "template_pl8350", "template_pl8350_en"}) {
        const QString root = QStringLiteral(TESSARYN_TEMPLATES "/") + QLatin1String(rootName);
        // Roots with pl8350 in their name are for the PL8350 printer, the others for the RM6420,
        // as info --summary must say.
        const bool tube = QLatin1String(rootName).contains(QLatin1String("pl8350"));
        QStringList files;
        for (const QString& category : QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            // This category is skipped; only the .kql files of the other category folders are
            // checked.
            if (category == QStringLiteral("我的模板"))
                continue;
            for (const QString& name : QDir(root + QLatin1Char('/') + category).entryList({QStringLiteral("*.kql")}))
                files << root + QLatin1Char('/') + category + QLatin1Char('/') + name;
        }
        counts[QLatin1String(rootName)] = int(files.size());
        EXPECT_FALSE(files.isEmpty()) << rootName;
        for (const QString& file : files) {
            SCOPED_TRACE(file.toStdString());
            const CliRun check = cli({"check", file});
            EXPECT_EQ(check.exitCode, 0) << check.out.toStdString() << check.err.toStdString();
            EXPECT_TRUE(check.out.contains(QStringLiteral("no problems found"))) << check.out.toStdString();
            const CliRun info = cli({"info", file, "--summary"});
            EXPECT_TRUE(info.out.contains(tube ? QStringLiteral("printer: PL8350") : QStringLiteral("printer: RM6420")))
                << info.out.toStdString();
            sqlite3* db = nullptr;
            // The label file is an SQLite database, opened read-only so reading the preview cannot
            // change the template.
            ASSERT_EQ(sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
            sqlite3_stmt* query = nullptr;
            sqlite3_prepare_v2(db, "select data from label_resource where name='label_image'", -1, &query, nullptr);
            ASSERT_EQ(sqlite3_step(query), SQLITE_ROW);
            // The chooser shows this picture: it must show the label, its
            // first record's values included, not a blank.
            const QImage preview = QImage::fromData(QByteArray(static_cast<const char*>(sqlite3_column_blob(query, 0)),
                                                               sqlite3_column_bytes(query, 0)));
            sqlite3_finalize(query);
            ASSERT_FALSE(preview.isNull());
            const QImage grey = preview.convertToFormat(QImage::Format_Grayscale8);
            qsizetype inked = 0;
            for (int y = 0; y < grey.height(); ++y)
                for (int x = 0; x < grey.width(); ++x)
                    inked += grey.constScanLine(y)[x] < 128;
            // Dark pixels are those below 128 in grey; more of them than one row's width means the
            // preview is more than a blank.
            EXPECT_GT(inked, grey.width()) << "the preview is nearly blank";
            sqlite3_close(db);
        }
    }
    // Each language's root must hold as many templates as its counterpart for the same printer.
    EXPECT_EQ(counts["template"], counts["template_en"]);
    EXPECT_EQ(counts["template_pl8350"], counts["template_pl8350_en"]);
}

TEST(CommandLine, MessagesFollowTheLocaleWithoutMixing)
{
    const QString missing = QDir::temp().filePath(QStringLiteral("no-such-label.kql"));
    const CliRun english = cli({"info", missing}, QStringLiteral("C"));
    // info gives status 1 for a missing file, its message in the locale's language.
    EXPECT_EQ(english.exitCode, 1);
    EXPECT_TRUE(english.err.startsWith(QStringLiteral("file not found: "))) << english.err.toStdString();
    const CliRun chinese = cli({"info", missing}, QStringLiteral("zh_CN.UTF-8"));
    EXPECT_EQ(chinese.exitCode, 1);
    EXPECT_TRUE(chinese.err.startsWith(QStringLiteral("文件不存在："))) << chinese.err.toStdString();

    // A usage error: reason and usage in one language.
    const CliRun zhUsage = cli({"render", kSample, "--zoom", "0", "--out", "x.png"}, QStringLiteral("zh_CN.UTF-8"));
    // A zoom of 0 is a usage error, status 2.
    EXPECT_EQ(zhUsage.exitCode, 2);
    EXPECT_TRUE(zhUsage.err.contains(QStringLiteral("缩放必须是")));
    EXPECT_TRUE(zhUsage.err.contains(QStringLiteral("用法：")));
    EXPECT_FALSE(zhUsage.err.contains(QStringLiteral("usage"))) << zhUsage.err.toStdString();
    const CliRun enUsage = cli({"render", kSample, "--zoom", "0", "--out", "x.png"});
    EXPECT_TRUE(enUsage.err.contains(QStringLiteral("percentage")));
    // U+4E00 to U+9FFF holds the common CJK ideographs; none may appear in English output.
    EXPECT_FALSE(enUsage.err.contains(QRegularExpression(QStringLiteral("[\\x{4e00}-\\x{9fff}]"))))
        << enUsage.err.toStdString();
}

TEST(CommandLine, RecordsPicturesAndReadableListings)
{
    QTemporaryDir dir;
    // The sample has 4 records: 0..3.
    EXPECT_EQ(cli({"values", kSample, "--record", "3"}).exitCode, 0);
    // Record 4 is one past the end: status 1, nothing on stdout, and render writes no image.
    const CliRun past = cli({"values", kSample, "--record", "4"});
    EXPECT_EQ(past.exitCode, 1);
    EXPECT_TRUE(past.out.isEmpty());
    EXPECT_EQ(cli({"render", kSample, "--record", "4", "--out", dir.filePath("x.png")}).exitCode, 1);
    EXPECT_FALSE(QFile::exists(dir.filePath("x.png")));

    struct Row {
        int line;
        const char* name;
        int exitCode;
        QByteArray magic;
    };
    // The image format follows the extension, case aside: .png, .jpg, .jpeg and .bmp are written,
    // while .gif or no extension is a usage error with no file. The check reads 4 bytes and
    // compares a prefix, so the 3-byte JPEG and 2-byte BMP signatures fit.
    const Row rows[] = {
        {__LINE__, "a.png", 0, "\x89PNG"},
        {__LINE__, "a.JPG", 0, "\xFF\xD8\xFF"},
        {__LINE__, "a.jpeg", 0, "\xFF\xD8\xFF"},
        {__LINE__, "a.bmp", 0, "BM"},
        {__LINE__, "a.gif", 2, {}},
        {__LINE__, "a", 2, {}},
    };
    for (const Row& row : rows) {
        const QString path = dir.filePath(QString::fromLatin1(row.name));
        EXPECT_EQ(cli({"render", kSample, "--out", path}).exitCode, row.exitCode) << row.line;
        QFile file(path);
        if (row.magic.isEmpty()) {
            EXPECT_FALSE(file.exists()) << row.line;
        } else {
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << row.line;
            EXPECT_TRUE(file.read(4).startsWith(row.magic)) << row.line;
        }
    }

    const CliRun values = cli({"values", kSample, "--record", "1", "--text"});
    EXPECT_EQ(values.exitCode, 0);
    // Record 1 lists in four non-empty lines, QR barcode #4 among them with its column.
    EXPECT_EQ(values.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size(), 4);
    EXPECT_TRUE(values.out.contains(QStringLiteral("#4 barcode QR [column A]: "))) << values.out.toStdString();
    const CliRun summary = cli({"info", kSample, "--summary"});
    EXPECT_EQ(summary.exitCode, 0);
    for (const char* word : {"40.0 × 12.0 mm", "printer: RM6420", "data records: 4", "#3 barcode CODE128"})
        EXPECT_TRUE(summary.out.contains(QString::fromUtf8(word))) << word << summary.out.toStdString();
}

TEST(CommandLine, EnglishLinesReadAsEnglish)
{
    struct Row {
        int line;
        QStringList args;
        QStringList mentions;
        QStringList never;
    };
    // A full-width colon in English output would show a line left untranslated.
    const Row rows[] = {
        {__LINE__, {"check", kSample}, {"Labels checked: 4; no problems found"}, {"：", "problems found:"}},
        {__LINE__, {"values", kSample, "--record", "9"}, {"the label has 4 records, numbered 0 to 3"}, {}},
        {__LINE__, {"check", "--help"}, {"3 the check could not run", "count from 0"}, {}},
    };
    for (const Row& row : rows) {
        const CliRun run = cli(row.args);
        const QString all = run.out + run.err;
        for (const QString& word : row.mentions)
            EXPECT_TRUE(all.contains(word)) << row.line << " lacks " << word.toStdString() << "\n" << all.toStdString();
        for (const QString& word : row.never)
            EXPECT_FALSE(all.contains(word)) << row.line << " has " << word.toStdString() << "\n" << all.toStdString();
    }
}

TEST(CommandLine, GroupSaysWhatItWroteAndKeepsAnExistingGroup)
{
    QTemporaryDir dir;
    const QString label = dir.filePath(QStringLiteral("cable.kql"));
    ASSERT_TRUE(QFile::copy(kSample, label));
    // group writes four label files into a folder beside the label; its report, progress included,
    // is in English on stderr.
    const CliRun first = cli({"group", label});
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    // stdout carries only the folder written, named after the label file without its suffix, so a
    // script can read it.
    EXPECT_EQ(first.out, dir.filePath(QStringLiteral("cable")) + QLatin1Char('\n'));
    EXPECT_TRUE(first.err.contains(QStringLiteral("label files written: 4"))) << first.err.toStdString();
    EXPECT_TRUE(first.err.contains(QStringLiteral("folder: ") + dir.filePath(QStringLiteral("cable"))));
    EXPECT_TRUE(first.err.contains(QStringLiteral("without the source's data rows"))) << first.err.toStdString();
    EXPECT_TRUE(first.err.contains(QStringLiteral("writing 4 of 4"))) << first.err.toStdString();
    EXPECT_FALSE(first.err.contains(QRegularExpression(QStringLiteral("[\\x{4e00}-\\x{9fff}]"))))
        << first.err.toStdString();

    const QStringList files = QDir(dir.filePath(QStringLiteral("cable"))).entryList({"*.kql"}, QDir::Files);
    ASSERT_EQ(files.size(), 4);
    // As the report says: no file carries the source's records.
    for (const QString& file : files)
        EXPECT_EQ(tessaryn::DataTable::recordCount(dir.filePath(QStringLiteral("cable/") + file)), 0) << file.toStdString();
    // The preview each file carries is compressed.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(dir.filePath(QStringLiteral("cable/") + files[0])).constData(), &db,
                              SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    sqlite3_stmt* row = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "select data from label_resource where name = 'label_image'", -1, &row, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(row), SQLITE_ROW);
    const QByteArray preview(static_cast<const char*>(sqlite3_column_blob(row, 0)), sqlite3_column_bytes(row, 0));
    // PNG data begins with the bytes 89 50 4E 47; on failure the first four bytes are shown in
    // hex.
    EXPECT_TRUE(preview.startsWith("\x89PNG")) << preview.left(4).toHex().toStdString();
    sqlite3_finalize(row);
    sqlite3_close(db);

    const CliRun again = cli({"group", label});
    // The folder now exists, so a second run is refused with status 1 and points to --force; with
    // --force the same file names are written again.
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.err.contains(QStringLiteral("--force"))) << again.err.toStdString();
    EXPECT_EQ(cli({"group", label, "--force"}).exitCode, 0);
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("cable"))).entryList({"*.kql"}, QDir::Files), files);
}

namespace {

// The simulator as a test drives it: control lines on stdin.
class Simulator {
public:
    // Starts the simulator with a link and an output folder inside its own temporary folder,
    // control lines on stdin and --instant, then reads lines until one starts with "ready", giving
    // up when 5 seconds pass with no output.
    explicit Simulator(const QStringList& extra = {})
    {
        m_process.start(QStringLiteral(TESSARYN_PRINTER_SIM),
                        QStringList{"--link", link(), "--out", out(), "--stdin", "--instant"} + extra);
        m_process.waitForStarted(5000);
        while (m_process.waitForReadyRead(5000)) {
            if (m_process.readLine().startsWith("ready"))
                break;
        }
    }
    // Asks the simulator to quit over stdin and kills it if it has not ended within 3 seconds.
    // m_process is declared after m_dir, so it is destroyed first and the process is gone before
    // its folder is removed.
    ~Simulator()
    {
        m_process.write("quit\n");
        if (!m_process.waitForFinished(3000))
            m_process.kill();
        m_process.waitForFinished(3000);
    }
    QString link() const { return m_dir.filePath(QStringLiteral("printer")); }
    QString out() const { return m_dir.filePath(QStringLiteral("out")); }
    // The simulator's commands.log, one command per line; a log not yet written reads as an empty
    // list.
    QStringList log() const
    {
        QFile file(out() + QStringLiteral("/commands.log"));
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // Each label_*.png in the output folder counts as one piece of tape.
    int pieces() const { return QDir(out()).entryList({QStringLiteral("label_*.png")}, QDir::Files).size(); }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
};

} // namespace

TEST(CommandLine, PrintReportsProgressAndWhatWasPrinted)
{
    Simulator sim;
    // 4 records × 2 copies give 8 labels; progress goes to stderr and the closing line to stdout.
    const CliRun run = cli({"print", kSample, "--port", sim.link(), "--copies", "2"});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("label 1 of 4, copy 1 of 2"))) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("label 4 of 4, copy 2 of 2"))) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("printed 8 labels (4 records × 2 copies)"))) << run.out.toStdString();
    EXPECT_EQ(sim.pieces(), 1); // no AutoCut: one strip
}

// print --estimate shows the figures the print settings page shows and
// sends nothing: no printer is needed, and a port that is not there is
// never opened.
TEST(CommandLine, PrintEstimateShowsTheJobWithoutAPrinter)
{
    QTemporaryDir dir;
    const QString port = dir.filePath(QStringLiteral("no-printer"));
    const CliRun run = cli({"print", kSample, "--copies", "5", "--auto-cut", "--port", port, "--estimate"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonObject e = QJsonDocument::fromJson(run.out.toUtf8()).object();
    // 4 records × 5 copies are 20 labels, and with --auto-cut the estimate counts 21 cuts. The
    // total must exceed the waiting time alone and equal waiting plus transfer within 0.11
    // seconds.
    EXPECT_EQ(e.value(QStringLiteral("labels")).toInt(), 20) << run.out.toStdString();
    EXPECT_EQ(e.value(QStringLiteral("cuts")).toInt(), 21) << run.out.toStdString();
    const double seconds = e.value(QStringLiteral("seconds")).toDouble();
    EXPECT_GT(seconds, e.value(QStringLiteral("waitSeconds")).toDouble());
    EXPECT_NEAR(seconds, e.value(QStringLiteral("waitSeconds")).toDouble() + e.value(QStringLiteral("transferSeconds")).toDouble(),
                0.11);
    // The port path never comes into being, so nothing was created there.
    EXPECT_FALSE(QFileInfo::exists(port));

    const CliRun bad = cli({"print", kSample, "--settings", R"({"copies":2})", "--estimate"});
    // Bad settings are a usage error even with --estimate, and no figures are printed.
    EXPECT_EQ(bad.exitCode, 2) << bad.err.toStdString();
    EXPECT_TRUE(bad.out.isEmpty()) << bad.out.toStdString();
}

TEST(CommandLine, InterruptedJobFeedsOutAndABusyPortIsRefused)
{
    // --delay slows the simulator so the job is still running when the second job and the signal
    // arrive.
    Simulator sim({"--delay", "40"});
    QProcess first;
    first.setProcessEnvironment(environment(QStringLiteral("C")));
    first.start(QStringLiteral(TESSARYN_CLI),
                {"print", kSample, "--port", sim.link(), "--settings", R"({"copycount":50})"});
    ASSERT_TRUE(first.waitForStarted(5000));
    first.setReadChannel(QProcess::StandardError);
    QByteArray err;
    // Reads stderr until the first progress line, each wait up to 20 seconds, so the job is known
    // to have begun sending.
    while (!err.contains("label 1 of 4") && first.waitForReadyRead(20000))
        err += first.readAllStandardError();
    ASSERT_TRUE(err.contains("label 1 of 4")) << err.toStdString();

    // A second job on the same port is refused at once.
    const CliRun second = cli({"print", kSample, "--port", sim.link()});
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_TRUE(second.err.contains(QStringLiteral("in use by another print job"))) << second.err.toStdString();

    first.terminate(); // SIGTERM, as Ctrl+C
    ASSERT_TRUE(first.waitForFinished(30000));
    err += first.readAllStandardError();
    // Cancelling gives status 1 and a count of the labels that went out.
    EXPECT_EQ(first.exitCode(), 1) << err.toStdString();
    EXPECT_TRUE(err.contains("cancelled")) << err.toStdString();
    // Labels are counted with their copies: 4 records of 50 copies.
    EXPECT_TRUE(err.contains(" of 200 labels printed")) << err.toStdString();
    // The printer was told: the tape was fed out, so the unfinished labels
    // left as their own piece and the next job starts on clean tape.
    EXPECT_EQ(sim.log().last(), QStringLiteral("ZZ"));
    EXPECT_EQ(sim.pieces(), 1);
    const CliRun next = cli({"print", kSample, "--port", sim.link()});
    EXPECT_EQ(next.exitCode, 0) << next.err.toStdString();
    // The new job is a piece of its own, the count going from 1 to 2.
    EXPECT_EQ(sim.pieces(), 2);
}

namespace {

// Runs journal JOB --json and returns its object; a failed run is an EXPECT rather than an ASSERT,
// so the caller goes on with an empty object.
QJsonObject journalJob(const QString& journal, const QString& job)
{
    const CliRun run = cli({"journal", job, "--json", "--journal", journal});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    return QJsonDocument::fromJson(run.out.toUtf8()).object();
}

} // namespace

TEST(CommandLine, AJobKilledMidwayIsResumedFromItsJournal)
{
    // The printing program is killed outright (no chance to note how the
    // job ended); the journal still holds every label the printer
    // confirmed, and print --resume prints the rest of the 8 labels.
    QTemporaryDir dir;
    const QString journal = dir.filePath(QStringLiteral("journal.db"));
    // Reading a journal that is not there lists nothing and leaves no file.
    const CliRun none = cli({"journal", "--journal", journal});
    EXPECT_EQ(none.exitCode, 0) << none.err.toStdString();
    EXPECT_TRUE(none.out.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(journal));
    Simulator sim({"--delay", "30"});
    QProcess first;
    first.setProcessEnvironment(environment(QStringLiteral("C")));
    first.start(QStringLiteral(TESSARYN_CLI), {"print", kSample, "--port", sim.link(), "--journal", journal,
                                               "--settings", R"({"copycount":2})"});
    ASSERT_TRUE(first.waitForStarted(5000));
    first.setReadChannel(QProcess::StandardError);
    QByteArray err;
    // Waits for the second record's progress line so some labels are confirmed before the kill.
    while (!err.contains("label 2 of 4") && first.waitForReadyRead(20000))
        err += first.readAllStandardError();
    ASSERT_TRUE(err.contains("label 2 of 4")) << err.toStdString();
    // The job number is read from the "print journal job N" line the CLI writes to stderr.
    const QRegularExpression number(QStringLiteral("print journal job (\\d+)"));
    const QString job = number.match(QString::fromUtf8(err)).captured(1);
    ASSERT_FALSE(job.isEmpty()) << err.toStdString();
    first.kill();
    ASSERT_TRUE(first.waitForFinished(5000));

    const QJsonObject stopped = journalJob(journal, job);
    EXPECT_EQ(stopped.value("ending").toString(), QStringLiteral("unfinished"));
    const int confirmed = stopped.value("confirmed").toInt();
    EXPECT_GE(confirmed, 2);
    EXPECT_LT(confirmed, 8);

    // The last job did not finish: --resume finds it without its number.
    const CliRun resumed = cli({"print", "--resume", "--journal", journal, "--port", sim.link(),
                                "--include-unconfirmed"});
    ASSERT_EQ(resumed.exitCode, 0) << resumed.err.toStdString();
    // The resumed run is a job of its own, with its own number.
    const QString next = number.match(resumed.err).captured(1);
    const QJsonObject rest = journalJob(journal, next);
    // The new job records which job it resumes, and between them the two jobs account for all 8
    // labels.
    EXPECT_EQ(rest.value("resumes").toInt(), job.toInt());
    EXPECT_EQ(rest.value("ending").toString(), QStringLiteral("finished"));
    EXPECT_EQ(confirmed + rest.value("confirmed").toInt(), 8);
    EXPECT_EQ(rest.value("labels").toInt(), 8 - confirmed);
    const QJsonArray copies = rest.value("labelCopies").toArray();
    ASSERT_FALSE(copies.isEmpty());
    // With 2 copies per record, the first label left after n confirmed is record n / 2 + 1, copy n
    // % 2 + 1, both counted from 1: 3 confirmed gives record 2, copy 2.
    EXPECT_EQ(copies.first().toObject().value("record").toInt(), confirmed / 2 + 1);
    EXPECT_EQ(copies.first().toObject().value("copy").toInt(), confirmed % 2 + 1);

    // Nothing is left; a reprint of chosen records prints them again.
    const CliRun again = cli({"print", "--resume", next, "--journal", journal, "--port", sim.link()});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.err.contains(QStringLiteral("nothing to resume"))) << again.err.toStdString();
    // Reprinting record 4 of the job, with its 2 copies, prints 2 labels.
    const CliRun reprint = cli({"print", "--reprint", job, "--records", "4", "--journal", journal, "--port", sim.link()});
    EXPECT_EQ(reprint.exitCode, 0) << reprint.err.toStdString();
    EXPECT_TRUE(reprint.out.contains(QStringLiteral("printed 2 labels of job ") + job)) << reprint.out.toStdString();

    // A changed label file is refused with the reason.
    const QString copy = dir.filePath(QStringLiteral("copy.kql"));
    ASSERT_TRUE(QFile::copy(kSample, copy));
    // This job prints from a copy of the sample, so that copy can then be changed under it.
    const CliRun printed = cli({"print", copy, "--port", sim.link(), "--journal", journal, "--settings",
                                R"({"copycount":1,"PrintDesignMode":true})"});
    ASSERT_EQ(printed.exitCode, 0) << printed.err.toStdString();
    const QString copyJob = number.match(printed.err).captured(1);
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(copy).constData(), &db), SQLITE_OK);
        // The label's background colour changes: the design is no longer
        // what the job printed.
        ASSERT_EQ(sqlite3_exec(db, R"(update label_define set define = replace(define, '"#ffffff"', '"#fefefe"'))",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    // The journal's own copy prints the job as it was...
    const CliRun asPrinted = cli({"print", "--reprint", copyJob, "--journal", journal, "--port", sim.link()});
    EXPECT_EQ(asPrinted.exitCode, 0) << asPrinted.err.toStdString();
    // ...and a journal without one (written before journals kept them)
    // prints from the label file only while it is unchanged.
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(journal).constData(), &db), SQLITE_OK);
        // Deleting label_copies takes away the journal's copy of the label, so the reprint must go
        // back to the file, which was changed.
        ASSERT_EQ(sqlite3_exec(db, "delete from label_copies", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    const CliRun changed = cli({"print", "--reprint", copyJob, "--journal", journal, "--port", sim.link()});
    EXPECT_EQ(changed.exitCode, 1);
    EXPECT_TRUE(changed.err.contains(QStringLiteral("has changed since this job printed"))) << changed.err.toStdString();
}

namespace {

// As cli, but run from the given working folder with the C locale, so relative paths resolve
// there.
CliRun cliIn(const QString& folder, const QStringList& args)
{
    QProcess process;
    process.setProcessEnvironment(environment(QStringLiteral("C")));
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral(TESSARYN_CLI), args);
    process.waitForFinished(60000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// Opens the SQLite file, runs the statements and closes it; a failed open ends only this helper,
// through ASSERT.
void runSql(const QString& file, const QByteArray& sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(file).constData(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

} // namespace

// The journal keeps what it needs to print a job again: the label as it
// printed, and its file's absolute path. A job printed from a relative
// path resumes and reprints from any folder, after the file moved. A
// label the printer did not confirm is a question for a person, not a
// usage error: the refusal says what to add and shows no usage text.
TEST(CommandLine, AJobPrintsAgainFromItsJournalWhereverItsLabelWent)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("work")));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("elsewhere")));
    const QString work = dir.filePath(QStringLiteral("work"));
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere"));
    const QString journal = dir.filePath(QStringLiteral("journal.db"));
    ASSERT_TRUE(QFile::copy(kSample, work + QStringLiteral("/label.kql")));
    Simulator sim;
    const CliRun printed = cliIn(work, {"print", "label.kql", "--port", sim.link(), "--journal", journal,
                                        "--settings", R"({"copycount":1})"});
    ASSERT_EQ(printed.exitCode, 0) << printed.err.toStdString();
    const QRegularExpression number(QStringLiteral("print journal job (\\d+)"));
    const QString job = number.match(printed.err).captured(1);
    ASSERT_FALSE(job.isEmpty()) << printed.err.toStdString();
    EXPECT_EQ(journalJob(journal, job).value("label").toString(), QFileInfo(work + QStringLiteral("/label.kql")).absoluteFilePath());

    // The label file moves away: a reprint from another folder prints it.
    ASSERT_TRUE(QFile::rename(work + QStringLiteral("/label.kql"), elsewhere + QStringLiteral("/moved.kql")));
    const int piecesBefore = sim.pieces();
    const CliRun reprint = cliIn(elsewhere, {"print", "--reprint", job, "--records", "2", "--journal", journal,
                                             "--port", sim.link()});
    EXPECT_EQ(reprint.exitCode, 0) << reprint.err.toStdString();
    // The reprint of record 2 adds exactly one piece of tape.
    EXPECT_EQ(sim.pieces(), piecesBefore + 1);

    // The job as if stopped at record 3, its first copy sent but never confirmed.
    runSql(journal, "update jobs set ended = null, ending = null where id = " + job.toLatin1()
                        + "; delete from labels where job = " + job.toLatin1()
                        + " and page > 2; update labels set state = 'sent', confirmed = null where job = "
                        + job.toLatin1() + " and page = 2;");
    const CliRun asked = cliIn(elsewhere, {"print", "--resume", job, "--journal", journal, "--port", sim.link()});
    EXPECT_EQ(asked.exitCode, 1) << asked.err.toStdString();
    EXPECT_TRUE(asked.err.contains(QStringLiteral("--include-unconfirmed"))) << asked.err.toStdString();
    EXPECT_FALSE(asked.err.contains(QStringLiteral("Usage"), Qt::CaseInsensitive)) << asked.err.toStdString();
    const CliRun resumed = cliIn(elsewhere, {"print", "--resume", job, "--journal", journal, "--port", sim.link(),
                                             "--include-unconfirmed"});
    ASSERT_EQ(resumed.exitCode, 0) << resumed.err.toStdString();
    const QString restJob = number.match(resumed.err).captured(1);
    const QJsonObject rest = journalJob(journal, restJob);
    EXPECT_EQ(rest.value("resumes").toInt(), job.toInt()) << QJsonDocument(rest).toJson().toStdString();
    EXPECT_EQ(rest.value("ending").toString(), QStringLiteral("finished"));
    EXPECT_EQ(rest.value("labels").toInt(), 2);

    // Stopped after its last label printed: that label is still inside the
    // printer. Resume offers to feed it out, and with --yes does.
    runSql(journal, "update jobs set ended = null, ending = null where id = " + restJob.toLatin1() + ";");
    const CliRun offered = cliIn(elsewhere, {"print", "--resume", restJob, "--journal", journal, "--port", sim.link()});
    EXPECT_EQ(offered.exitCode, 1) << offered.err.toStdString();
    EXPECT_TRUE(offered.err.contains(QStringLiteral("--yes"))) << offered.err.toStdString();
    // The log's length before this run marks where its own exchange starts.
    const int logBefore = int(sim.log().size());
    const CliRun fed = cliIn(elsewhere, {"print", "--resume", restJob, "--journal", journal, "--port", sim.link(), "--yes"});
    EXPECT_EQ(fed.exitCode, 0) << fed.err.toStdString();
    EXPECT_TRUE(fed.out.contains(QStringLiteral("fed out"))) << fed.out.toStdString();
    const QStringList exchange = sim.log().mid(logBefore);
    EXPECT_TRUE(exchange.contains(QStringLiteral("ZZ"))) << exchange.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(exchange.filter(QRegularExpression(QStringLiteral("^SG "))).size(), 0) << exchange.join(QLatin1Char(' ')).toStdString();

    // A records list that cannot be read is the usage error.
    const CliRun badRecords = cliIn(elsewhere, {"print", "--reprint", job, "--records", "x", "--journal", journal,
                                                "--port", sim.link()});
    EXPECT_EQ(badRecords.exitCode, 2) << badRecords.err.toStdString();
}

// A label file given as the journal is refused before anything prints, and
// is left as it was.
TEST(CommandLine, ALabelGivenAsTheJournalIsRefused)
{
    QTemporaryDir dir;
    const QString label = dir.filePath(QStringLiteral("other-label.kql"));
    ASSERT_TRUE(QFile::copy(kSample, label));
    // Owner read and write, so a write to the file would not fail for lack of permission.
    QFile::setPermissions(label, QFile::ReadOwner | QFile::WriteOwner);
    QFile before(label);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray bytes = before.readAll();
    before.close();
    Simulator sim;
    const CliRun run = cli({"print", kSample, "--port", sim.link(), "--journal", label});
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("not a print journal"), Qt::CaseInsensitive)) << run.err.toStdString();
    // Nothing reached the simulator: no piece of tape.
    EXPECT_EQ(sim.pieces(), 0);
    QFile after(label);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), bytes);
    // A -wal file would be SQLite's write-ahead log, left beside the label had it been opened for
    // writing in that mode.
    EXPECT_FALSE(QFileInfo::exists(label + QStringLiteral("-wal")));
}

TEST(CommandLine, FailureShownMeansNonZeroExit)
{
    // Every label goes out, but the printer never confirms the final feed:
    // the message is shown, and the exit status says so too.
    Simulator sim({"--fault", "mute-feed"});
    const CliRun run = cli({"print", kSample, "--port", sim.link()});
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("feeding failed"), Qt::CaseInsensitive)) << run.err.toStdString();
    // No "printed" summary on stdout when the job failed.
    EXPECT_FALSE(run.out.contains(QStringLiteral("printed"))) << run.out.toStdString();
}

TEST(CommandLine, SystemPrinterLabelsGoThroughTheirOwnProgram)
{
    // tessaryn-cli itself never loads the widget library system printing
    // needs; the program beside it prints such labels and reports back.
    QTemporaryDir dir;
    const QString label = dir.filePath(QStringLiteral("office.kql"));
    {
        tessaryn::CTessarynDoc doc;
        doc.setDialogsEnabled(false);
        doc.AddObject(new tessaryn::CDrawRect({800, 400, 12000, 3200}, tessaryn::kKindText));
        // The printer type names a system printer that does not exist.
        doc.settings().printerType = QStringLiteral("no-such-printer");
        ASSERT_TRUE(doc.SaveLabelAs(label));
    }
    const CliRun run = cli({"print", label, "--settings", R"({"copycount":1,"PrintDesignMode":true})"});
    EXPECT_EQ(run.exitCode, 1);
    // It names the printer that is missing and what to do about it.
    EXPECT_TRUE(run.err.contains(QStringLiteral("no printer named \"no-such-printer\""))) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("lpadmin -p no-such-printer"))) << run.err.toStdString();
}

TEST(PrinterSimulator, RunsWithoutInputAndStopsOnSigterm)
{
    // Started from a script: its input is empty, and it keeps serving.
    QTemporaryDir dir;
    const QString link = dir.filePath(QStringLiteral("printer"));
    QProcess sim;
    // No --stdin here, so the simulator must not take its closed input as a reason to stop.
    sim.start(QStringLiteral(TESSARYN_PRINTER_SIM), {"--link", link, "--out", dir.filePath(QStringLiteral("out"))});
    ASSERT_TRUE(sim.waitForStarted(5000));
    sim.closeWriteChannel();
    ASSERT_TRUE(sim.waitForReadyRead(5000));
    // Still running 1.5 seconds after its input closed.
    EXPECT_FALSE(sim.waitForFinished(1500));
    // The link is a symbolic link while it runs; SIGTERM ends it with a normal exit, status 0, and
    // removes the link.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    sim.terminate();
    ASSERT_TRUE(sim.waitForFinished(5000));
    EXPECT_EQ(sim.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(sim.exitCode(), 0);
    EXPECT_FALSE(QFileInfo(link).isSymLink());

    // A fault name it does not know is refused, not ignored.
    QProcess bad;
    bad.start(QStringLiteral(TESSARYN_PRINTER_SIM),
              {"--link", dir.filePath(QStringLiteral("p2")), "--out", dir.path(), "--fault", "melt"});
    ASSERT_TRUE(bad.waitForFinished(5000));
    EXPECT_EQ(bad.exitCode(), 2);
    // So is a speed that is no number: it must not quietly mean "no limit".
    for (const QStringList& speed : {QStringList{"--baud", "fast"}, QStringList{"--head-speed", "-5"}}) {
        QProcess slow;
        slow.start(QStringLiteral(TESSARYN_PRINTER_SIM),
                   QStringList{"--link", dir.filePath(QStringLiteral("p3")), "--out", dir.path()} + speed);
        ASSERT_TRUE(slow.waitForFinished(5000));
        EXPECT_EQ(slow.exitCode(), 2) << speed.join(QLatin1Char(' ')).toStdString();
    }
}

TEST(PrinterSimulator, ReadmeRecipeRunsAsWritten)
{
    // The lines of the README's "Without a printer" block, as a script.
    QFile readme(QStringLiteral(TESSARYN_SOURCE_DIR "/README.md"));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(readme.readAll());
    const qsizetype section = text.indexOf(QStringLiteral("## Without a printer"));
    ASSERT_GE(section, 0);
    QStringList lines;
    // Lines indented four spaces after the heading form the block; blank lines before it are
    // skipped, and the first unindented line after it ends it.
    for (const QString& line : text.mid(section).split(QLatin1Char('\n')).mid(1)) {
        if (line.startsWith(QStringLiteral("    ")))
            lines << line.mid(4);
        else if (!lines.isEmpty())
            break;
    }
    ASSERT_EQ(lines.size(), 3);
    // CliRun in a private folder: only /tmp/ and the build's bin folder are
    // replaced, everything else stands as written.
    QTemporaryDir dir;
    // set -e makes the script fail at the first line that fails.
    QString script = QStringLiteral("set -e\n") + lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
    script.replace(QStringLiteral("/tmp/"), dir.path() + QLatin1Char('/'));
    script.replace(QStringLiteral("build/bin/"), QFileInfo(QStringLiteral(TESSARYN_CLI)).absolutePath() + QLatin1Char('/'));
    QProcess bash;
    bash.setWorkingDirectory(QStringLiteral(TESSARYN_SOURCE_DIR));
    bash.setProcessEnvironment(environment(QStringLiteral("C")));
    bash.start(QStringLiteral("bash"), {QStringLiteral("-c"), script});
    bash.closeWriteChannel(); // a script's empty input must not stop the simulator
    ASSERT_TRUE(bash.waitForFinished(60000));
    EXPECT_EQ(bash.exitCode(), 0) << bash.readAllStandardError().toStdString();
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("labels"))).entryList({QStringLiteral("label_*.png")}).size(), 1);
    // Stopped by the recipe's last line: the link is gone.
    for (int i = 0; i < 50 && QFileInfo::exists(dir.filePath(QStringLiteral("tessaryn-printer"))); ++i)
        QThread::msleep(100);
    EXPECT_FALSE(QFileInfo(dir.filePath(QStringLiteral("tessaryn-printer"))).isSymLink());
}
