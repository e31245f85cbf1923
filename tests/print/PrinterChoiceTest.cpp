// Choosing the label printer's port while the program runs, asking a port
// what answers on it, and commands that report what the printer did.
#include "support/ScriptedUiHost.h"
#include "support/TempRoot.h"
#include "SimulatorProcess.h"
#include "TestLabelSource.h"

#include "platform/Settings.h"
#include "print/PrintJobState.h"
#include "print/PrinterConnection.h"
#include "print/PrinterMenuCommands.h"
#include "print/PrinterProtocol.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace tessaryn;

namespace {

class PrinterChoiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_first.isReady());
        ASSERT_TRUE(m_second.isReady());
    }
    static PrintTimings timings()
    {
        PrintTimings t = PrintTimings::immediate();
        t.identifyWait = 400;
        t.feedWait = 400;
        return t;
    }

    test::TempRoot m_root;
    test::ScriptedUiHost m_ui;
    SimulatorProcess m_first{{QStringLiteral("--model"), QStringLiteral("FIRST-1")}};
    SimulatorProcess m_second{{QStringLiteral("--model"), QStringLiteral("SECOND-2")}};
    PrintJobState m_state;
};

} // namespace

// The port chosen while the program runs is the one the next exchange uses,
// and the next start begins with it.
TEST_F(PrinterChoiceTest, ChosenPortTakesEffectAtOnceAndIsRemembered)
{
    WriteConfig(QStringLiteral("serialPort"), m_first.linkPath());
    PrinterConnection connection(m_state, timings());
    ASSERT_TRUE(connection.ensureOpen());
    EXPECT_EQ(connection.identify(), QStringLiteral("FIRST-1"));

    ASSERT_TRUE(connection.choosePort(m_second.linkPath()));
    ASSERT_TRUE(connection.ensureOpen());
    EXPECT_EQ(connection.identify(), QStringLiteral("SECOND-2"));
    EXPECT_EQ(ReadConfig(QStringLiteral("serialPort")), m_second.linkPath());
    EXPECT_EQ(PrinterConnection(m_state, timings()).rememberedPort(), m_second.linkPath());

    // Nothing changes while a job has the printer, nor for a path that
    // cannot be a port.
    QTemporaryDir dir;
    const QString plainFile = dir.filePath(QStringLiteral("file"));
    QFile(plainFile).open(QIODevice::WriteOnly);
    m_state.isPrinting = true;
    EXPECT_FALSE(connection.choosePort(m_first.linkPath()));
    m_state.isPrinting = false;
    for (const QString& bad : {plainFile, QStringLiteral("ttyUSB0"), QStringLiteral("/dev/tty\nUSB0")}) {
        EXPECT_FALSE(PrinterConnection::portPathProblem(bad).isEmpty()) << bad.toStdString();
        EXPECT_FALSE(connection.choosePort(bad)) << bad.toStdString();
    }
    EXPECT_EQ(connection.rememberedPort(), m_second.linkPath());
    EXPECT_EQ(ReadConfig(QStringLiteral("serialPort")), m_second.linkPath());

    // "" goes back to scanning: the open link is let go.
    ASSERT_TRUE(connection.choosePort(QString()));
    EXPECT_FALSE(connection.isOpen());
    EXPECT_EQ(ReadConfig(QStringLiteral("serialPort")), QString());
}

TEST_F(PrinterChoiceTest, ProbeTellsWhatAnswersWithoutChangingTheChoice)
{
    ASSERT_TRUE(m_second.control(QStringLiteral("silent")));
    PrinterConnection connection(m_state, timings());
    connection.setRememberedPort(m_first.linkPath());
    using Outcome = PrinterConnection::PortProbe::Outcome;
    struct Row {
        int line;
        QString path;
        Outcome outcome;
        QString model;
    };
    const Row rows[] = {
        {__LINE__, m_first.linkPath(), Outcome::Answered, QStringLiteral("FIRST-1")},
        {__LINE__, m_second.linkPath(), Outcome::Silent, QString()},
        {__LINE__, m_root.path(QStringLiteral("no-such-port")), Outcome::CannotOpen, QString()},
        {__LINE__, QStringLiteral("/dev/null"), Outcome::CannotOpen, QString()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        const PrinterConnection::PortProbe probe = connection.probePort(row.path);
        EXPECT_EQ(probe.outcome, row.outcome);
        EXPECT_EQ(probe.model, row.model);
        EXPECT_EQ(connection.rememberedPort(), m_first.linkPath());
    }
    m_state.isPrinting = true;
    EXPECT_EQ(connection.probePort(m_first.linkPath()).outcome, Outcome::Busy);
    m_state.isPrinting = false;
    // The chosen port is the one the next exchange opens.
    ASSERT_TRUE(connection.ensureOpen());
    EXPECT_EQ(connection.identify(), QStringLiteral("FIRST-1"));
}

// The feed reports whether the printer answered it, not that it started.
TEST_F(PrinterChoiceTest, FeedResultIsThePrintersAnswer)
{
    TestLabelSource source;
    PrinterConnection connection(m_state, timings());
    connection.setRememberedPort(m_first.linkPath());
    PrinterProtocol protocol(connection, m_state, source);
    PrinterMenuCommands commands(source, m_state, connection, protocol);

    ASSERT_TRUE(commands.feedCommand());
    EXPECT_TRUE(commands.waitForFeed());
    EXPECT_TRUE(m_ui.messages().isEmpty()) << m_ui.messages().join(QLatin1Char('|')).toStdString();

    ASSERT_TRUE(m_first.control(QStringLiteral("mute-feed")));
    ASSERT_TRUE(commands.feedCommand());
    EXPECT_FALSE(commands.waitForFeed());
    EXPECT_EQ(m_ui.messages(), QStringList{QString::fromUtf8(printmsg::kFeedNoReply)});

    // The cassette the printer reported last is kept for those who cannot
    // ask while a job talks to it.
    EXPECT_EQ(connection.lastCassetteWidth(), 0);
    std::lock_guard printing(connection.printLock());
    const int width = protocol.queryCassette(true).width;
    EXPECT_GT(width, 0);
    EXPECT_EQ(connection.lastCassetteWidth(), width);
}
