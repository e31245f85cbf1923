#include "automation/BridgeCall.h"

#include <QCoreApplication>
#include <QObject>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

using namespace tessaryn;

namespace {

void runEvents()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

} // namespace

// Work asked for during a page's call (a dialog to open) runs once the
// outermost call has returned and the event loop has turned, in the order
// asked, and not at all when its owner has gone by then.
TEST(BridgeCall, WorkAfterReturnRunsOnceTheOutermostCallHasReturned)
{
    QStringList ran;
    auto owner = std::make_unique<QObject>();
    auto gone = std::make_unique<QObject>();
    {
        const BridgeCall outer;
        {
            const BridgeCall inner; // a member calling another
            BridgeCall::afterReturn(owner.get(), [&] { ran << QStringLiteral("first"); });
            BridgeCall::afterReturn(gone.get(), [&] { ran << QStringLiteral("owner gone"); });
        }
        runEvents(); // a nested loop inside the call runs none of it
        EXPECT_TRUE(ran.isEmpty());
        BridgeCall::afterReturn(owner.get(), [&] { ran << QStringLiteral("second"); });
        gone.reset();
    }
    EXPECT_TRUE(ran.isEmpty()); // not inside the returning call either
    runEvents();
    EXPECT_EQ(ran, (QStringList{QStringLiteral("first"), QStringLiteral("second")}));

    // Outside any call it still waits for the event loop, once.
    BridgeCall::afterReturn(owner.get(), [&] { ran << QStringLiteral("later"); });
    EXPECT_EQ(ran.size(), 2);
    runEvents();
    runEvents();
    EXPECT_EQ(ran.size(), 3);
}
