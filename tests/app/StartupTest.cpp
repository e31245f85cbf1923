#include "app/CommandLine.h"
#include "app/DesktopRegistration.h"
#include "app/SingleInstance.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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
