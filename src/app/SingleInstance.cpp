#include "app/SingleInstance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>

namespace tessaryn {

namespace {

// One line each way: "open <path>\n", answered "ok\n". A label path holds
// no newline, and a longer line is not ours.
constexpr qint64 kMaxRequest = 64 * 1024;
const QByteArray kOpen = QByteArrayLiteral("open ");

} // namespace

SingleInstance::SingleInstance(const QString& folder)
{
    QString base = folder;
    if (base.isEmpty())
        base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (base.isEmpty())
        base = QDir::tempPath();
    QDir().mkpath(base);
    m_path = base + QStringLiteral("/Mirovel.lock");
    m_socketPath = base + QStringLiteral("/Mirovel.socket");
    m_lock = std::make_unique<QLockFile>(m_path);
    m_lock->setStaleLockTime(0);
}

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close();
}

bool SingleInstance::acquire()
{
    if (m_lock->isLocked())
        return true;
    if (!m_lock->tryLock(0))
        return false;
    listen();
    return true;
}

void SingleInstance::listen()
{
    // Holding the lock, any socket left here is from a copy that ended.
    QLocalServer::removeServer(m_socketPath);
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_socketPath)) {
        m_server.reset(); // still the only copy; it just cannot take labels over
        return;
    }
    QObject::connect(m_server.get(), &QLocalServer::newConnection, m_server.get(), [this] { readRequest(); });
}

void SingleInstance::readRequest()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        m_waiting.removeAll(nullptr);
        while (m_waiting.size() >= kMaxConnections)
            drop(m_waiting.first());
        m_waiting.append(socket);
        QObject::connect(socket, &QLocalSocket::disconnected, socket, [this, socket] { drop(socket); });
        QTimer::singleShot(kRequestTimeoutMs, socket, [this, socket] {
            if (m_waiting.contains(socket))
                drop(socket);
        });
        QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > kMaxRequest)
                    drop(socket);
                return;
            }
            const QByteArray line = socket->readLine(kMaxRequest).chopped(1);
            if (!line.startsWith(kOpen)) {
                drop(socket);
                return;
            }
            m_waiting.removeAll(socket);
            const QString path = QString::fromUtf8(line.mid(kOpen.size()));
            socket->write("ok\n");
            socket->flush();
            socket->disconnectFromServer();
            // The handler may ask questions in a modal dialog; the second
            // copy has its answer already and need not wait for them.
            if (m_handler) {
                auto handler = m_handler;
                QTimer::singleShot(0, m_server.get(), [handler, path] { handler(path); });
            }
        });
    }
}

void SingleInstance::drop(QLocalSocket* socket)
{
    m_waiting.removeAll(socket);
    socket->disconnect(); // no further signals: it is going
    socket->abort();
    socket->deleteLater();
}

bool SingleInstance::handOver(const QString& path, int timeoutMs) const
{
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(kOpen + path.toUtf8() + '\n');
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(timeoutMs))
            return false;
    }
    return socket.readLine().trimmed() == "ok";
}

} // namespace tessaryn
