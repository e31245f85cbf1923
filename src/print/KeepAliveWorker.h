#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

namespace tessaryn {

class PrintJobState;
class PrinterConnection;

// Keeps an idle printer from falling asleep: a handshake every four minutes
// while the port is open and no job runs. One per view.
class KeepAliveWorker {
public:
    KeepAliveWorker(PrinterConnection& connection, PrintJobState& state);
    ~KeepAliveWorker();

    void start();
    void stop();
    bool isRunning() const;
    int handshakes() const;

private:
    void run();

    PrinterConnection& m_connection;
    PrintJobState& m_state;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    int m_handshakes = 0;
    std::thread m_thread;
};

} // namespace tessaryn
