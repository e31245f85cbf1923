/*
 * Runs the view's feed and cut commands against the serial printer. feedCommand starts feedWorker
 * on its own thread. It shares the atomics m_feedRunning and m_feedSucceeded with callers on other
 * threads. waitForFeed and the destructor join that thread. cutCommand runs on the caller's
 * thread. Both commands take the connection's print lock around their exchange with the printer,
 * and both refuse when the job state says a job is printing.
 */
#include "print/PrinterMenuCommands.h"

#include "platform/Translator.h"
#include "platform/UiHost.h"
#include "print/PrintJobState.h"
#include "print/PrintLabelSource.h"
#include "print/PrinterConnection.h"
#include "print/PrinterProtocol.h"

namespace tessaryn {

PrinterMenuCommands::PrinterMenuCommands(PrintLabelSource& source, PrintJobState& state,
                                         PrinterConnection& connection, PrinterProtocol& protocol)
    : m_source(source)
    , m_state(state)
    , m_connection(connection)
    , m_protocol(protocol)
{
}

PrinterMenuCommands::~PrinterMenuCommands()
{
    // A std::thread destroyed while still joinable ends the program, and the feed lambda captures
    // this. Joining here keeps the thread from outliving the object.
    waitForFeed();
}

bool PrinterMenuCommands::waitForFeed()
{
    if (m_feed.joinable())
        m_feed.join();
    return m_feedSucceeded;
}

bool PrinterMenuCommands::feedCommand()
{
    if (!m_source.labelSettings().isSerialPrinter()) {
        showMessage(QString::fromUtf8(printmsg::kSerialOnly));
        return false;
    }
    // One feed at a time: a second press while the tape moves is dropped.
    if (m_feedRunning)
        return false;
    // A feed that has finished is still joinable, and assigning to a joinable std::thread
    // terminates the program, so the old thread is joined first.
    if (m_feed.joinable())
        m_feed.join();
    // This is reset before the thread starts, so lastFeedSucceeded never reports the previous feed
    // while this one runs.
    m_feedSucceeded = false;
    m_feedRunning = true;
    m_feed = std::thread([this] {
        m_feedSucceeded = feedWorker();
        m_feedRunning = false;
    });
    return true;
}

bool PrinterMenuCommands::feedWorker()
{
    UiHost& ui = UiHost::current();
    ui.statusText(Translate(QStringLiteral("正在走纸")));
    if (m_state.isPrinting) {
        showMessage(QString::fromUtf8(printmsg::kBusy));
        ui.statusText(QString());
        return false;
    }
    const int pause = m_connection.timings().feedCommandPause;
    bool fed = false;
    {
        std::lock_guard printing(m_connection.printLock());
        // The first pause is taken while holding the lock, so no other exchange can reach the
        // printer between the pause and the feed.
        std::this_thread::sleep_for(std::chrono::milliseconds(pause));
        if (!m_connection.ensureOpen())
            showMessage(QString::fromUtf8(printmsg::kCannotConnect));
        else
            fed = m_protocol.feed();
    }
    // The second pause runs after the lock is released, while the status text still shows.
    std::this_thread::sleep_for(std::chrono::milliseconds(pause));
    ui.statusText(QString());
    return fed;
}

bool PrinterMenuCommands::cutCommand()
{
    if (!m_source.labelSettings().isSerialPrinter()) {
        showMessage(QString::fromUtf8(printmsg::kSerialOnly));
        return false;
    }
    if (m_state.isPrinting) {
        showMessage(QString::fromUtf8(printmsg::kBusy));
        return false;
    }
    // The lock is held for the whole cut exchange and is released on every return path.
    std::lock_guard printing(m_connection.printLock());
    if (!m_protocol.cut()) {
        showMessage(QString::fromUtf8(printmsg::kCutCommandFailed));
        return false;
    }
    return true;
}

} // namespace tessaryn
