#pragma once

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
    // (system printer selected).
    bool feedCommand();
    // Waits for a running feed command.
    void waitForFeed();
    bool cutCommand();

private:
    void feedWorker();

    PrintLabelSource& m_source;
    PrintJobState& m_state;
    PrinterConnection& m_connection;
    PrinterProtocol& m_protocol;
    std::thread m_feed;
};

} // namespace tessaryn
