// The window's print station: its own rules beside the job's.
#include "SimulatorProcess.h"
#include "support/ScriptedUiHost.h"

#include "document/CTessarynDoc.h"
#include "platform/Folders.h"
#include "print/PrintStation.h"
#include "platform/SqliteConnection.h"
#include "print/journal/PrintJournal.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <thread>

using namespace tessaryn;

namespace {

class PrintStationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        OverrideInstallationRoot(m_root.path());
        m_doc.setDialogsEnabled(false);
        m_station = std::make_unique<PrintStation>(m_doc);
    }
    void TearDown() override
    {
        m_station.reset();
        OverrideInstallationRoot(QString());
    }

    QTemporaryDir m_root;
    CTessarynDoc m_doc;
    std::unique_ptr<PrintStation> m_station;
};

} // namespace

// The progress window is modal and asked for from many places (the job's
// threads, the pages, the menu, closing the window): one shows at a time,
// and once it has closed the next request shows it again.
TEST_F(PrintStationTest, ShowsTheProgressWindowOnceAtATime)
{
    int shown = 0;
    m_station->progressWindow = [&] {
        ++shown;
        m_station->showProgress(); // a page asks while it shows
    };
    m_station->showProgress();
    EXPECT_EQ(shown, 1);

    // A job asks from its own thread; the window answers on its own.
    std::thread([&] { m_station->job().showProgress(); }).join();
    EXPECT_EQ(shown, 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(shown, 2);
}

// A job that stopped after its last label printed never fed the tape out:
// resuming it has nothing left to print, and offers to feed that label out
// (and cut it off when the job cut its labels) instead of only saying so.
TEST_F(PrintStationTest, ResumingAJobWhoseLabelsAllPrintedOffersTheFeed)
{
    test::ScriptedUiHost ui;
    SimulatorProcess sim;
    ASSERT_TRUE(sim.isReady());
    m_station->connection().setRememberedPort(sim.linkPath());
    qint64 id = 0;
    {
        PrintJournal journal;
        ASSERT_TRUE(journal.open()) << journal.errorText().toStdString();
        JournalJob job;
        job.program = QStringLiteral("window");
        job.labelPath = QStringLiteral("/labels/gone.kql");
        job.contentHash = QStringLiteral("abc");
        job.settings = QStringLiteral("{\"copycount\":1,\"AutoCut\":true}");
        job.pageCount = 1;
        id = journal.beginJob(job, 0, 0);
        ASSERT_GT(id, 0);
        ASSERT_TRUE(journal.labelSent(id, 0, 0, QStringLiteral("R1")));
        ASSERT_TRUE(journal.labelConfirmed(id, 0, 0));
    }
    struct Case {
        int line;
        UiHost::Answer answer;
        bool fed;
    };
    for (const Case& c : {Case{__LINE__, UiHost::Answer::No, false}, Case{__LINE__, UiHost::Answer::Yes, true}}) {
        SCOPED_TRACE(c.line);
        ui.clear();
        ui.answer = c.answer;
        const int commandsBefore = int(sim.commands().size());
        m_station->resumeJob(id);
        ASSERT_EQ(ui.questions().size(), 1) << ui.messages().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(ui.questions()[0].contains(QStringLiteral("最后一个标签可能还在打印机里")));
        const QStringList sent = sim.commands().mid(commandsBefore);
        EXPECT_EQ(sent.contains(QStringLiteral("ZZ")), c.fed) << sent.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(sent.contains(QStringLiteral("XT")), c.fed) << sent.join(QLatin1Char(' ')).toStdString();
    }
}

// A label group printed from the window is one journaled job with its
// files. Stopped at a file, it resumes there (asking about the label the
// printer did not confirm) and goes on with the files after it, as the
// same job.
TEST_F(PrintStationTest, ALabelGroupIsOneJobThatResumesAtTheFileItStoppedAt)
{
    test::ScriptedUiHost ui;
    SimulatorProcess sim({QStringLiteral("--width-code"), QStringLiteral("3"), QStringLiteral("--instant")}); // 14 mm
    ASSERT_TRUE(sim.isReady());
    m_station->connection().setRememberedPort(sim.linkPath());
    const QString folder = m_root.filePath(QStringLiteral("group"));
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const char* name : {"a.kql", "b.kql", "c.kql"})
        ASSERT_TRUE(m_doc.SaveLabelAs(folder + QLatin1Char('/') + QLatin1String(name)));

    ui.answerQuestions<MoreCopiesQuestion>({MoreCopiesAnswer{true, false, false}});
    m_station->printFolder(folder);
    ASSERT_TRUE(m_station->job().waitForEnd(20000));
    PrintJournal journal;
    ASSERT_TRUE(journal.open());
    QList<JournalJob> jobs = journal.jobs();
    ASSERT_EQ(jobs.size(), 1) << ui.messages().join(QLatin1Char('|')).toStdString();
    const qint64 batch = jobs[0].id;
    EXPECT_EQ(jobs[0].files.size(), 3);
    EXPECT_EQ(jobs[0].ending, JobEnding::Finished) << ui.messages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(jobs[0].confirmed, 3);
    QList<JournalJob> files = journal.batchJobs(batch);
    ASSERT_EQ(files.size(), 3);
    EXPECT_TRUE(files[1].labelPath.endsWith(QStringLiteral("b.kql")));

    // As if the program stopped while the second file's label was on its
    // way: sent, never confirmed, and the third file never begun.
    const QByteArray stop =
        QStringLiteral("update labels set state = 'sent', confirmed = null where job = %1;"
                       "update jobs set ended = null, ending = null where id in (%1, %2);"
                       "delete from jobs where id = %3;")
            .arg(files[1].id)
            .arg(batch)
            .arg(files[2].id)
            .toUtf8();
    ASSERT_TRUE(journal.isOpen());
    {
        SqliteConnection db(PrintJournal::defaultPath(), SqliteConnection::Mode::ReadWrite);
        ASSERT_TRUE(db.exec(stop));
    }
    ASSERT_EQ(journal.lastUnfinished().value_or(JournalJob()).id, batch);

    ui.clear();
    ui.answer = UiHost::Answer::Yes; // print the unconfirmed label again
    const int piecesBefore = int(sim.pieces().size());
    EXPECT_TRUE(m_station->resumeJob(0));
    ASSERT_TRUE(m_station->job().waitForEnd(20000));
    ASSERT_EQ(ui.questions().size(), 1) << ui.messages().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(ui.questions()[0].contains(QStringLiteral("没有确认")));
    EXPECT_GT(sim.pieces().size(), piecesBefore);

    jobs = journal.jobs();
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(jobs[0].ending, JobEnding::Finished);
    files = journal.batchJobs(batch);
    ASSERT_EQ(files.size(), 4); // the first try of the second file stays
    EXPECT_EQ(files[2].batchIndex, 1);
    EXPECT_EQ(files[2].resumes, files[1].id);
    EXPECT_EQ(files[3].batchIndex, 2);
    EXPECT_TRUE(files[3].labelPath.endsWith(QStringLiteral("c.kql")));
    EXPECT_EQ(files[3].ending, JobEnding::Finished);
}

// A job stopped with a label sent and never confirmed asks the person at
// the printer about that label once: cancelled, nothing prints and the job
// stays to be resumed; yes prints it again with the rest; no goes on after
// it.
TEST_F(PrintStationTest, ResumingAJobAsksOnceAboutTheLabelThePrinterDidNotConfirm)
{
    test::ScriptedUiHost ui;
    SimulatorProcess sim({QStringLiteral("--width-code"), QStringLiteral("3"), QStringLiteral("--instant")});
    ASSERT_TRUE(sim.isReady());
    m_station->connection().setRememberedPort(sim.linkPath());
    ASSERT_TRUE(m_doc.SaveLabelAs(m_root.filePath(QStringLiteral("one.kql"))));
    ASSERT_TRUE(m_station->start(QStringLiteral("{\"copycount\":3,\"AutoCut\":true,\"PrintDesignMode\":true}"), true))
        << ui.messages().join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(m_station->job().waitForEnd(20000));
    PrintJournal journal;
    ASSERT_TRUE(journal.open());
    const QList<JournalJob> jobs = journal.jobs();
    ASSERT_EQ(jobs.size(), 1) << ui.messages().join(QLatin1Char('|')).toStdString();
    const qint64 id = jobs[0].id;

    // As if the program stopped while the second copy was on its way.
    const QByteArray stop = QStringLiteral("update labels set state = 'sent', confirmed = null where job = %1 and copy = 1;"
                                           "delete from labels where job = %1 and copy = 2;"
                                           "update jobs set ended = null, ending = null where id = %1;")
                                .arg(id)
                                .toUtf8();
    struct Case {
        int line;
        UiHost::Answer answer;
        bool started;
        int printed;
    };
    for (const Case& c : {Case{__LINE__, UiHost::Answer::Cancel, false, 0}, Case{__LINE__, UiHost::Answer::Yes, true, 2},
                          Case{__LINE__, UiHost::Answer::No, true, 1}}) {
        SCOPED_TRACE(c.line);
        {
            SqliteConnection db(PrintJournal::defaultPath(), SqliteConnection::Mode::ReadWrite);
            ASSERT_TRUE(db.exec(stop));
        }
        ui.clear();
        ui.answer = c.answer;
        const int piecesBefore = int(sim.pieces().size());
        EXPECT_EQ(m_station->resumeJob(id), c.started) << ui.messages().join(QLatin1Char('|')).toStdString();
        ASSERT_TRUE(m_station->job().waitForEnd(20000));
        ASSERT_EQ(ui.questions().size(), 1) << ui.messages().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(ui.questions()[0].contains(QStringLiteral("没有确认")));
        EXPECT_EQ(int(sim.pieces().size()) - piecesBefore, c.printed);
    }
}
