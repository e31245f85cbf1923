/*
 * Tests the startup pieces that run before any window exists: parsing the command line into an
 * action and a label path, the single-instance lock and the local-socket hand-over of a label to
 * the copy already running, per-user desktop and MIME registration checked against the files
 * shipped in dist, the TESSARYN_DEBUG switch for debug output, and the folder file choosers
 * remember for each file kind. Each test makes its own temporary folders. The logging test saves
 * QT_LOGGING_RULES and puts it back, because logging rules apply to the whole process.
 */
#include "app/DebugOutput.h"
#include "app/RememberedFolder.h"
#include "support/TempRoot.h"
#include "app/CommandLine.h"
#include "app/DesktopRegistration.h"
#include "app/SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <QLoggingCategory>
#include <gtest/gtest.h>
#include <thread>

using namespace tessaryn;

// The table covers each switch spelling the parser takes: a leading slash, one dash or two, any
// letter case. An argument that is not a recognised switch becomes the label path, even one that
// starts with a slash such as "/help". A switch such as -verbose does not stop the path after it
// from becoming the label.
TEST(CommandLine, SwitchesAndLabelPaths)
{
    using A = CommandLine::Action;
    // line lets a failing row be found. path is a UTF-8 C string that is converted before the
    // comparison, and an empty one means no label was given.
    struct Case {
        int line;
        QStringList args;
        A action;
        const char* path;
    } const cases[] = {
        {__LINE__, {}, A::Run, ""},
        {__LINE__, {QStringLiteral("/home/u/pipe.kql")}, A::Run, "/home/u/pipe.kql"},
        {__LINE__, {QStringLiteral("labels/pipe.kql")}, A::Run, "labels/pipe.kql"},
        {__LINE__, {QStringLiteral("/Register")}, A::Register, ""},
        {__LINE__, {QStringLiteral("-regserver")}, A::Register, ""},
        {__LINE__, {QStringLiteral("--UNREGISTER")}, A::Unregister, ""},
        {__LINE__, {QStringLiteral("-Unregserver")}, A::Unregister, ""},
        {__LINE__, {QStringLiteral("/Embedding")}, A::Embedding, ""},
        {__LINE__, {QStringLiteral("-automation")}, A::Embedding, ""},
        {__LINE__, {QStringLiteral("-verbose"), QStringLiteral("a.kql")}, A::Run, "a.kql"},
        {__LINE__, {QStringLiteral("--help")}, A::Help, ""},
        {__LINE__, {QStringLiteral("-h")}, A::Help, ""},
        {__LINE__, {QStringLiteral("--version")}, A::Version, ""},
        {__LINE__, {QStringLiteral("/help")}, A::Run, "/help"},
    };
    // Each row is parsed on its own and both outputs are checked, so a wrong action and a wrong
    // path show up as separate failures.
    for (const Case& c : cases) {
        const CommandLine line = CommandLine::parse(c.args);
        EXPECT_EQ(line.action, c.action) << "line " << c.line;
        EXPECT_EQ(line.labelPath, QString::fromUtf8(c.path)) << "line " << c.line;
    }
}

TEST(SingleInstance, SecondCopyIsRefusedUntilTheFirstEnds)
{
    QTemporaryDir runtime;
    // Held by unique_ptr so that reset() can end the first copy while the second one lives on.
    auto first = std::make_unique<SingleInstance>(runtime.path());
    ASSERT_TRUE(first->acquire());
    // Both instances get the same temporary runtime folder, and that is what makes them compete
    // for one lock.
    SingleInstance second(runtime.path());
    EXPECT_FALSE(second.acquire());
    EXPECT_TRUE(first->acquire()); // the first is unaffected
    first.reset();
    // Destroying the first copy releases its lock, so the second copy, refused before, can now
    // take it.
    EXPECT_TRUE(second.acquire());
}

// handOver runs on a worker thread because it blocks while it waits for an answer. The first copy,
// on this thread, serves its socket only when the event loop turns.
TEST(SingleInstance, SecondStartHandsItsLabelToTheFirst)
{
    QTemporaryDir runtime;
    SingleInstance first(runtime.path());
    ASSERT_TRUE(first.acquire());
    QStringList opened;
    first.setOpenHandler([&opened](const QString& path) { opened << path; });

    SingleInstance second(runtime.path());
    EXPECT_FALSE(second.acquire());
    // A path with Chinese characters and a space checks that the label crosses the socket
    // unaltered.
    const QString label = QStringLiteral("/labels/电缆 W1.kql");
    // -1 means the worker has not finished, 1 a successful hand-over and 0 a refusal. It is atomic
    // because the worker writes it and this thread reads it.
    std::atomic<int> handed{-1};
    std::thread start([&] { handed = second.handOver(label) ? 1 : 0; });
    // Pumps events until the hand-over has finished and the handler has seen the path. A refusal
    // (0) ends the loop early, so the test fails on the expectations below instead of spinning
    // forever.
    while (handed < 0 || opened.isEmpty()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (handed == 0)
            break;
    }
    // The thread is joined before the checks, so handed holds its final value.
    start.join();
    EXPECT_EQ(handed, 1);
    EXPECT_EQ(opened, QStringList{label});

    // No copy running: nothing takes the label, and the caller says so.
    QTemporaryDir empty;
    // The second argument limits the wait, so a hand-over with nobody listening under the empty
    // folder returns false instead of blocking the test.
    EXPECT_FALSE(SingleInstance(empty.path()).handOver(label, 500));
}

// Clients that connect and say nothing (a stray program, a flood) are held
// only a few at a time and only briefly, so they cannot use up the running
// copy's files, and a real second start still gets through.
TEST(SingleInstance, SilentConnectionsAreBoundedAndDropped)
{
    QTemporaryDir runtime;
    SingleInstance first(runtime.path());
    ASSERT_TRUE(first.acquire());
    QStringList opened;
    first.setOpenHandler([&opened](const QString& path) { opened << path; });

    std::vector<std::unique_ptr<QLocalSocket>> silent;
    // A hundred silent clients, far more than kMaxConnections, so the copy has to turn some away.
    for (int i = 0; i < 100; ++i) {
        silent.push_back(std::make_unique<QLocalSocket>());
        silent.back()->connectToServer(first.socketPath());
    }
    // Counts the silent sockets that are currently in one state, to see how many the copy still
    // holds.
    const auto count = [&silent](QLocalSocket::LocalSocketState state) {
        return std::count_if(silent.begin(), silent.end(),
                             [state](const std::unique_ptr<QLocalSocket>& s) { return s->state() == state; });
    };
    // Let the copy take them all; well within the time a silent one is given.
    QElapsedTimer clock;
    clock.start();
    // Waits for at most half the request timeout, so no silent client has timed out yet. It stops
    // once no socket is still connecting and no more than kMaxConnections remain connected. The
    // check that follows therefore shows the surplus was turned away at once, not dropped by the
    // timeout.
    while (clock.elapsed() < SingleInstance::kRequestTimeoutMs / 2
           && (count(QLocalSocket::ConnectingState) > 0 || count(QLocalSocket::ConnectedState) > SingleInstance::kMaxConnections))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_LE(count(QLocalSocket::ConnectedState), SingleInstance::kMaxConnections);

    SingleInstance second(runtime.path());
    const QString label = QStringLiteral("/labels/W2.kql");
    std::atomic<int> handed{-1};
    std::thread start([&] { handed = second.handOver(label) ? 1 : 0; });
    // Unlike the previous test, this loop waits for the handler only when the hand-over succeeded.
    // A failure ends the loop and shows in the expectations below.
    while (handed < 0 || (handed == 1 && opened.isEmpty()))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    start.join();
    EXPECT_EQ(handed, 1);
    EXPECT_EQ(opened, QStringList{label});

    // The silent ones that were still held are dropped in time.
    clock.restart();
    // Allows the full request timeout plus three seconds for the copy to drop the silent clients
    // it still held.
    while (clock.elapsed() < SingleInstance::kRequestTimeoutMs + 3000 && count(QLocalSocket::ConnectedState) > 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(count(QLocalSocket::ConnectedState), 0);
}

TEST(DesktopRegistration, InstallsAndRemovesEntryMimeTypeAndIcons)
{
    QTemporaryDir data;
    QTemporaryDir prefix;
    const QString icon = prefix.path() + QStringLiteral("/share/icons/hicolor/48x48/apps/tessaryn.png");
    QDir().mkpath(QFileInfo(icon).absolutePath());
    QFile(icon).open(QIODevice::WriteOnly);
    // The program folder's name holds a space and "$1", so both the quoting and the escaping of
    // the Exec line are exercised.
    QDir().mkpath(prefix.path() + QStringLiteral("/tess $1/bin"));
    const QString program = prefix.path() + QStringLiteral("/tess $1/bin/tessaryn");
    // The icons sit beside the bin folder of the program being registered.
    QDir().mkpath(prefix.path() + QStringLiteral("/tess $1/share/icons"));
    // A symbolic link makes the icon tree appear beside the program's bin folder without copying
    // it.
    QFile::link(prefix.path() + QStringLiteral("/share/icons/hicolor"),
                prefix.path() + QStringLiteral("/tess $1/share/icons/hicolor"));

    ASSERT_TRUE(DesktopRegistration::install(program, data.path()));
    QFile entry(DesktopRegistration::desktopFilePath(data.path()));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(entry.readAll());
    // The expected Exec value puts the path in quotes, writes the dollar sign as \$ and ends with
    // %f, the desktop-entry code for a single file.
    EXPECT_TRUE(text.contains(QStringLiteral("Exec=\"") + prefix.path() + QStringLiteral("/tess \\$1/bin/tessaryn\" %f")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("MimeType=application/vnd.tessaryn-label;")));
    QFile mime(DesktopRegistration::mimeFilePath(data.path()));
    ASSERT_TRUE(mime.open(QIODevice::ReadOnly));
    EXPECT_TRUE(mime.readAll().contains("<glob pattern=\"*.kql\"/>"));
    // The icon has to be copied into the data folder's own hicolor tree, and remove() has to take
    // it away again.
    const QString userIcon = data.path() + QStringLiteral("/icons/hicolor/48x48/apps/tessaryn.png");
    EXPECT_TRUE(QFile::exists(userIcon));

    EXPECT_TRUE(DesktopRegistration::remove(data.path()));
    EXPECT_FALSE(QFile::exists(DesktopRegistration::desktopFilePath(data.path())));
    EXPECT_FALSE(QFile::exists(DesktopRegistration::mimeFilePath(data.path())));
    EXPECT_FALSE(QFile::exists(userIcon));
}

// A per-user registration and an installation describe the program the
// same way: one MIME type, one entry.
TEST(DesktopRegistration, MatchesTheInstalledFiles)
{
    // Reads a file shipped in the source tree's dist folder. A missing file fails the test and
    // yields an empty array.
    auto read = [](const char* name) {
        QFile file(QStringLiteral(TESSARYN_SOURCE_DIR "/dist/") + QString::fromLatin1(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        return file.readAll();
    };
    EXPECT_EQ(DesktopRegistration::mimeInfo(), read("tessaryn-mime.xml"));
    // Exec and TryExec hold the program's path, which differs between a per-user registration and
    // an installation. Those lines are dropped, and the rest of the two entries is compared line
    // by line.
    auto withoutExec = [](const QByteArray& entry) {
        QList<QByteArray> lines = entry.split('\n');
        lines.removeIf([](const QByteArray& line) { return line.startsWith("Exec=") || line.startsWith("TryExec="); });
        return lines;
    };
    EXPECT_EQ(withoutExec(DesktopRegistration::desktopEntry(QStringLiteral("/x/tessaryn"))),
              withoutExec(read("tessaryn.desktop")));
    // The shipped MIME description must declare the same type the code registers.
    EXPECT_TRUE(read("tessaryn-mime.xml").contains(DesktopRegistration::kMimeType));
    // Chinese desktops list the program by a Chinese name.
    EXPECT_TRUE(read("tessaryn.desktop").contains(QStringLiteral("\nName[zh_CN]=Tessaryn 标签设计\n").toUtf8()));
}

// Debug lines stay out of a user's terminal unless asked for.
TEST(DebugOutput, DebugLinesOnlyWhenAsked)
{
    // shown is whether the default category's debug output should be enabled after configure() has
    // run.
    struct Case {
        int line;
        const char* debug; // TESSARYN_DEBUG, null for unset
        bool shown;
    } const cases[] = {{__LINE__, nullptr, false}, {__LINE__, "0", false}, {__LINE__, "1", true}};
    // The variable is saved and cleared, so a value in the tester's environment cannot decide the
    // outcome.
    const QByteArray rules = qgetenv("QT_LOGGING_RULES");
    qunsetenv("QT_LOGGING_RULES");
    for (const Case& c : cases) {
        if (c.debug)
            qputenv("TESSARYN_DEBUG", c.debug);
        else
            qunsetenv("TESSARYN_DEBUG");
        // configure() is called again for each row, so the result follows the variable's current
        // value.
        DebugOutput::configure();
        EXPECT_EQ(QLoggingCategory::defaultCategory()->isDebugEnabled(), c.shown) << "line " << c.line;
    }
    qunsetenv("TESSARYN_DEBUG");
    // Clearing the filter rules removes what configure() set, so later tests start from Qt's
    // defaults.
    QLoggingCategory::setFilterRules(QString());
    // isNull tells an unset variable apart from one set to nothing, so only a variable that
    // existed is restored.
    if (!rules.isNull())
        qputenv("QT_LOGGING_RULES", rules);
}

// File choosers start where a file of the same kind was last chosen.
TEST(RememberedFolder, EachKindStartsInItsLastFolder)
{
    // Each filter maps to a key taken from the extension of its first pattern, in lower case: the
    // filter listing *.PNG before *.bmp gives lastFolder_png. *.* and a missing filter both fall
    // back to lastFolder_any.
    struct Case {
        int line;
        QString filter;
        QString key;
    } const cases[] = {
        {__LINE__, QStringLiteral("Label files (*.kql)|*.kql||"), QStringLiteral("lastFolder_kql")},
        {__LINE__, QStringLiteral("图片|*.PNG;*.bmp||"), QStringLiteral("lastFolder_png")},
        {__LINE__, QStringLiteral("*.csv"), QStringLiteral("lastFolder_csv")},
        {__LINE__, QStringLiteral("All|*.*||"), QStringLiteral("lastFolder_any")},
        {__LINE__, QString(), QStringLiteral("lastFolder_any")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RememberedFolder::keyFor(c.filter), c.key) << "line " << c.line;

    test::TempRoot root;
    const QString labels = QStringLiteral("Labels|*.kql||");
    const QString pictures = QStringLiteral("Pictures|*.png||");
    // Nothing has been remembered yet, so the labels kind has no start folder.
    EXPECT_EQ(RememberedFolder::startFolder(labels), QString());
    ASSERT_TRUE(QDir().mkpath(root.path(QStringLiteral("racks"))));
    // remember() is given the chosen file and keeps its folder, so racks/a.kql leaves racks as the
    // start folder for labels.
    RememberedFolder::remember(labels, root.path(QStringLiteral("racks/a.kql")));
    RememberedFolder::remember(pictures, QString()); // cancelled: nothing kept
    EXPECT_EQ(RememberedFolder::startFolder(labels), root.path(QStringLiteral("racks")));
    // The cancelled pictures choice left nothing behind, and the labels entry does not spill over
    // to another kind.
    EXPECT_EQ(RememberedFolder::startFolder(pictures), QString());
    // A folder gone since is not offered.
    ASSERT_TRUE(QDir(root.path(QStringLiteral("racks"))).removeRecursively());
    EXPECT_EQ(RememberedFolder::startFolder(labels), QString());
}
