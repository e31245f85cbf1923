/*
 * Queues whole files for worker threads that make and write them: add() blocks while m_depth
 * entries wait, each run() loop takes the front entry and makes and writes it outside the lock,
 * and write() creates, fills, syncs and closes the file. m_busy counts entries taken but
 * unfinished so finish() can wait for them; the first failure records its path and reason and
 * empties the queue, which makes add() refuse and leaves the workers idle until destruction.
 */
#include "platform/SyncedFileWriter.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace tessaryn {

// A depth or writer count below 1 is raised to 1, so at least one thread serves the queue.
SyncedFileWriter::SyncedFileWriter(int depth, int writers)
    : m_depth(size_t(std::max(1, depth)))
{
    for (int i = 0; i < std::max(1, writers); ++i)
        m_threads.emplace_back([this] { run(); });
}

SyncedFileWriter::~SyncedFileWriter()
{
    {
        std::lock_guard lock(m_mutex);
        m_closing = true;
    }
    m_changed.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
}

bool SyncedFileWriter::add(const QString& path, QByteArray bytes)
{
    return add(path, [bytes = std::move(bytes)](QString*) { return bytes; });
}

bool SyncedFileWriter::add(const QString& path, Maker make)
{
    std::unique_lock lock(m_mutex);
    // Also wakes on a failure, so a caller blocked on a full queue returns false instead of
    // waiting.
    m_changed.wait(lock, [this] { return m_pending.size() < m_depth || !m_failedFile.isEmpty(); });
    if (!m_failedFile.isEmpty())
        return false;
    m_pending.push_back({path, std::move(make)});
    lock.unlock();
    m_changed.notify_all();
    return true;
}

bool SyncedFileWriter::finish()
{
    std::unique_lock lock(m_mutex);
    // After a failure the queue is empty; a file another writer had begun
    // is finished first, so nothing writes into the folder once this returns.
    m_changed.wait(lock, [this] { return m_pending.empty() && m_busy == 0; });
    return m_failedFile.isEmpty();
}

QString SyncedFileWriter::failedFile() const
{
    std::lock_guard lock(m_mutex);
    return m_failedFile;
}

QString SyncedFileWriter::failure() const
{
    std::lock_guard lock(m_mutex);
    return m_failure;
}

void SyncedFileWriter::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return !m_pending.empty() || m_closing; });
        if (m_pending.empty() || !m_failedFile.isEmpty())
            return; // closing, or nothing more is written after a failure
        const Pending file = std::move(m_pending.front());
        m_pending.pop_front();
        ++m_busy;
        lock.unlock();
        m_changed.notify_all();
        QString failure;
        const QByteArray bytes = file.make(&failure);
        if (failure.isEmpty())
            failure = write(file.path, bytes);
        lock.lock();
        --m_busy;
        // Only the first failure is kept; a later one from a file already in progress is dropped.
        if (!failure.isEmpty() && m_failedFile.isEmpty()) {
            m_failedFile = file.path;
            m_failure = failure;
            m_pending.clear();
        }
        m_changed.notify_all();
    }
}

QString SyncedFileWriter::write(const QString& path, const QByteArray& bytes)
{
    const QByteArray name = QFile::encodeName(path);
    // The mode is narrowed by the user's file-creation mask, as for any new
    // file the user makes.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    // With O_CREAT and O_EXCL an existing name, even a link, fails here, so no earlier file is
    // overwritten.
    if (fd < 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    int error = 0;
    const char* at = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0 && !error) {
        const ssize_t written = ::write(fd, at, size_t(left));
        // EINTR retries the same chunk; a short write advances by the bytes taken and writes the
        // rest.
        if (written < 0 && errno != EINTR)
            error = errno;
        else if (written == 0)
            error = EIO; // a regular file that takes nothing will not take more
        else if (written > 0) {
            at += written;
            left -= written;
        }
    }
    if (!error && ::fdatasync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && !error)
        error = errno;
    // Any error removes the file this call created, so no partial file is left behind.
    if (!error)
        return {};
    ::unlink(name.constData());
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace tessaryn
