/*
 * Holds at most one pending path: handOver replaces it, then either opens it at once or, while
 * busy, starts a timer whose every tick calls tryOpen until the window is free.
 */
#include "app/HandOverQueue.h"

namespace tessaryn {

HandOverQueue::HandOverQueue(Hooks hooks, int retryMs)
    : m_hooks(std::move(hooks))
{
    m_retry.setInterval(retryMs);
    connect(&m_retry, &QTimer::timeout, this, [this] { tryOpen(); });
}

void HandOverQueue::handOver(const QString& path)
{
    m_pending = path;
    if (m_hooks.busy && m_hooks.busy()) {
        if (m_hooks.waiting)
            m_hooks.waiting(path);
        m_retry.start();
        return;
    }
    tryOpen();
}

void HandOverQueue::tryOpen()
{
    if (m_pending.isEmpty() || (m_hooks.busy && m_hooks.busy()))
        return;
    m_retry.stop();
    const QString path = m_pending;
    // Cleared before open runs, so a path handed over during open is kept as the new pending one.
    m_pending.clear();
    if (m_hooks.open)
        m_hooks.open(path);
}

} // namespace tessaryn
