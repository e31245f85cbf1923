#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class QLocalServer;
class QLocalSocket;
class QLockFile;

namespace tessaryn {

// Makes sure one copy of the program runs per user: a lock file named
// "Mirovel" in the user's runtime folder, held for the whole run. A lock
// left by a copy that crashed is taken over. The copy holding the lock also
// listens on a socket beside it, so a second start can hand over the label
// it was asked to open instead of starting a second window.
class SingleInstance {
public:
    static constexpr int kMaxConnections = 16;
    static constexpr int kRequestTimeoutMs = 3000;

    explicit SingleInstance(const QString& folder = QString());
    ~SingleInstance();

    // False when another running copy holds the lock. The first successful
    // call starts listening for labels handed over.
    bool acquire();
    QString lockPath() const { return m_path; }
    QString socketPath() const { return m_socketPath; }

    // Called on this thread's event loop with the (absolute) path a second
    // start handed over; an empty path asks only to come to the front.
    void setOpenHandler(std::function<void(const QString& path)> handler) { m_handler = std::move(handler); }

    // From a second start: gives the path to the running copy and waits for
    // it to be taken. False when no running copy answered.
    bool handOver(const QString& path, int timeoutMs = 5000) const;

private:
    void listen();
    void readRequest();
    void drop(QLocalSocket* socket);

    QString m_path;
    QString m_socketPath;
    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<QLocalServer> m_server;
    std::function<void(const QString&)> m_handler;
    QList<QPointer<QLocalSocket>> m_waiting; // oldest first, until their line has come
};

} // namespace tessaryn
