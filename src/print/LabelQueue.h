#pragma once

#include "print/LabelRaster.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

namespace tessaryn {

// Rendered labels on their way from the render worker to the send worker.
// Each job has its own queue; once the job ends the queue is closed, so a
// render worker that is still drawing can never hand a label to a later job.
class LabelQueue {
public:
    static constexpr int kMaxWaiting = 2;

    // False when the queue is closed (the label is dropped).
    bool push(std::unique_ptr<LabelRaster> label);
    // Waits up to `timeout` for a label; null when none came or the queue is
    // closed and empty.
    std::unique_ptr<LabelRaster> pop(std::chrono::milliseconds timeout);
    // Waits up to `timeout` until fewer than kMaxWaiting labels wait; false
    // when the queue is still full or closed.
    bool waitForRoom(std::chrono::milliseconds timeout);
    int size() const;

    // Ends the queue: waiting and later pushes are refused, queued labels
    // freed, waiters woken.
    void close();
    bool isClosed() const;

    // The render worker tells the sender that it will deliver nothing more.
    void finishProducing(bool failed);
    bool producerFinished() const;
    bool producerFailed() const;

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::unique_ptr<LabelRaster>> m_labels;
    bool m_closed = false;
    bool m_producerDone = false;
    bool m_producerFailed = false;
};

} // namespace tessaryn
