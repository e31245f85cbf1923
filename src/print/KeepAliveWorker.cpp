/*
 * Runs a background thread that pauses between steps, using the connection's timing settings. It
 * handshakes with an open, idle printer and releases the port once the connection's keep-alive
 * counter passes 4. Every use of the port happens under the connection's print lock and re-checks
 * isPrinting there, so it cannot interleave with a job. stop wakes the thread's pauses at once and
 * joins it.
 */
#include "print/KeepAliveWorker.h"

#include "print/PrintJobState.h"
#include "print/PrinterConnection.h"

#include <QDebug>

namespace tessaryn {

KeepAliveWorker::KeepAliveWorker(PrinterConnection& connection, PrintJobState& state)
    : m_connection(connection)
    , m_state(state)
{
}

KeepAliveWorker::~KeepAliveWorker()
{
    stop();
}

void KeepAliveWorker::start()
{
    std::lock_guard lock(m_mutex);
    // A second start while the thread exists does nothing; after stop has joined it, start runs a
    // new thread.
    if (m_thread.joinable())
        return;
    m_stop = false;
    m_thread = std::thread([this] { run(); });
}

void KeepAliveWorker::stop()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

bool KeepAliveWorker::isRunning() const
{
    std::lock_guard lock(m_mutex);
    // Reports false as soon as stop is requested, even before the thread has ended.
    return m_thread.joinable() && !m_stop;
}

int KeepAliveWorker::handshakes() const
{
    std::lock_guard lock(m_mutex);
    return m_handshakes;
}

void KeepAliveWorker::run()
{
    auto pause = [this](int ms) {
        std::unique_lock lock(m_mutex);
        // Returns false as soon as stop is requested, and true when the full pause elapses.
        return !m_wake.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_stop; });
    };
    for (;;) {
        if (!pause(m_connection.timings().keepAliveInterval))
            return;
        if (!m_connection.isOpen()) {
            qDebug() << "打印机未连接，所以不需要防止休眠";
            continue;
        }
        if (m_state.isPrinting) {
            qDebug() << "正在打印中，所以不需要防止休眠";
            continue;
        }
        if (m_connection.keepAliveCounter() > 4) {
            // Its last handshake is long past and the printer sleeps
            // anyway: the port is let go, so another program can print.
            std::lock_guard printing(m_connection.printLock());
            if (!m_state.isPrinting && m_connection.isOpen())
                m_connection.close();
            continue;
        }
        ++m_connection.keepAliveCounter();
        if (!pause(m_connection.timings().keepAlivePause))
            return;
        {
            std::lock_guard printing(m_connection.printLock());
            if (m_state.isPrinting)
                continue;
            const QString model = m_connection.identify();
            qDebug() << "防休眠进程握手" << model;
            // m_mutex is taken inside the print lock, only to count the handshake.
            std::lock_guard lock(m_mutex);
            ++m_handshakes;
        }
        if (!pause(m_connection.timings().keepAlivePause))
            return;
    }
}

} // namespace tessaryn
