/*
 * Frames the printer's byte stream into replies under one mutex and hands each batch to a single
 * waiter through an auto-reset flag and a condition variable. deliver runs on the reader side,
 * prepareForCommand and waitForDelivery on the protocol side, and markGone wakes both when the
 * link ends.
 */
#include "print/ReplyStore.h"

#include <chrono>

namespace tessaryn {

std::vector<QByteArray> ReplyStore::deliver(const char* bytes, int count, int handOffWaitMs)
{
    std::vector<QByteArray> replies;
    {
        std::unique_lock lock(m_mutex);
        m_accumulated.append(bytes, count);
        // Without a "{" nothing can start a reply; with one the buffer keeps
        // the newest part of an overlong reply.
        if (m_accumulated.size() > kBufferSize)
            m_accumulated = m_accumulated.right(kBufferSize);

        const auto hasReply = [&] {
            const qsizetype open = m_accumulated.indexOf('{');
            return open >= 0 && m_accumulated.indexOf('}', open) >= 0;
        };
        // Partial input returns without signalling, leaving its bytes buffered for the next call.
        if (!hasReply())
            return replies;
        // The wait also ends on time-out, after which the unread delivery is overwritten.
        if (m_eventSet)
            m_event.wait_for(lock, std::chrono::milliseconds(handOffWaitMs), [&] { return !m_eventSet; });

        m_replyCount = 0;
        for (auto& s : m_slots)
            s.clear();
        // Bytes before each "{" are dropped and text after the last "}" stays buffered: "xx{A}{B"
        // yields the single reply "{A}" and keeps "{B". Replies beyond kSlots stay in the buffer
        // until the next delivery.
        while (m_replyCount < kSlots) {
            const qsizetype open = m_accumulated.indexOf('{');
            if (open < 0)
                break;
            const qsizetype close = m_accumulated.indexOf('}', open);
            if (close < 0)
                break;
            m_slots[m_replyCount] = m_accumulated.mid(open, close - open + 1);
            replies.push_back(m_slots[m_replyCount]);
            m_accumulated.remove(0, close + 1);
            ++m_replyCount;
        }
        m_eventSet = true;
    }
    m_event.notify_all();
    return replies;
}

void ReplyStore::markGone()
{
    {
        std::lock_guard lock(m_mutex);
        m_gone = true;
    }
    m_event.notify_all();
}

void ReplyStore::clearGone()
{
    std::lock_guard lock(m_mutex);
    m_gone = false;
    m_eventSet = false;
    m_accumulated.clear();
    m_replyCount = 0;
    for (auto& s : m_slots)
        s.clear();
}

void ReplyStore::prepareForCommand()
{
    {
        std::lock_guard lock(m_mutex);
        m_slots[0].clear();
        m_eventSet = false;
    }
    m_event.notify_all();
}

std::optional<std::vector<QByteArray>> ReplyStore::waitForDelivery(int timeoutMs)
{
    std::unique_lock lock(m_mutex);
    // A negative time-out is treated as zero; when the link is gone but a delivery is pending, the
    // delivery is still returned.
    if (!m_event.wait_for(lock, std::chrono::milliseconds(std::max(timeoutMs, 0)),
                          [&] { return m_eventSet || m_gone; }))
        return std::nullopt;
    if (!m_eventSet)
        return std::nullopt;
    m_eventSet = false;
    std::vector<QByteArray> replies(m_slots.begin(), m_slots.begin() + m_replyCount);
    lock.unlock();
    m_event.notify_all(); // lets a reader that holds the next delivery go on
    return replies;
}

bool ReplyStore::gone() const
{
    std::lock_guard lock(m_mutex);
    return m_gone;
}

int ReplyStore::replyCount() const
{
    std::lock_guard lock(m_mutex);
    return m_replyCount;
}

QByteArray ReplyStore::slot(int index) const
{
    std::lock_guard lock(m_mutex);
    return index >= 0 && index < kSlots ? m_slots[index] : QByteArray();
}

int ReplyStore::pendingBytes() const
{
    std::lock_guard lock(m_mutex);
    return int(m_accumulated.size());
}

} // namespace tessaryn
