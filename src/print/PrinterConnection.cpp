/*
 * Owns the serial link to the label printer: chooses, probes and opens the port, writes commands
 * and waits for replies that ReplyStore frames. Two locks work together. m_openMutex guards the
 * remembered path and the opening and closing of the port. The recursive m_printLock serializes
 * exchanges with the printer. choosePort and probePort take m_openMutex first and then the print
 * lock, giving up while a job runs. Replies come in on the reader thread through dataArrived,
 * which may cancel the running job; deviceGone marks the reply store gone.
 */
#include "print/PrinterConnection.h"

#include "print/PrinterPause.h"
#include "print/SerialPortScanner.h"

#include "platform/Settings.h"
#include "platform/Translator.h"
#include "platform/UiHost.h"
#include "print/PrintJobState.h"

#include <QDir>
#include <QFile>
#include <sys/stat.h>
#include <thread>

namespace tessaryn {

namespace {

void sleepMs(int ms)
{
    PrinterPause::wait(ms);
}

} // namespace

PrinterConnection::PrinterConnection(PrintJobState& state, PrintTimings timings)
    : m_state(state)
    , m_timings(timings)
    , m_remembered(ReadConfig(QStringLiteral("serialPort")).trimmed())
{
    // Registers this object for the port's reader callbacks, dataArrived and deviceGone.
    m_port.setDataArrival(this);
}

PrinterConnection::~PrinterConnection()
{
    m_port.close();
}

QString PrinterConnection::rememberedPort() const
{
    std::lock_guard lock(m_openMutex);
    return m_remembered;
}

void PrinterConnection::setRememberedPort(const QString& path)
{
    std::lock_guard lock(m_openMutex);
    m_remembered = path;
}

// Checks in order: empty passes (it means scan), then control characters, then relative paths,
// then an existing node that is not a character device. A path for which stat fails passes.
QString PrinterConnection::portPathProblem(const QString& path)
{
    if (path.isEmpty())
        return {};
    for (const QChar c : path) {
        if (c.category() == QChar::Other_Control)
            return Translate(QStringLiteral("串口路径中不能有控制字符"));
    }
    if (!QDir::isAbsolutePath(path))
        return Translate(QStringLiteral("请输入串口的完整路径，例如 /dev/ttyUSB0"));
    // Only a terminal device can be a printer's port; anything else would
    // get the printer's commands written into it.
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) == 0 && !S_ISCHR(info.st_mode))
        return Translate(QStringLiteral("“%1”不是串口设备")).arg(path);
    return {};
}

// Tries up to 40 times, 50 ms apart (about 2 s), and stops early once a job is printing. On
// failure the returned lock is unlocked, so callers must check owns_lock.
std::unique_lock<std::recursive_mutex> PrinterConnection::lockIdlePrinter()
{
    std::unique_lock lock(m_printLock, std::defer_lock);
    for (int attempt = 0; attempt < 40 && !m_state.isPrinting; ++attempt) {
        if (lock.try_lock())
            return lock;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return lock;
}

bool PrinterConnection::choosePort(const QString& path)
{
    if (!portPathProblem(path).isEmpty())
        return false;
    std::lock_guard lock(m_openMutex);
    const auto printing = lockIdlePrinter();
    if (!printing.owns_lock())
        return false;
    // The port is closed only when the choice changes or the open port is another one; ensureOpen
    // reopens it on the next exchange.
    if (path != m_remembered || (m_port.isOpen() && m_port.portPath() != path))
        m_port.close();
    m_remembered = path;
    WriteConfig(QStringLiteral("serialPort"), path);
    return true;
}

// outcome starts as CannotOpen, which is also the answer for an empty or rejected path or a failed
// open.
PrinterConnection::PortProbe PrinterConnection::probePort(const QString& path)
{
    PortProbe probe;
    if (path.isEmpty() || !portPathProblem(path).isEmpty())
        return probe;
    std::lock_guard lock(m_openMutex);
    const auto printing = lockIdlePrinter();
    if (!printing.owns_lock()) {
        probe.outcome = PortProbe::Outcome::Busy;
        return probe;
    }
    m_port.close();
    m_replies.clearGone();
    m_port.setPortPath(path);
    if (!m_port.open())
        return probe;
    probe.model = identify();
    probe.outcome = probe.model.isEmpty() ? PortProbe::Outcome::Silent : PortProbe::Outcome::Answered;
    m_port.close();
    return probe;
}

bool PrinterConnection::isOpen() const
{
    return m_port.isOpen() && !m_port.lost();
}

void PrinterConnection::close()
{
    std::lock_guard lock(m_openMutex);
    m_port.close();
}

// Callers hold m_openMutex. With handshake, the print lock is held for identify, and a port that
// stays silent is closed again.
bool PrinterConnection::tryPort(const QString& path, bool handshake)
{
    m_port.close();
    // A remembered or given path may name anything; only a terminal a
    // printer can hang on is opened (never a pty master or a console).
    if (!SerialPortScanner::isSerialPort(path))
        return false;
    m_replies.clearGone();
    m_port.setPortPath(path);
    if (!m_port.open())
        return false;
    if (!handshake)
        return true;
    std::lock_guard printing(m_printLock);
    if (!identify().isEmpty())
        return true;
    m_port.close();
    return false;
}

// A remembered port that fails is cleared and false is returned without scanning, so only the next
// call scans the candidates.
bool PrinterConnection::ensureOpen()
{
    std::lock_guard lock(m_openMutex);
    if (m_port.isOpen() && !m_port.lost())
        return true;
    m_port.close(); // a lost device leaves a stopped reader behind

    if (!m_remembered.isEmpty()) {
        if (tryPort(m_remembered, false)) {
            sleepMs(m_timings.discoverySettle);
            return true;
        }
        m_remembered.clear();
        return false;
    }
    for (const QString& candidate : m_scanner.candidates()) {
        if (tryPort(candidate, true)) {
            m_remembered = candidate;
            sleepMs(m_timings.discoverySettle);
            return true;
        }
    }
    m_port.close();
    m_remembered.clear();
    return false;
}

bool PrinterConnection::sendCommand(const QByteArray& bytes)
{
    m_replies.prepareForCommand();
    m_keepAliveCounter = 0;
    return m_port.write(bytes, m_timings.writeTimeout);
}

bool PrinterConnection::sendCommandWithRetry(const QByteArray& bytes)
{
    // std::max makes at least one attempt even if the tries were set to 0 through setTimings. The
    // pause also comes before the first attempt. A lost port ends the retries at once.
    for (int attempt = 0; attempt < std::max(m_timings.commandRetryTries, 1); ++attempt) {
        sleepMs(m_timings.commandRetryPause);
        if (sendCommand(bytes))
            return true;
        if (m_port.lost())
            return false;
    }
    return false;
}

std::optional<std::vector<QByteArray>> PrinterConnection::waitForReply(int timeoutMs)
{
    return m_replies.waitForDelivery(timeoutMs);
}

QString PrinterConnection::identify()
{
    if (!m_port.isOpen() || m_port.lost())
        return {};
    if (!sendCommand(QByteArrayLiteral("{WO|}")))
        return {};
    // The result is ignored: sendCommand emptied slot 0, so after a time-out the slot is empty and
    // no stale reply is parsed.
    waitForReply(m_timings.identifyWait);
    const QByteArray reply = m_replies.slot(0);
    if (!reply.startsWith("{WO,"))
        return {};
    // "{WO,ABC|…}" gives "ABC"; a reply with no bar after the prefix gives an empty model.
    const qsizetype bar = reply.indexOf('|', 4);
    const QByteArray model = bar < 0 ? QByteArray() : reply.mid(4, bar - 4);
    return QString::fromLatin1(model);
}

void PrinterConnection::dataArrived(int, const char* bytes, int count)
{
    // One chunk of bytes may complete several replies, or none.
    const std::vector<QByteArray> replies = m_replies.deliver(bytes, count);
    for (const QByteArray& reply : replies) {
        // The printer dropped the job: stop at the next check.
        if (reply.startsWith("{ER;") && reply.size() > 4 && reply.at(4) == 0)
            m_state.requestCancel();
    }
}

void PrinterConnection::deviceGone()
{
    // Marked first so that a pending waitForReply stops waiting. During a job nothing more happens
    // here, since the job reports the loss itself.
    m_replies.markGone();
    if (m_state.isPrinting)
        return;
    if (onDisconnected)
        onDisconnected();
    else
        showMessage(QStringLiteral("标签打印机可能已断开！"));
}

} // namespace tessaryn
