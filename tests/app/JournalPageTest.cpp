// The print journal page in the real engine, opened from the window's
// Printer menu: a job stopped by the tape is listed with the labels the
// printer confirmed, and "resume" prints the rest on the simulator.
#include "app/support/WindowFixture.h"
#include "support/PageScript.h"
#include "support/WindowDialogs.h"

#include "print/journal/PrintJournal.h"

#include <QAction>
#include <QTest>
#include <gtest/gtest.h>

using namespace tessaryn;
using test::js;
using test::waitFor;

namespace {

class JournalPageTest : public test::WindowFixture {
protected:
    JournalPageTest()
        : WindowFixture({.pages = {"journal.htm", "js/journal.js"}})
    {
    }
};

} // namespace

TEST_F(JournalPageTest, AJobStoppedByTheTapeIsListedAndResumedFromThePage)
{
    ASSERT_TRUE(frame.openLabel(copySample()));

    // Tape for two of the four labels; nobody fits a new cassette.
    ASSERT_TRUE(m_sim.control(QStringLiteral("tape 700")));
    // Nobody sits at the progress page here: the job pauses for tape and
    // is cancelled, as the command line does.
    const std::function<void()> progress = host.job().showProgress;
    host.job().showProgress = nullptr;
    ASSERT_TRUE(host.startPrint(QStringLiteral("{\"copycount\":1}"), true));
    EXPECT_TRUE(QTest::qWaitFor([&] { return host.printState().isPaused.load() || jobEnded(); }, kWaitMs));
    host.job().cancel();
    EXPECT_TRUE(QTest::qWaitFor([&] { return jobEnded(); }, kWaitMs));
    host.job().showProgress = progress;
    ASSERT_TRUE(m_sim.control(QStringLiteral("clear")));

    QAction* journalMenu = menuAction(QStringLiteral("打印日志..."));
    ASSERT_NE(journalMenu, nullptr);
    QString ending;
    QStringList shown;
    bool closed = false;
    drive(
        [&] { journalMenu->trigger(); closed = true; }, [&] { return closed && jobEnded() && m_sim.pieces().size() >= 2; },
        [&](const QString& page, QWebEnginePage* p) {
            if (page != QStringLiteral("journal.htm") || !ending.isEmpty())
                return;
            ASSERT_TRUE(waitFor(p, QStringLiteral("document.body.dataset.shownJob === '1'")));
            ending = js(p, QStringLiteral("document.querySelector('#jobs tbody tr td.ending').textContent")).toString();
            shown = js(p, QStringLiteral("[...document.querySelectorAll('#labels tbody tr')]"
                                         ".map(r => r.cells[2].textContent + ' ' + r.cells[3].textContent)"))
                        .toStringList();
            EXPECT_FALSE(js(p, QStringLiteral("document.getElementById('resume').disabled")).toBool());
            js(p, QStringLiteral("document.getElementById('resume').click(); 0"));
        });
    EXPECT_EQ(ending, QStringLiteral("缺纸或盒带有问题"));
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("已确认 "))) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains(QStringLiteral("W-001"))) << shown[0].toStdString();

    PrintJournal journal;
    ASSERT_TRUE(journal.open());
    const QList<JournalJob> jobs = journal.jobs();
    ASSERT_EQ(jobs.size(), 2) << told();
    EXPECT_EQ(jobs[0].resumes, jobs[1].id);
    EXPECT_EQ(jobs[0].ending, JobEnding::Finished);
    EXPECT_EQ(jobs[0].confirmed, 2);
    EXPECT_EQ(journal.labels(jobs[0].id).value(0).values.contains(QStringLiteral("W-003")), true);
}
