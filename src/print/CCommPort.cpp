/*
 * Drives the serial link to the printer. open() sets the terminal raw at 115200 baud, 8 bits, odd
 * parity, and claims it with TIOCEXCL and flock. It then starts a reader thread that polls the
 * device and an eventfd together. The reader hands bytes to the callback and reports deviceGone
 * when the device hangs up. close() wakes the reader through the eventfd, joins or detaches it,
 * and releases the port. write() and close() share m_writeMutex, so the descriptor is not closed
 * while a write holds the lock.
 */
#include "print/CCommPort.h"

#include "print/CCommDataArrival.h"

#include <QDebug>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace tessaryn {

CCommPort::~CCommPort()
{
    // A std::thread that is still joinable when destroyed calls std::terminate. close() joins or
    // detaches the reader first.
    close();
}

bool CCommPort::open()
{
    if (m_open)
        return true;
    if (m_path.isEmpty())
        return false;
    const QByteArray path = m_path.toLocal8Bit();
    // O_NOCTTY keeps the port from becoming the controlling terminal. O_NONBLOCK makes reads and
    // writes return EAGAIN instead of blocking.
    const int fd = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;

    termios tty{};
    if (!isatty(fd) || tcgetattr(fd, &tty) != 0) {
        ::close(fd);
        return false;
    }
    // One program talks to the printer at a time. TIOCEXCL does not hold
    // against root, so a lock on the device keeps a second job out as well.
    if (ioctl(fd, TIOCEXCL) != 0 || flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    cfmakeraw(&tty);
    cfsetispeed(&tty, B115200);
    cfsetospeed(&tty, B115200);
    tty.c_cflag &= ~CSIZE;
    tty.c_cflag |= CS8 | PARENB | PARODD | CLOCAL | CREAD;
    // With VMIN and VTIME both 0, read returns at once with whatever bytes are there.
    tty.c_cc[VMIN] = 0;
    tty.c_cc[VTIME] = 0;
    if (tcsetattr(fd, TCSANOW, &tty) != 0) {
        // Pseudo-terminals (the printer simulator, serial-over-network
        // bridges) have no parity bit and refuse it; accept such a port when
        // everything else took.
        termios now{};
        if (tcgetattr(fd, &now) != 0 || cfgetospeed(&now) != B115200 || (now.c_cflag & CSIZE) != CS8
            || (now.c_lflag & ICANON)) {
            ::close(fd);
            return false;
        }
    }
    // Drops bytes left in either direction before this session starts.
    tcflush(fd, TCIOFLUSH);

    // The reader's poll also watches this eventfd; close() writes to it to wake the reader.
    const int wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd < 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_wakeFd = wakeFd;
    m_lost = false;
    // Set before the thread starts, because readerLoop exits as soon as m_open is false.
    m_open = true;
    try {
        m_reader = std::thread([this] { readerLoop(); });
    } catch (const std::system_error&) {
        m_open = false;
        ::close(m_fd);
        ::close(m_wakeFd);
        m_fd = m_wakeFd = -1;
        return false;
    }
    return true;
}

void CCommPort::readerLoop()
{
    char buffer[kReceiveBuffer];
    while (m_open) {
        pollfd fds[2] = {{m_fd, POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
        // Blocks with no time-out; only the device or the eventfd wakes it.
        const int ready = ::poll(fds, 2, -1);
        if (ready < 0) {
            if (errno != EINTR)
                qDebug() << "serial reader: poll failed" << errno;
            continue;
        }
        // Any event on the eventfd means close() has asked the reader to stop.
        if (fds[1].revents)
            break;
        if (fds[0].revents & POLLIN) {
            const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
            if (got > 0) {
                if (m_callback)
                    m_callback->dataArrived(0, buffer, int(got));
                continue;
            }
            if (got < 0 && (errno == EAGAIN || errno == EINTR))
                continue;
        }
        // POLLIN still set here means read returned 0 or a non-retryable error.
        if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL | POLLIN)) {
            // Hang-up, or readable with nothing to read: the device is gone.
            m_lost = true;
            if (m_callback)
                m_callback->deviceGone();
            break;
        }
    }
}

bool CCommPort::write(const QByteArray& bytes, int timeoutMs)
{
    std::lock_guard lock(m_writeMutex);
    if (!m_open || m_lost || m_fd < 0)
        return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(m_fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0) {
            done += n;
            continue;
        }
        // A hard write error counts as success only if some bytes already went out.
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return done > 0;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0)
            return true; // the device took part of it; the reply time-out tells the rest
        pollfd out{m_fd, POLLOUT, 0};
        ::poll(&out, 1, int(std::min<long long>(left, 1000)));
        if (out.revents & (POLLHUP | POLLERR | POLLNVAL))
            return done > 0;
    }
    return true;
}

void CCommPort::close()
{
    if (!m_open && !m_reader.joinable())
        return;
    m_open = false;
    if (m_wakeFd >= 0) {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(m_wakeFd, &one, sizeof one);
    }
    if (m_reader.joinable()) {
        // close() can be called from the callback on the reader thread itself. Joining there would
        // throw, so the thread is detached instead.
        if (m_reader.get_id() == std::this_thread::get_id())
            m_reader.detach();
        else
            m_reader.join();
    }
    // Taken after the reader has stopped, so a write in progress finishes before the descriptor
    // closes.
    std::lock_guard lock(m_writeMutex);
    if (m_fd >= 0) {
        tcflush(m_fd, TCOFLUSH);
        // The exclusive mark outlives our descriptor on some drivers
        // (pseudo-terminals): hand the port back free.
        ioctl(m_fd, TIOCNXCL);
        ::close(m_fd);
        m_fd = -1;
    }
    if (m_wakeFd >= 0) {
        ::close(m_wakeFd);
        m_wakeFd = -1;
    }
}

} // namespace tessaryn
