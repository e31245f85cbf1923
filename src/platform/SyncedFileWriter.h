#pragma once

#include <QByteArray>
#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace tessaryn {

// Writes whole new files on threads of its own, each synced to the disk,
// while the caller makes the next ones: a sync mostly waits for the disk,
// so two writers keep it busy while the other makes its file. A file is
// created afresh (never through an existing name or link) with the usual
// permissions of a new file. The first failure stops the writing: that file
// is removed and no file is begun after it. Files are written in the order
// they were added, up to `writers` at a time.
class SyncedFileWriter {
public:
    // `depth` files may wait to be written before add() waits in turn.
    explicit SyncedFileWriter(int depth = 8, int writers = 2);
    // Finishes what was added.
    ~SyncedFileWriter();
    SyncedFileWriter(const SyncedFileWriter&) = delete;
    SyncedFileWriter& operator=(const SyncedFileWriter&) = delete;

    // Makes a file's bytes on the writer's thread; empty bytes with `error`
    // set fail the file with that reason.
    using Maker = std::function<QByteArray(QString* error)>;

    // Queues a file; false once a file has failed (nothing more is taken).
    bool add(const QString& path, QByteArray bytes);
    // Queues a file whose bytes are made on the writer's thread, so making
    // them shares the work with the caller's thread.
    bool add(const QString& path, Maker make);
    // Waits until every file added is written, or until a file has failed
    // and the files begun before are done; false when one failed.
    bool finish();

    // The file that failed and why, once one has.
    QString failedFile() const;
    QString failure() const;

private:
    struct Pending {
        QString path;
        Maker make;
    };
    void run();
    static QString write(const QString& path, const QByteArray& bytes);

    const size_t m_depth;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Pending> m_pending;
    int m_busy = 0; // files being made or written now
    bool m_closing = false;
    QString m_failedFile;
    QString m_failure;
    std::vector<std::thread> m_threads;
};

} // namespace tessaryn
