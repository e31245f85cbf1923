// The manual's Python example, run as a user would run it: against a
// designer started without a window (tessaryn --embedding) on a bus of the
// test's own, printing to the printer simulator. It makes a 40 x 12 mm
// label from nothing, imports a CSV, checks the job and prints every record.
#include "print/SimulatorProcess.h"
#include "support/ReadSymbol.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace tessaryn;

namespace {

// Upper bound in milliseconds for the designer to come onto the bus, for the script to end and for
// the simulator to hold every piece; each wait returns as soon as its condition holds.
constexpr int kWaitMs = 60000;

// The text of the manual's <pre id="python-job">, as a reader copies it.
QString manualExample()
{
    // TESSARYN_SOURCE_DIR is joined with the path at compile time. A manual that cannot be opened
    // gives an empty string, which the test rejects because it lacks "designer.New(".
    QFile manual(QStringLiteral(TESSARYN_SOURCE_DIR "/doc/manual.html"));
    if (!manual.open(QIODevice::ReadOnly))
        return {};
    const QString html = QString::fromUtf8(manual.readAll());
    // The lazy (.*?) with DotMatchesEverythingOption spans line breaks but stops at the first
    // </pre>, so only the python-job block is taken.
    const QRegularExpression pre(QStringLiteral("<pre id=\"python-job\">(.*?)</pre>"),
                                 QRegularExpression::DotMatchesEverythingOption);
    QString code = pre.match(html).captured(1);
    code.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    code.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    // &amp; is undone last, so an escaped "&amp;lt;" becomes "&lt;" and not "<".
    code.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return code;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    // Creates missing parent folders, such as config/tessaryn below the stage. The result is true
    // only if the file opens and every byte is written.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

TEST(ManualExample, APythonScriptMakesChecksAndPrintsACableLabelJob)
{
    const QString example = manualExample();
    ASSERT_TRUE(example.contains(QStringLiteral("designer.New("))) << "no example in the manual";

    QTemporaryDir stage;
    SimulatorProcess sim;
    ASSERT_TRUE(sim.isReady());
    // An installed copy of the designer (no portable marker beside it), with
    // its settings in the stage's own folders: the printer is the simulator,
    // without the printer's own pauses.
    const QString designer = stage.filePath(QStringLiteral("bin/tessaryn"));
    QDir().mkpath(stage.filePath(QStringLiteral("bin")));
    ASSERT_TRUE(QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/tessaryn"), designer));
    // The designer's serial port is the simulator's link. Each listed pause is set to 0. The file
    // lands in stage/config/tessaryn, which is where the designer looks because XDG_CONFIG_HOME is
    // set to stage/config below.
    QByteArray config = "[config]\nserialPort=" + QFile::encodeName(sim.linkPath()) + "\n";
    for (const char* pause : {"sleepBeforePrint", "sleepBeforeZZ", "beforeBlankFeed", "beforeFinalCut", "afterFinalCut",
                              "afterFeed", "afterFeedReply"})
        config += QByteArray(pause) + "=0\n";
    ASSERT_TRUE(writeFile(stage.filePath(QStringLiteral("config/tessaryn/config.ini")), config));
    const QString csv = stage.filePath(QStringLiteral("cables.csv"));
    // Three records, so the script should report "records: 3" and "printed: 3", and pieces 0 to 2
    // should read W-001 to W-003.
    ASSERT_TRUE(writeFile(csv, "CableID,From\nW-001,X1-A\nW-002,X1-B\nW-003,X2-A\n"));
    const QString script = stage.filePath(QStringLiteral("cable-job.py"));
    ASSERT_TRUE(writeFile(script, example.toUtf8()));

    QProcess bus;
    // A private session bus. --print-address writes the bus address as the first line of stdout,
    // which is read below, and --nofork keeps the daemon as this child so that kill() ends it.
    bus.start(QStringLiteral("dbus-daemon"),
              {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
    ASSERT_TRUE(bus.waitForStarted(5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return bus.canReadLine(); }, 5000));
    const QString address = QString::fromUtf8(bus.readLine()).trimmed();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Each folder maps to its lowercased name in the stage; for example, CONFIG gives
    // XDG_CONFIG_HOME = stage/config.
    for (const char* folder : {"CONFIG", "DATA", "CACHE", "STATE"})
        env.insert(QStringLiteral("XDG_%1_HOME").arg(QLatin1String(folder)),
                   stage.filePath(QString::fromLatin1(folder).toLower()));
    const QString runtime = stage.filePath(QStringLiteral("run"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);

    QProcess running;
    running.setProcessEnvironment(env);
    // The designer's stderr shows in the test's output.
    running.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    running.start(designer, {QStringLiteral("--embedding")});
    ASSERT_TRUE(running.waitForStarted(10000));
    // A named connection to the private bus, apart from the default session bus; it is dropped by
    // the same name at the end.
    QDBusConnection connection = QDBusConnection::connectToBus(address, QStringLiteral("manual-example"));
    ASSERT_TRUE(connection.isConnected());
    // EXPECT rather than ASSERT: on a timeout the failure is recorded and the test runs on to its
    // cleanup.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return connection.interface()->isServiceRegistered(QStringLiteral("org.tessaryn.Designer")).value();
    }, kWaitMs)) << "the designer did not come onto the bus";

    QProcess python;
    python.setProcessEnvironment(env);
    // The system's Python, where Debian's python3-dbus is.
    const QString interpreter = QFileInfo::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                                      : QStringLiteral("python3");
    // The script gets the CSV path as its argument.
    python.start(interpreter, {script, csv});
    ASSERT_TRUE(python.waitForStarted(5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return python.state() == QProcess::NotRunning; }, kWaitMs));
    // Both streams are read only after the process has ended; until then Qt buffers them.
    const QString out = QString::fromUtf8(python.readAllStandardOutput());
    const QString err = QString::fromUtf8(python.readAllStandardError());
    EXPECT_EQ(python.exitCode(), 0) << out.toStdString() << err.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("records: 3"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("printed: 3"))) << out.toStdString() << err.toStdString();

    // Every record came out as its own label, its symbol readable.
    EXPECT_TRUE(QTest::qWaitFor([&] { return sim.pieces().size() == 3; }, kWaitMs));
    const QStringList pieces = sim.pieces();
    ASSERT_EQ(pieces.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(test::readPrinted(pieces[i], ZXing::BarcodeFormat::Code128), QStringLiteral("W-00%1").arg(i + 1));

    // The designer is asked over its own interface to quit; if it has not exited within 20 s, it
    // is killed.
    QDBusInterface(QStringLiteral("org.tessaryn.Designer"), QStringLiteral("/org/tessaryn/Designer"),
                   QStringLiteral("org.tessaryn.Designer"), connection)
        .call(QStringLiteral("Quit"));
    if (!running.waitForFinished(20000))
        running.kill();
    // The named connection is dropped before the bus daemon is killed.
    QDBusConnection::disconnectFromBus(QStringLiteral("manual-example"));
    bus.kill();
    bus.waitForFinished(3000);
}

} // namespace
