#pragma once

#include <atomic>
#include <thread>

namespace tessaryn {

class PrintJobState;
class PrintLabelSource;
class PrinterConnection;
class PrinterProtocol;

// The view's "走纸" (feed) and "裁剪" (cut) commands.
class PrinterMenuCommands {
public:
    PrinterMenuCommands(PrintLabelSource& source, PrintJobState& state, PrinterConnection& connection,
                        PrinterProtocol& protocol);
    ~PrinterMenuCommands();

    // Starts the feed on its own thread; false when it was refused at once
    // (system printer selected, or a feed still under way).
    bool feedCommand();
    bool feedRunning() const { return m_feedRunning; }
    // Whether the last feed reached the printer and it answered; the feed
    // has said why when not.
    bool lastFeedSucceeded() const { return m_feedSucceeded; }
    // Waits for a running feed command; answers lastFeedSucceeded().
    bool waitForFeed();
    bool cutCommand();

private:
    bool feedWorker();

    PrintLabelSource& m_source;
    PrintJobState& m_state;
    PrinterConnection& m_connection;
    PrinterProtocol& m_protocol;
    std::thread m_feed;
    std::atomic<bool> m_feedRunning{false};
    std::atomic<bool> m_feedSucceeded{false};
};

} // namespace tessaryn
