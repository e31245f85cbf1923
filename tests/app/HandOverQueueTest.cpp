#include "app/HandOverQueue.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace tessaryn;

namespace {

void spinFor(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

} // namespace

// A label handed over while a job prints or a dialog is open waits for it
// to end: the job never sees its label replaced, and the user is told.
TEST(HandOverQueue, ALabelWaitsUntilTheWindowIsFree)
{
    bool busy = true;
    QStringList opened, told;
    HandOverQueue queue({[&] { return busy; }, [&](const QString& p) { opened << p; },
                         [&](const QString& p) { told << p; }},
                        10);

    queue.handOver(QStringLiteral("/labels/a.kql"));
    queue.handOver(QStringLiteral("/labels/b.kql"));
    spinFor(60);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(told, (QStringList{"/labels/a.kql", "/labels/b.kql"}));
    EXPECT_TRUE(queue.isWaiting());

    busy = false;
    spinFor(60);
    // The last label asked for opens, once.
    EXPECT_EQ(opened, QStringList{"/labels/b.kql"});
    EXPECT_FALSE(queue.isWaiting());
    spinFor(30);
    EXPECT_EQ(opened.size(), 1);
}

TEST(HandOverQueue, AFreeWindowOpensAtOnce)
{
    QStringList opened;
    HandOverQueue queue({[] { return false; }, [&](const QString& p) { opened << p; }, {}});
    queue.handOver(QStringLiteral("/labels/a.kql"));
    EXPECT_EQ(opened, QStringList{"/labels/a.kql"});
}
