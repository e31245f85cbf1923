#include "app/CommandLine.h"
#include "app/DesktopRegistration.h"
#include "app/SingleInstance.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

using namespace tessaryn;

TEST(CommandLine, SwitchesAndLabelPaths)
{
    using A = CommandLine::Action;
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
    };
    for (const Case& c : cases) {
        const CommandLine line = CommandLine::parse(c.args);
        EXPECT_EQ(line.action, c.action) << "line " << c.line;
        EXPECT_EQ(line.labelPath, QString::fromUtf8(c.path)) << "line " << c.line;
    }
}

TEST(SingleInstance, SecondCopyIsRefusedUntilTheFirstEnds)
{
    QTemporaryDir runtime;
    auto first = std::make_unique<SingleInstance>(runtime.path());
    ASSERT_TRUE(first->acquire());
    SingleInstance second(runtime.path());
    EXPECT_FALSE(second.acquire());
    EXPECT_TRUE(first->acquire()); // the first is unaffected
    first.reset();
    EXPECT_TRUE(second.acquire());
}

TEST(SingleInstance, SecondStartHandsItsLabelToTheFirst)
{
    QTemporaryDir runtime;
    SingleInstance first(runtime.path());
    ASSERT_TRUE(first.acquire());
    QStringList opened;
    first.setOpenHandler([&opened](const QString& path) { opened << path; });

    SingleInstance second(runtime.path());
    EXPECT_FALSE(second.acquire());
    const QString label = QStringLiteral("/labels/电缆 W1.kql");
    std::atomic<int> handed{-1};
    std::thread start([&] { handed = second.handOver(label) ? 1 : 0; });
    while (handed < 0 || opened.isEmpty()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (handed == 0)
            break;
    }
    start.join();
    EXPECT_EQ(handed, 1);
    EXPECT_EQ(opened, QStringList{label});

    // No copy running: nothing takes the label, and the caller says so.
    QTemporaryDir empty;
    EXPECT_FALSE(SingleInstance(empty.path()).handOver(label, 500));
}

TEST(DesktopRegistration, InstallsAndRemovesEntryAndMimeType)
{
    QTemporaryDir data;
    ASSERT_TRUE(DesktopRegistration::install(QStringLiteral("/opt/tess $1/bin/tessaryn"), data.path()));
    QFile entry(DesktopRegistration::desktopFilePath(data.path()));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(entry.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("Exec=\"/opt/tess \\$1/bin/tessaryn\" %f")));
    EXPECT_TRUE(text.contains(QStringLiteral("MimeType=application/x-tessaryn-label;")));
    QFile mime(DesktopRegistration::mimeFilePath(data.path()));
    ASSERT_TRUE(mime.open(QIODevice::ReadOnly));
    EXPECT_TRUE(mime.readAll().contains("<glob pattern=\"*.kql\"/>"));

    EXPECT_TRUE(DesktopRegistration::remove(data.path()));
    EXPECT_FALSE(QFile::exists(DesktopRegistration::desktopFilePath(data.path())));
    EXPECT_FALSE(QFile::exists(DesktopRegistration::mimeFilePath(data.path())));
}
