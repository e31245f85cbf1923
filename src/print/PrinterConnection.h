#pragma once

#include "print/CCommDataArrival.h"
#include "print/CCommPort.h"
#include "print/PrintTimings.h"
#include "print/ReplyStore.h"
#include "print/SerialPortScanner.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

namespace tessaryn {

class PrintJobState;

// The printer's end of the program: finds and opens the port, frames the
// replies, and gives the protocol its send-and-wait primitives. One exchange
// at a time: whoever talks to the printer holds printLock().
class PrinterConnection : public CCommDataArrival {
public:
    explicit PrinterConnection(PrintJobState& state, PrintTimings timings = PrintTimings::fromConfig());
    ~PrinterConnection() override;

    const PrintTimings& timings() const { return m_timings; }
    void setTimings(const PrintTimings& timings) { m_timings = timings; }

    // The port tried first, without a handshake; starts as config.ini's
    // "serialPort". Emptied when it cannot be opened, so the next attempt
    // scans.
    QString rememberedPort() const;
    void setRememberedPort(const QString& path);
    void setScanner(const SerialPortScanner& scanner) { m_scanner = scanner; }

    // Opens the printer's port unless it is open; true when it is.
    bool ensureOpen();
    bool isOpen() const;
    void close();

    // Writes a command after emptying reply slot 0 and dropping unread
    // replies; resets the keep-alive counter.
    bool sendCommand(const QByteArray& bytes);
    // The same, retried every commandRetryPause ms up to commandRetryTries times.
    bool sendCommandWithRetry(const QByteArray& bytes);
    // Waits for the next delivery of replies; null on time-out or when the
    // printer went away.
    std::optional<std::vector<QByteArray>> waitForReply(int timeoutMs);
    QByteArray replySlot(int index) const { return m_replies.slot(index); }
    bool lost() const { return m_port.lost(); }

    // "{WO|}": the printer's model name, empty when nothing answered.
    QString identify();

    std::recursive_mutex& printLock() { return m_printLock; }
    std::atomic<int>& keepAliveCounter() { return m_keepAliveCounter; }
    // The cassette width (mm) the user last agreed to print on; 0 when none.
    std::atomic<int>& rememberedCassetteWidth() { return m_cassetteWidth; }

    // Called (on the reader thread) when the printer disappears while no job
    // runs; a job reports the loss itself.
    std::function<void()> onDisconnected;

    // CCommDataArrival
    void dataArrived(int unused, const char* bytes, int count) override;
    void deviceGone() override;

private:
    bool tryPort(const QString& path, bool handshake);

    PrintJobState& m_state;
    PrintTimings m_timings;
    SerialPortScanner m_scanner;
    CCommPort m_port;
    ReplyStore m_replies;
    mutable std::mutex m_openMutex;
    QString m_remembered;
    std::recursive_mutex m_printLock;
    std::atomic<int> m_keepAliveCounter{0};
    std::atomic<int> m_cassetteWidth{0};
};

} // namespace tessaryn
