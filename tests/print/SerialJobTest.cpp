/*
 * Runs the serial print path end to end against a simulator process on a pseudo-terminal. The
 * fixture builds PrintJobState, PrinterConnection, PrinterProtocol and SerialPrintJob in that
 * order. It points the connection at the simulator's link with short timings and tears everything
 * down in reverse. Tests steer the simulator with control commands, start jobs with JSON settings
 * and wait for their end. They then compare the simulator's command log, the printed pieces read
 * back as barcodes, the UI messages and the idle state left behind. Later tests add the journal
 * and resume stopped jobs from a ResumePlan; the last ones cover keep-alive and the feed and cut
 * menu commands.
 */
#include "support/HangGuard.h"
#include "support/ScriptedUiHost.h"
#include "SimulatorProcess.h"
#include "TestLabelSource.h"

#include "platform/Folders.h"
#include "print/KeepAliveWorker.h"
#include "print/PrintJobState.h"
#include "print/PrinterMenuCommands.h"
#include "print/PrinterConnection.h"
#include "print/PrinterProtocol.h"
#include "print/SerialPrintJob.h"
#include "print/journal/PrintJournal.h"
#include "print/journal/ResumePlan.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <chrono>
#include <mutex>
#include <thread>
#include <utility>

using namespace tessaryn;

namespace {

// Turns a UTF-8 message constant into a QString so it can be compared with the recorded messages.
QString msg(const char* text)
{
    return QString::fromUtf8(text);
}

// One program side (state, connection, protocol, job) talking to a simulator
// over a real pseudo-terminal.
class SerialJobTest : public ::testing::Test {
protected:
    // The installation root moves to a temporary folder before anything is built. The immediate
    // timings are then widened for the waits that need real replies from the simulator.
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        OverrideInstallationRoot(m_root.path());
        ASSERT_TRUE(m_sim.isReady());
        PrintTimings timings = PrintTimings::immediate();
        timings.cassetteWait = 400;
        timings.blockReplyWait = 1000;
        timings.feedWait = 400;
        timings.cutWait = 400;
        m_connection = std::make_unique<PrinterConnection>(m_state, timings);
        m_connection->setRememberedPort(m_sim.linkPath());
        // Protocol and job hold references to the connection and the state, so they are made after
        // them.
        m_protocol = std::make_unique<PrinterProtocol>(*m_connection, m_state, m_source);
        m_job = std::make_unique<SerialPrintJob>(m_source, m_state, *m_connection, *m_protocol);
    }
    void TearDown() override
    {
        // Reset in reverse order of construction, because each later object refers to earlier
        // ones.
        m_job.reset();
        m_protocol.reset();
        m_connection.reset();
        // An empty path undoes the override.
        OverrideInstallationRoot(QString());
    }

    // Returns false only when start refuses. A started job that doesn't end within 20000 ms fails
    // the test but still returns true.
    bool runJob(const QString& settings)
    {
        if (!m_job->start(settings, true))
            return false;
        EXPECT_TRUE(m_job->waitForEnd(20000));
        return true;
    }

    // Polls every 5 ms until the predicate holds. The predicate is tested before each deadline
    // check, and false is returned only once the deadline has passed with it still false.
    template <typename Predicate>
    static bool waitUntil(Predicate predicate, int timeoutMs = 10000)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (!predicate()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    // What every job must leave, whether it finished, failed or was refused: flags down, current
    // page -1, percent 0 and no worker threads.
    void expectIdle()
    {
        EXPECT_FALSE(m_state.isPrinting);
        EXPECT_FALSE(m_state.isPaused);
        EXPECT_FALSE(m_state.cancelRequested);
        EXPECT_EQ(m_state.currentPage, -1);
        EXPECT_EQ(m_state.percent, 0);
        EXPECT_EQ(m_job->workersRunning(), 0);
    }

    // After a fault: the printer behaves again and the next job prints.
    void expectNextJobPrints()
    {
        // Clears the simulator's injected behaviour and fits a long tape, so this run shows what
        // the earlier job left behind in the program side.
        ASSERT_TRUE(m_sim.control(QStringLiteral("clear")));
        ASSERT_TRUE(m_sim.control(QStringLiteral("tape 240000")));
        m_ui.clear();
        // Counting pieces first lets the check demand exactly one new piece.
        const int before = int(m_sim.pieces().size());
        ASSERT_TRUE(runJob(QStringLiteral("{\"copycount\":1}")));
        EXPECT_EQ(m_job->lastResult(), SendWorker::Result::Done) << m_ui.messages().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(m_ui.messages().isEmpty()) << m_ui.messages().join(QLatin1Char('|')).toStdString();
        const QStringList pieces = m_sim.pieces();
        ASSERT_EQ(pieces.size(), before + 1);
        // 320 is the same value as the piece widths checked below, and the first barcode read must
        // be R1.
        EXPECT_EQ(decodeBarcodes(pieces.last(), 320).value(0), QStringLiteral("R1"));
        expectIdle();
    }

    QTemporaryDir m_root;
    test::ScriptedUiHost m_ui;
    SimulatorProcess m_sim;
    // Two records, R1 and R2, unless a test replaces them.
    TestLabelSource m_source{{QStringLiteral("R1"), QStringLiteral("R2")}};
    PrintJobState m_state;
    std::unique_ptr<PrinterConnection> m_connection;
    std::unique_ptr<PrinterProtocol> m_protocol;
    std::unique_ptr<SerialPrintJob> m_job;
};

} // namespace

TEST_F(SerialJobTest, TwoRecordsTwoCopiesOnOneStripWithTrailerAndFeed)
{
    // Two records at two copies give four labels, with no cut between them.
    ASSERT_TRUE(runJob(QStringLiteral("{\"copycount\":2,\"AutoCut\":false}")));
    EXPECT_EQ(m_job->lastResult(), SendWorker::Result::Done);
    EXPECT_EQ(m_job->lastLabelsSent(), 2);
    EXPECT_TRUE(m_ui.messages().isEmpty()) << m_ui.messages().join(QLatin1Char('|')).toStdString();

    const QStringList expected = {
        "DS",                                // cassette at the start
        "DS", "SG 0 112 320", "DS", "SG 0 112 320", // R1 twice
        "DS", "SG 0 112 320", "DS", "SG 0 112 320", // R2 twice
        "DS", "SG 0 112 1",                  // trailer line closes the last label
        "ZZ",
    };
    EXPECT_EQ(m_sim.commands(), expected);

    // One strip torn off after the feed: four labels and the trailer line.
    const QStringList pieces = m_sim.pieces();
    ASSERT_EQ(pieces.size(), 1);
    // Four labels of 320 plus the single trailer column: 4 × 320 + 1 = 1281.
    EXPECT_EQ(QImage(pieces[0]).width(), 4 * 320 + 1);
    EXPECT_EQ(decodeBarcodes(pieces[0], 320).mid(0, 4),
              (QStringList{"R1", "R1", "R2", "R2"}));
    expectIdle();
}

TEST_F(SerialJobTest, AutoCutCutsEveryLabelOffAtItsEnd)
{
    ASSERT_TRUE(runJob(QStringLiteral("{\"copycount\":2,\"AutoCut\":true}")));
    EXPECT_EQ(m_job->lastResult(), SendWorker::Result::Done);
    EXPECT_TRUE(m_ui.messages().isEmpty()) << m_ui.messages().join(QLatin1Char('|')).toStdString();

    // Each of the four labels logs a segment ending in 104, a cut, then a segment ending in 216;
    // 104 + 216 = 320, the piece width checked below.
    QStringList expected = {"DS"};
    for (int label = 0; label < 4; ++label)
        expected << "DS" << "SG 0 112 104" << "DS" << "XT" << "DS" << "SG 0 112 216";
    expected << "SG 80 8 104" << "XT";
    EXPECT_EQ(m_sim.commands(), expected);

    const QStringList pieces = m_sim.pieces();
    ASSERT_EQ(pieces.size(), 4);
    QStringList values;
    for (const QString& piece : pieces) {
        // Every cut piece holds exactly one label, 320 wide.
        EXPECT_EQ(QImage(piece).width(), 320);
        values << decodeBarcodes(piece).value(0);
    }
    EXPECT_EQ(values, (QStringList{"R1", "R1", "R2", "R2"}));
    expectIdle();
}

TEST_F(SerialJobTest, EachPrinterFaultEndsTheJobWithItsMessage)
{
    struct Case {
        int line;
        const char* fault;
        bool startRefused;
        const char* message;
    };
    // Rows marked startRefused stop at the cassette check inside start, and the others start and
    // then end early. After every row a normal job must print, so no fault may leave state behind.
    const Case cases[] = {
        {__LINE__, "silent", true, printmsg::kCassetteUnknown},
        {__LINE__, "babble", true, printmsg::kCassetteUnknown},
        {__LINE__, "no-cassette", true, printmsg::kNoCassette},
        {__LINE__, "invalid-cassette", true, printmsg::kInvalidCassette},
        {__LINE__, "drop", false, printmsg::kCancelled},
        {__LINE__, "cutter", false, printmsg::kCutterPressed},
        {__LINE__, "mute-raster", false, printmsg::kProgressTimeout},
        {__LINE__, "disconnect", false, printmsg::kDisconnected},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "fault at line " << c.line << ": " << c.fault);
        m_ui.clear();
        ASSERT_TRUE(m_sim.control(QString::fromLatin1(c.fault)));
        const bool started = m_job->start(QStringLiteral("{\"copycount\":2}"), true);
        EXPECT_EQ(started, !c.startRefused);
        if (started) {
            ASSERT_TRUE(m_job->waitForEnd(20000));
            EXPECT_NE(m_job->lastResult(), SendWorker::Result::Done);
            // A job that ended short must leave batchContinue false.
            EXPECT_FALSE(m_state.batchContinue);
        }
        EXPECT_TRUE(m_ui.messages().contains(msg(c.message))) << m_ui.messages().join(QLatin1Char('|')).toStdString();
        expectIdle();
        expectNextJobPrints();
    }
}

TEST_F(SerialJobTest, DroppedJobFeedsTheTapeOut)
{
    ASSERT_TRUE(m_sim.control(QStringLiteral("drop")));
    ASSERT_TRUE(runJob(QStringLiteral("{\"copycount\":1}")));
    // A dropped connection ends as Cancelled, yet the feed is still the last command sent.
    EXPECT_EQ(m_job->lastResult(), SendWorker::Result::Cancelled);
    EXPECT_EQ(m_sim.commands().last(), QStringLiteral("ZZ"));
}

TEST_F(SerialJobTest, ShortTapePausesUntilANewCassetteIsChecked)
{
    // A tape of 200 is less than the job needs, so the job pauses rather than ends.
    ASSERT_TRUE(m_sim.control(QStringLiteral("tape 200")));
    ASSERT_TRUE(m_job->start(QStringLiteral("{\"copycount\":1}"), true));
    // The job pauses, then says why from its own thread.
    ASSERT_TRUE(waitUntil([&] { return m_state.isPaused.load(); }));
    EXPECT_TRUE(waitUntil([&] { return m_ui.messages().contains(msg(printmsg::kTapeTooShort)); }))
        << m_ui.messages().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(m_state.isPrinting);

    // The user fits a new cassette and resumes from the progress page.
    ASSERT_TRUE(m_sim.control(QStringLiteral("tape 240000")));
    // continuePrint is called only after the long tape is fitted, and the paused job then prints
    // to the end.
    EXPECT_TRUE(m_job->continuePrint());
    ASSERT_TRUE(m_job->waitForEnd(20000));
    EXPECT_EQ(m_job->lastResult(), SendWorker::Result::Done);
    // Both records print after the resume, one copy each.
    EXPECT_EQ(m_job->lastLabelsSent(), 2);
    expectIdle();
}

TEST_F(SerialJobTest, CancelWhilePausedEndsTheJob)
{
    ASSERT_TRUE(m_sim.control(QStringLiteral("tape 200")));
    ASSERT_TRUE(m_job->start(QStringLiteral("{\"copycount\":1}"), true));
    ASSERT_TRUE(waitUntil([&] { return m_state.isPaused.load(); }));
    // cancel also reaches a paused job, ending it as Cancelled with its message.
    m_job->cancel();
    ASSERT_TRUE(m_job->waitForEnd(20000));
    EXPECT_EQ(m_job->lastResult(), SendWorker::Result::Cancelled);
    EXPECT_TRUE(m_ui.messages().contains(msg(printmsg::kCancelled)));
    expectIdle();
    expectNextJobPrints();
}

TEST_F(SerialJobTest, SecondStartDuringAJobIsRefused)
{
    // The short tape keeps the first job paused and printing, so the second start meets a running
    // job.
    ASSERT_TRUE(m_sim.control(QStringLiteral("tape 200")));
    ASSERT_TRUE(m_job->start(QStringLiteral("{\"copycount\":1}"), true));
    EXPECT_FALSE(m_job->start(QStringLiteral("{\"copycount\":1}"), true));
    EXPECT_TRUE(m_ui.messages().contains(msg(printmsg::kBusyStart)));
    m_job->cancel();
    ASSERT_TRUE(m_job->waitForEnd(20000));
}

// A start shows messages, questions and the settings page, each with an
// event loop of its own in the window; a second start from inside one (a
// D-Bus Print, a click) is refused as busy, and the first goes on.
TEST_F(SerialJobTest, SecondStartWhileTheFirstShowsSomethingIsRefused)
{
    struct Case {
        int line;
        const char* fault; // what the printer does, so that the start shows something
        bool firstPrints;
    };
    const Case cases[] = {
        {__LINE__, "no-cassette", false}, // a message
        {__LINE__, "width-code 6", true}, // the question about another cassette width, answered Yes
        {__LINE__, "clear", true},        // the settings page
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "line " << c.line << ": " << c.fault);
        ASSERT_TRUE(m_sim.control(QStringLiteral("clear")));
        ASSERT_TRUE(m_sim.control(QStringLiteral("width-code 2"))); // 12 mm, the label's
        ASSERT_TRUE(m_sim.control(QStringLiteral("tape 240000")));
        ASSERT_TRUE(m_sim.control(QString::fromLatin1(c.fault)));
        m_ui.clear();
        // Yes lets the width question pass, so the first job can go on in that row.
        m_ui.answer = UiHost::Answer::Yes;
        std::optional<bool> second;
        bool tried = false;
        // Runs from inside whatever the host is showing, where a second start would arrive in the
        // window.
        const auto startSecond = [&] {
            // Once: the refusal is itself a message.
            if (std::exchange(tried, true))
                return;
            second = m_job->start(QStringLiteral("{\"copycount\":1}"), true);
        };
        m_ui.whileShowing([&](const QString&) { startSecond(); });
        // The settings page is accepted with one copy, so the first start goes on after the nested
        // attempt.
        m_ui.answerQuestionsWith<PrintSettingsQuestion>([&](const PrintSettingsQuestion&) {
            startSecond();
            return PrintSettingsAnswer{true, QStringLiteral("{\"copycount\":1}")};
        });
        bool first = false;
        {
            // Fails the test instead of hanging if the nested start blocks the first one; its
            // limit is 30.
            test::HangGuard guard("a second print started while the first one's start shows something", 30);
            // Started with no settings; in the clear row the settings page is what this start
            // shows.
            first = m_job->start(QString(), true);
            if (first) {
                EXPECT_TRUE(m_job->waitForEnd(20000));
            }
        }
        // The hooks are unset so later rows and expectNextJobPrints run without them.
        m_ui.whileShowing(nullptr);
        m_ui.answerQuestionsWith<PrintSettingsQuestion>(nullptr);
        ASSERT_TRUE(second.has_value());
        EXPECT_FALSE(*second);
        EXPECT_TRUE(m_ui.messages().contains(msg(printmsg::kBusyStart))) << m_ui.messages().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(first, c.firstPrints);
        // Once the first start returns, no start may still be under way.
        EXPECT_FALSE(m_job->isStarting());
        expectIdle();
    }
    ASSERT_TRUE(m_sim.control(QStringLiteral("width-code 2")));
    m_ui.answer = UiHost::Answer::No;
    // The width is set back and the answer reset, so the check job meets no question.
    expectNextJobPrints();
}

// Listeners hear every job from its start to its end, label by label, on
// the job's own threads; a job right after another is heard to its end as
// well, which looking at the state now and then could miss.
TEST_F(SerialJobTest, EveryJobTellsItsStartEachLabelAndItsEnd)
{
    std::mutex mutex;
    QStringList heard;
    // Signals arrive on the job's threads, so every append takes the mutex, and so does the final
    // read.
    const auto hear = [&](const QString& event) {
        const std::lock_guard lock(mutex);
        heard << event;
    };
    QObject::connect(&m_state.events, &PrintJobEvents::started, [&](int labels) {
        hear(QStringLiteral("started %1").arg(labels));
    });
    QObject::connect(&m_state.events, &PrintJobEvents::printed, [&](int printed, int labels) {
        hear(QStringLiteral("printed %1/%2").arg(printed).arg(labels));
    });
    QObject::connect(&m_state.events, &PrintJobEvents::ended, [&](bool completed) {
        hear(completed ? QStringLiteral("ended completed") : QStringLiteral("ended short"));
    });

    // The second job loses the printer. It is heard starting with two labels and ending short,
    // with no printed events in between.
    ASSERT_TRUE(runJob(QStringLiteral("{\"copycount\":2}")));
    ASSERT_TRUE(m_sim.control(QStringLiteral("disconnect")));
    ASSERT_TRUE(runJob(QStringLiteral("{\"copycount\":1}")));
    const QStringList expected = {
        "started 4", "printed 1/4", "printed 2/4", "printed 3/4", "printed 4/4", "ended completed",
        "started 2", "ended short",
    };
    const std::lock_guard lock(mutex);
    EXPECT_EQ(heard, expected);
}

TEST_F(SerialJobTest, NoisyRepliesStillPrint)
{
    // With noise switched on, the job must still end Done and print both records in order.
    ASSERT_TRUE(m_sim.control(QStringLiteral("noise")));
    ASSERT_TRUE(runJob(QStringLiteral("{\"copycount\":1}")));
    EXPECT_EQ(m_job->lastResult(), SendWorker::Result::Done);
    EXPECT_EQ(decodeBarcodes(m_sim.pieces().value(0), 320).mid(0, 2), (QStringList{"R1", "R2"}));
}

TEST_F(SerialJobTest, CassetteOfAnotherWidthAsksFirst)
{
    ASSERT_TRUE(m_sim.control(QStringLiteral("width-code 6"))); // 24 mm
    m_ui.answer = UiHost::Answer::No;
    // Answering No refuses the start after exactly one question, and that question names both
    // widths.
    EXPECT_FALSE(m_job->start(QStringLiteral("{\"copycount\":1}"), true));
    ASSERT_EQ(m_ui.questions().size(), 1);
    EXPECT_TRUE(m_ui.questions()[0].contains(QStringLiteral("需使用12毫米的带盒，当前使用的是24毫米")));

    m_ui.answer = UiHost::Answer::Yes;
    // Yes lets the same cassette print.
    ASSERT_TRUE(runJob(QStringLiteral("{\"copycount\":1}")));
    EXPECT_EQ(m_job->lastResult(), SendWorker::Result::Done);
}

TEST_F(SerialJobTest, PortsThatAreNoPrinterAreRefusedQuickly)
{
    QTemporaryDir dir;
    const QString plainFile = dir.filePath(QStringLiteral("file"));
    // Creates an empty regular file, which is not a terminal.
    QFile(plainFile).open(QIODevice::WriteOnly);
    // A pty multiplexer opens as a terminal but no printer answers on it:
    // without the check the job waited for a cassette forever.
    for (const QString& port : {QStringLiteral("/dev/null"), plainFile, dir.filePath(QStringLiteral("missing")),
                                QStringLiteral("/dev/ptmx")}) {
        m_ui.clear();
        m_connection->setRememberedPort(port);
        // The scanner gets a folder that doesn't exist, so no other port can stand in for the bad
        // one.
        m_connection->setScanner(SerialPortScanner(dir.filePath(QStringLiteral("no-sys"))));
        const auto started = std::chrono::steady_clock::now();
        EXPECT_FALSE(m_job->start(QStringLiteral("{\"copycount\":1}"), true)) << port.toStdString();
        // Each refusal must come within 2 s, with only the cannot-connect message.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
        EXPECT_EQ(m_ui.messages(), QStringList{msg(printmsg::kCannotConnect)});
        // The path that failed is forgotten; the next attempt scans.
        EXPECT_TRUE(m_connection->rememberedPort().isEmpty());
    }
}

TEST_F(SerialJobTest, BadSettingsStartNothing)
{
    // Zero copies, text that isn't JSON and a JSON array in place of an object are each refused
    // with exactly one message.
    for (const QString& settings : {QStringLiteral("{\"copycount\":0}"), QStringLiteral("not json"),
                                    QStringLiteral("[1]")}) {
        m_ui.clear();
        EXPECT_FALSE(m_job->start(settings, true)) << settings.toStdString();
        EXPECT_EQ(m_ui.messages().size(), 1);
        expectIdle();
    }
}

TEST_F(SerialJobTest, LabelThatCannotBeDrawnEndsTheJob)
{
    // The source cannot draw record 1, so the job ends Failed with the render message.
    m_source.failAtRecord = 1;
    ASSERT_TRUE(runJob(QStringLiteral("{\"copycount\":1}")));
    EXPECT_EQ(m_job->lastResult(), SendWorker::Result::Failed);
    EXPECT_TRUE(m_ui.messages().contains(msg(printmsg::kRenderFailed)));
    expectIdle();
}

TEST_F(SerialJobTest, KeepAliveShakesHandsOnlyWithAnIdleOpenPrinter)
{
    // The intervals are shortened so several handshakes fit into a short test.
    PrintTimings timings = m_connection->timings();
    timings.keepAliveInterval = 20;
    timings.keepAlivePause = 1;
    m_connection->setTimings(timings);

    KeepAliveWorker worker(*m_connection, m_state);
    worker.start();
    // Nothing to keep awake while the port is closed.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_EQ(worker.handshakes(), 0);

    ASSERT_TRUE(m_connection->ensureOpen());
    // Opening the port gives the worker an idle open printer: at least two handshakes, and WO in
    // the simulator's log.
    EXPECT_TRUE(waitUntil([&] { return worker.handshakes() >= 2; }));
    EXPECT_TRUE(m_sim.commands().contains(QStringLiteral("WO")));

    // A running job is left alone.
    m_state.isPrinting = true;
    // The first 100 ms lets any handshake already under way finish, then the count must not rise
    // over a further 150 ms.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const int during = worker.handshakes();
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_EQ(worker.handshakes(), during);
    m_state.isPrinting = false;

    worker.stop();
    EXPECT_FALSE(worker.isRunning());
}

TEST_F(SerialJobTest, FeedAndCutCommands)
{
    // The menu commands share the fixture's source, state, connection and protocol with the job.
    PrinterMenuCommands commands(m_source, m_state, *m_connection, *m_protocol);

    ASSERT_TRUE(commands.feedCommand());
    // After waitForFeed returns, the log holds the feed alone.
    commands.waitForFeed();
    EXPECT_EQ(m_sim.commands(), QStringList{QStringLiteral("ZZ")}); // the feed
    ASSERT_TRUE(commands.cutCommand()) << m_ui.messages().join(QLatin1Char('|')).toStdString();
    const QStringList log = m_sim.commands();
    // The cut is the second logged command, after the feed.
    EXPECT_EQ(log.value(1), QStringLiteral("XT")) << log.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(m_ui.messages().isEmpty()) << m_ui.messages().join(QLatin1Char('|')).toStdString();

    // Not while a job prints, and never on a system printer.
    m_state.isPrinting = true;
    EXPECT_FALSE(commands.cutCommand());
    m_state.isPrinting = false;
    // The busy refusal is the first message recorded.
    EXPECT_EQ(m_ui.messages().value(0), msg("请在当前打印任务结束后再执行本操作"));
    m_ui.clear();
    // Any printer type other than the label printer refuses both commands, each with the same
    // message.
    m_source.settings.printerType = QStringLiteral("Office Laser");
    EXPECT_FALSE(commands.feedCommand());
    EXPECT_FALSE(commands.cutCommand());
    EXPECT_EQ(m_ui.messages(), QStringList(2, msg("仅当连接标签打印机时才能执行本功能")));
}

namespace {

// Every barcode on the pieces printed since `first`, empty reads left out.
QStringList printedSince(const SimulatorProcess& sim, int first)
{
    // first is a piece index, taken from pieces().size() before the run, so only newer pieces
    // count.
    QStringList texts;
    const QStringList pieces = sim.pieces();
    for (int i = first; i < pieces.size(); ++i) {
        for (const QString& text : decodeBarcodes(pieces[i], 320)) {
            if (!text.isEmpty())
                texts << text;
        }
    }
    return texts;
}

} // namespace

TEST_F(SerialJobTest, AStoppedJobResumedFromTheJournalPrintsEveryRecordOnce)
{
    // The printer stops the job at the fourth label of six in three ways.
    // The label it was given but never confirmed is printed again when it
    // never reached the tape (unplugged) and left out when it did (the
    // cutter report came after the label printed).
    struct Case {
        int line;
        const char* fault;
        bool includeUnconfirmed;
        JobEnding ending;
        int unconfirmedRecord; // from 0; -1 when every sent label was confirmed
    };
    // tape 1060 pauses the job and the test cancels it. disconnect 4 and cutter 4 act at the
    // fourth label.
    const Case cases[] = {
        {__LINE__, "tape 1060", false, JobEnding::TapeOut, -1}, // three labels of tape
        {__LINE__, "disconnect 4", true, JobEnding::PrinterLost, 3},
        {__LINE__, "cutter 4", false, JobEnding::Fault, 3},
    };
    m_source.records = QStringList{"R1", "R2", "R3", "R4", "R5", "R6"};
    const QStringList all = m_source.records;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "fault at line " << c.line << ": " << c.fault);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("journal.db"));
        // Each row writes its own journal file, so lastUnfinished sees only that row's job.
        m_job->setJournal(path, QStringLiteral("test"));
        ASSERT_TRUE(m_sim.control(QStringLiteral("clear")));
        const int firstPiece = int(m_sim.pieces().size());
        ASSERT_TRUE(m_sim.control(QString::fromLatin1(c.fault)));

        ASSERT_TRUE(m_job->start(QStringLiteral("{\"copycount\":1}"), true));
        // The journal id is known as soon as start returns, before the job ends.
        const qint64 first = m_job->lastJournalJob();
        ASSERT_GT(first, 0);
        if (c.ending == JobEnding::TapeOut) {
            // What the command line does: nobody can fit a new cassette.
            ASSERT_TRUE(waitUntil([&] { return m_state.isPaused.load(); }));
            m_job->cancel();
        }
        ASSERT_TRUE(m_job->waitForEnd(20000));

        PrintJournal journal;
        ASSERT_TRUE(journal.open(path)) << journal.errorText().toStdString();
        const JournalJob stopped = *journal.job(first);
        EXPECT_EQ(stopped.ending, c.ending);
        // In every row three of the six pages are confirmed.
        EXPECT_EQ(stopped.confirmed, 3);
        EXPECT_EQ(stopped.pageCount, 6);
        EXPECT_EQ(journal.lastUnfinished().value_or(JournalJob()).id, first);
        const QList<JournalLabel> labels = journal.labels(first);
        // The three confirmed labels are logged at least; one sent but unconfirmed label may
        // follow.
        ASSERT_GE(labels.size(), 3);
        EXPECT_EQ(labels[0].values, QStringLiteral("R1"));

        // includeUnconfirmed chooses whether the uncertain label prints again: yes for the
        // unplugged row, no for the other two.
        const ResumePlan plan = ResumePlan::make(stopped, labels, c.includeUnconfirmed);
        EXPECT_EQ(plan.uncertain.has_value(), c.unconfirmedRecord >= 0);
        if (plan.uncertain) {
            EXPECT_EQ(plan.uncertain->page, c.unconfirmedRecord);
        }

        // A label changed since is refused; the label as it was prints on.
        ASSERT_TRUE(m_sim.control(QStringLiteral("clear")));
        m_ui.clear();
        // The follow-up carries the stopped job's content hash; with record 6 changed the start is
        // refused, and with the records restored it prints.
        m_source.records[5] = QStringLiteral("R9");
        EXPECT_FALSE(m_job->start(stopped.settings, true, SerialPrintJob::FollowUp{first, stopped.contentHash, plan.part}));
        EXPECT_TRUE(m_ui.messages().contains(msg(printmsg::kLabelChanged)));
        m_source.records = all;
        ASSERT_TRUE(m_job->start(stopped.settings, true, SerialPrintJob::FollowUp{first, stopped.contentHash, plan.part}));
        ASSERT_TRUE(m_job->waitForEnd(20000));
        EXPECT_EQ(m_job->lastResult(), SendWorker::Result::Done);

        const JournalJob resumed = *journal.job(m_job->lastJournalJob());
        // The new journal job points back to the stopped one and ends Finished, leaving nothing
        // unfinished.
        EXPECT_EQ(resumed.resumes, first);
        EXPECT_EQ(resumed.ending, JobEnding::Finished);
        EXPECT_FALSE(journal.lastUnfinished());

        // Sorted, the barcodes from both runs must be the six records, each exactly once, whatever
        // order the pieces came in.
        QStringList printed = printedSince(m_sim, firstPiece);
        printed.sort();
        EXPECT_EQ(printed, all) << printed.join(QLatin1Char(' ')).toStdString();
        expectIdle();
    }
}

TEST_F(SerialJobTest, AResumedCopyRunStartsAtTheCopyItStoppedAt)
{
    // Two records of three copies; the tape ends after four copies: the
    // resumed job prints the last two copies of record 2 and nothing else.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("journal.db"));
    m_job->setJournal(path, QStringLiteral("test"));
    ASSERT_TRUE(m_sim.control(QStringLiteral("tape 1380")));
    const int firstPiece = int(m_sim.pieces().size());
    ASSERT_TRUE(m_job->start(QStringLiteral("{\"copycount\":3}"), true));
    const qint64 first = m_job->lastJournalJob();
    ASSERT_TRUE(waitUntil([&] { return m_state.isPaused.load(); }));
    // The paused job is cancelled, as the command line would do, since no new tape comes.
    m_job->cancel();
    ASSERT_TRUE(m_job->waitForEnd(20000));

    PrintJournal journal;
    ASSERT_TRUE(journal.open(path));
    const JournalJob stopped = *journal.job(first);
    EXPECT_EQ(stopped.confirmed, 4);
    const ResumePlan plan = ResumePlan::make(stopped, journal.labels(first), false);
    // Four confirmed of six: record 1's three copies and the first copy of record 2. Counting from
    // 0, the plan is therefore page 1 from copy 1, two labels.
    EXPECT_EQ(plan.part.pages, QList<int>{1});
    EXPECT_EQ(plan.part.firstCopy, 1);
    EXPECT_EQ(plan.labelCount, 2);

    ASSERT_TRUE(m_sim.control(QStringLiteral("clear")));
    ASSERT_TRUE(m_job->start(stopped.settings, true, SerialPrintJob::FollowUp{first, stopped.contentHash, plan.part}));
    ASSERT_TRUE(m_job->waitForEnd(20000));
    EXPECT_EQ(m_job->lastResult(), SendWorker::Result::Done);
    QStringList printed = printedSince(m_sim, firstPiece);
    printed.sort();
    // Across both runs, three copies of each record and no more.
    EXPECT_EQ(printed, (QStringList{"R1", "R1", "R1", "R2", "R2", "R2"}));
}
