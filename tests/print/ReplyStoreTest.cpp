/*
 * Feeds raw bytes into a ReplyStore and checks how it cuts them into brace-delimited replies held
 * in numbered slots. It also checks how waitForDelivery hands one delivery to one waiter. Further
 * cases cover noise, a reply split across deliveries, an overlong stream with no brace, and more
 * than kSlots replies in one delivery.
 */
#include "print/ReplyStore.h"

#include <gtest/gtest.h>

#include <QList>
#include <thread>

using namespace tessaryn;

namespace {

// Passes the explicit size so embedded zero bytes are kept, and 0 as the last argument.
void deliver(ReplyStore& store, const QByteArray& bytes)
{
    store.deliver(bytes.constData(), int(bytes.size()), 0);
}

} // namespace

TEST(ReplyStore, TwoRepliesInOneDeliveryFillTwoSlotsAndWakeOnce)
{
    ReplyStore store;
    // The explicit length keeps the zero bytes: 6 bytes for the first reply plus 13 for the second
    // makes 19.
    deliver(store, QByteArray("{PP;\x03}{DS;\x02\x00\x00\x00\x00\x03\xA9\x80}", 19));
    EXPECT_EQ(store.replyCount(), 2);
    EXPECT_EQ(store.slot(0), QByteArray("{PP;\x03}"));
    EXPECT_EQ(store.slot(1).size(), 13);
    const auto first = store.waitForDelivery(0);
    ASSERT_TRUE(first);
    // Both replies came in one delivery, so a single wait returns both of them.
    EXPECT_EQ(first->size(), 2u);
    EXPECT_FALSE(store.waitForDelivery(0)); // auto-reset: one waiter per delivery
}

TEST(ReplyStore, SplitReplyIsStoredWhenItsBraceArrives)
{
    ReplyStore store;
    deliver(store, "{WO,RM64");
    EXPECT_FALSE(store.waitForDelivery(0));
    deliver(store, "20|x}");
    EXPECT_EQ(store.slot(0), QByteArray("{WO,RM6420|x}"));
}

TEST(ReplyStore, NoiseBeforeABraceIsDropped)
{
    ReplyStore store;
    deliver(store, "garbage\x01{XT;");
    // The zero byte survives only because the size 2 is given; as a C string the array would be
    // empty.
    deliver(store, QByteArray("\0}", 2));
    EXPECT_EQ(store.slot(0), QByteArray("{XT;\0}", 6));
    EXPECT_EQ(store.pendingBytes(), 0);
}

TEST(ReplyStore, BackToBackDeliveriesReachTheWaiterInOrder)
{
    // The reader hands a delivery over before it overwrites the slots, so a
    // progress reply and the block's end reply both reach the sender.
    ReplyStore store;
    std::thread reader([&] {
        store.deliver("{PP;\x01}", 6, 2000);
        store.deliver("{DS;\x02\x00\x00\x00\x00\x00\x00\x01}", 13, 2000);
    });
    QList<QByteArray> seen;
    for (int i = 0; i < 2; ++i) {
        const auto replies = store.waitForDelivery(2000);
        ASSERT_TRUE(replies);
        seen << replies->at(0).left(4);
    }
    reader.join();
    EXPECT_EQ(seen, (QList<QByteArray>{"{PP;", "{DS;"}));
}

TEST(ReplyStore, AnOverlongStreamKeepsItsNewestBytes)
{
    ReplyStore store;
    const QByteArray junk(5000, 'x');
    deliver(store, junk);
    // 5000 bytes with no brace are more than the buffer holds, so only the newest bytes stay
    // pending.
    EXPECT_LE(store.pendingBytes(), ReplyStore::kBufferSize);
    deliver(store, "{WO,A|}");
    EXPECT_EQ(store.slot(0), QByteArray("{WO,A|}"));
}

TEST(ReplyStore, AtMostTwentyRepliesPerDelivery)
{
    ReplyStore store;
    QByteArray many;
    for (int i = 0; i < 25; ++i)
        many += "{PP;\x01}";
    deliver(store, many);
    // 25 replies arrive, but one delivery fills at most kSlots slots; the rest stay pending for
    // the next delivery.
    EXPECT_EQ(store.replyCount(), ReplyStore::kSlots);
    store.waitForDelivery(0);
    deliver(store, "{DS;x}");
    EXPECT_EQ(store.replyCount(), 6); // the five left over, then the new one
}
