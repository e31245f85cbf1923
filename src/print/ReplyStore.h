#pragma once

#include <QByteArray>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <vector>

namespace tessaryn {

// Cuts the printer's byte stream into replies ("{" up to the next "}") and
// hands each delivery to the one protocol step waiting for it.
//
// A delivery fills up to kSlots slots; the reply event is auto-reset, so
// exactly one waiter takes it. The reader waits briefly for an unread
// delivery to be taken before it overwrites the slots, so back-to-back
// replies (a progress reply right before the block's end reply) are not lost.
class ReplyStore {
public:
    static constexpr int kSlots = 20;
    static constexpr int kBufferSize = 1024;

    // Reader side. Returns the replies framed from this delivery.
    std::vector<QByteArray> deliver(const char* bytes, int count, int handOffWaitMs = 200);
    // The link went away: wake every waiter.
    void markGone();
    void clearGone();

    // Protocol side. Empties slot 0 and drops an unread delivery; called
    // right before a command is written so that only its answers count.
    void prepareForCommand();
    // Waits for the next delivery and takes it (auto-reset). Null on time-out
    // or when the link went away.
    std::optional<std::vector<QByteArray>> waitForDelivery(int timeoutMs);
    bool gone() const;

    // Inspection of the latest delivery.
    int replyCount() const;
    QByteArray slot(int index) const;
    int pendingBytes() const;

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_event;
    QByteArray m_accumulated;
    std::vector<QByteArray> m_slots = std::vector<QByteArray>(kSlots);
    int m_replyCount = 0;
    bool m_eventSet = false;
    bool m_gone = false;
};

} // namespace tessaryn
