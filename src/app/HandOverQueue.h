#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

namespace tessaryn {

// Labels a second start of the program hands over arrive at any moment.
// One that arrives while the window is busy (a print job runs, a label
// group is being written, a dialog or page is open) waits until that has
// ended: a job or a dialog never sees its label replaced underneath it.
// While it waits the user is told which label will open; when several
// arrive, the last one asked for opens.
class HandOverQueue : public QObject {
public:
    struct Hooks {
        std::function<bool()> busy;
        std::function<void(const QString& path)> open;
        // The label waits for the window (called once per label asked for).
        std::function<void(const QString& path)> waiting;
    };

    explicit HandOverQueue(Hooks hooks, int retryMs = 250);

    void handOver(const QString& path);
    bool isWaiting() const { return !m_pending.isEmpty(); }

private:
    void tryOpen();

    Hooks m_hooks;
    QString m_pending;
    QTimer m_retry;
};

} // namespace tessaryn
