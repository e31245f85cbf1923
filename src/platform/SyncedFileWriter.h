#pragma once

#include <QByteArray>
#include <QString>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace tessaryn {

// Writes whole new files on a thread of its own, each synced to the disk
// before the next is begun, while the caller makes the next one. A file is
// created afresh (never through an existing name or link) with the usual
// permissions of a new file. The first failure stops the writing: that file
// is removed and no later file is written.
class SyncedFileWriter {
public:
    // `depth` files may wait to be written before add() waits in turn.
    explicit SyncedFileWriter(int depth = 8);
    // Finishes what was added.
    ~SyncedFileWriter();
    SyncedFileWriter(const SyncedFileWriter&) = delete;
    SyncedFileWriter& operator=(const SyncedFileWriter&) = delete;

    // Queues a file; false once a file has failed (nothing more is taken).
    bool add(const QString& path, QByteArray bytes);
    // Waits until every file added is written; false when one failed.
    bool finish();

    // The file that failed and why, once one has.
    QString failedFile() const;
    QString failure() const;

private:
    struct Pending {
        QString path;
        QByteArray bytes;
    };
    void run();
    static QString write(const Pending& file);

    const size_t m_depth;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Pending> m_pending;
    bool m_busy = false;
    bool m_closing = false;
    QString m_failedFile;
    QString m_failure;
    std::thread m_thread;
};

} // namespace tessaryn
