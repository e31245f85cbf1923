/*
 * A hand-off of rendered label rasters from a producer thread to a consumer, bounded by
 * kMaxWaiting. One mutex guards it, and one condition variable is notified on each change.
 */
#include "print/LabelQueue.h"

namespace tessaryn {

bool LabelQueue::push(std::unique_ptr<LabelRaster> label)
{
    {
        std::lock_guard lock(m_mutex);
        // After close, the label is not queued and is destroyed on return.
        if (m_closed)
            return false;
        m_labels.push_back(std::move(label));
    }
    m_changed.notify_all();
    return true;
}

std::unique_ptr<LabelRaster> LabelQueue::pop(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(m_mutex);
    // Returns null on timeout, after close, or once the producer has finished and nothing is left.
    // Consumers check producerFinished and producerFailed to tell these cases apart.
    m_changed.wait_for(lock, timeout, [&] { return m_closed || m_producerDone || !m_labels.empty(); });
    if (m_closed || m_labels.empty())
        return nullptr;
    auto label = std::move(m_labels.front());
    m_labels.pop_front();
    lock.unlock();
    // Notifying after a pop wakes a producer blocked in waitForRoom.
    m_changed.notify_all();
    return label;
}

bool LabelQueue::waitForRoom(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(m_mutex);
    m_changed.wait_for(lock, timeout, [&] { return m_closed || int(m_labels.size()) < kMaxWaiting; });
    return !m_closed && int(m_labels.size()) < kMaxWaiting;
}

int LabelQueue::size() const
{
    std::lock_guard lock(m_mutex);
    return int(m_labels.size());
}

void LabelQueue::close()
{
    std::deque<std::unique_ptr<LabelRaster>> dropped;
    {
        std::lock_guard lock(m_mutex);
        m_closed = true;
        // Swapping moves the queued rasters out, so they are destroyed after the lock is released.
        dropped.swap(m_labels);
    }
    m_changed.notify_all();
}

bool LabelQueue::isClosed() const
{
    std::lock_guard lock(m_mutex);
    return m_closed;
}

void LabelQueue::finishProducing(bool failed)
{
    {
        std::lock_guard lock(m_mutex);
        m_producerDone = true;
        m_producerFailed = failed;
    }
    m_changed.notify_all();
}

bool LabelQueue::producerFinished() const
{
    std::lock_guard lock(m_mutex);
    return m_producerDone;
}

bool LabelQueue::producerFailed() const
{
    std::lock_guard lock(m_mutex);
    return m_producerFailed;
}

} // namespace tessaryn
