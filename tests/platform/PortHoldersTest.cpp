// A busy printer port is named by the program that holds it.
#include "platform/PortHolders.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

using namespace tessaryn;

namespace {

TEST(PortHolders, NameTheProgramsThatHoldTheDeviceThroughALinkToo)
{
    // openpty provides a terminal device for the test. The slave end is closed at once so that
    // only the child started below holds the device open, and the symlink makes PortHolders::of
    // resolve the link to that device.
    int master = -1, slave = -1;
    char name[256] = {};
    ASSERT_EQ(::openpty(&master, &slave, name, nullptr, nullptr), 0);
    ::close(slave);
    QTemporaryDir dir;
    const QString link = dir.filePath(QStringLiteral("printer"));
    ASSERT_EQ(::symlink(name, QFile::encodeName(link).constData()), 0);

    EXPECT_TRUE(PortHolders::of(link).isEmpty());
    QProcess holder;
    // The child's standard input is opened on the device. Holders appear as "name (pid N)", and
    // the lookup is polled for up to 5000 ms because the child may not hold the device yet.
    holder.setStandardInputFile(QString::fromLocal8Bit(name));
    holder.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    ASSERT_TRUE(holder.waitForStarted());
    const QString expected = QStringLiteral("sleep (pid %1)").arg(holder.processId());
    EXPECT_TRUE(QTest::qWaitFor([&] { return PortHolders::of(link).contains(expected); }, 5000))
        << PortHolders::of(link).join(QLatin1Char(',')).toStdString();
    holder.kill();
    holder.waitForFinished();
    // Once the child is gone no holder remains, and a path that does not exist gives an empty list
    // rather than an error.
    EXPECT_TRUE(PortHolders::of(link).isEmpty());
    EXPECT_TRUE(PortHolders::of(dir.filePath(QStringLiteral("missing"))).isEmpty());
    ::close(master);
}

} // namespace
