#pragma once

#include "print/CCommDataArrival.h"
#include "print/CCommPort.h"
#include "print/PrintTimings.h"
#include "print/ReplyStore.h"
#include "print/SerialPortScanner.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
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
    // The ports a printer may hang on, most likely first.
    QStringList scannedPorts() const { return m_scanner.candidates(); }

    // The person's choice of port ("" finds the printer by scanning): used
    // from the next exchange on, the link to another port closed, and kept
    // in config.ini as "serialPort" for the next start. False, changing
    // nothing, while a job or another exchange holds the printer or when
    // the path cannot name a port (portPathProblem).
    bool choosePort(const QString& path);
    // Why a path typed by hand cannot be a printer's port, in the program's
    // words (untranslated); empty when it may be one. A path that does not
    // exist yet may be chosen: a printer switched off has no device node.
    static QString portPathProblem(const QString& path);
    // What answers "{WO|}" on a port, tried without touching the choice;
    // the link is closed afterwards and reopens on the chosen port.
    struct PortProbe {
        enum class Outcome { Answered, Silent, CannotOpen, Busy };
        Outcome outcome = Outcome::CannotOpen;
        QString model;
    };
    PortProbe probePort(const QString& path);

    // The cassette width (mm, or -1 invalid, -2 none) the printer last
    // reported; 0 before any answer. Read while a job holds the printer.
    int lastCassetteWidth() const { return m_lastCassette; }
    void noteCassetteWidth(int width)
    {
        if (width != 0)
            m_lastCassette = width;
    }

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
    // The print lock, unless a job runs or the holder keeps it for longer
    // than a moment (it may be waiting for the window's thread, which asks).
    std::unique_lock<std::recursive_mutex> lockIdlePrinter();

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
    std::atomic<int> m_lastCassette{0};
};

} // namespace tessaryn
