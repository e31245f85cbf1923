/*
 * Provides two fixtures for print tests that go through CUPS: a loopback TCP listener that records
 * what it receives, and a private cupsd whose queues send documents to that listener.
 * DocumentListener binds a port the kernel picks and collects documents on its own thread.
 * CupsServer writes cupsd's two config files into a temporary folder, starts cupsd in the
 * foreground on a Unix socket in that folder, and waits for the socket file to appear. addQueue
 * needs a started server, and the port it takes is normally the listener's port(). A document sent
 * to that queue then shows up in documents().
 */
#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <arpa/inet.h>
#include <atomic>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace tessaryn::test {

// Stands in for a network printer: every connection on 127.0.0.1 is one
// print document.
class DocumentListener {
public:
    DocumentListener()
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // sin_port is left at 0, so bind takes a free port chosen by the kernel, and getsockname
        // reads that port back into address. If any of these calls fails, m_port stays 0 and no
        // thread is started.
        socklen_t length = sizeof address;
        if (::bind(m_socket, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(m_socket, 8) != 0
            || ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        m_port = ntohs(address.sin_port);
        // The thread starts only after m_port is known, and it only reads m_socket and m_stop.
        m_thread = std::thread([this] { serve(); });
    }
    ~DocumentListener()
    {
        // serve reads m_stop after each 50 ms poll between connections, so join returns once the
        // current connection, if any, is finished.
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        ::close(m_socket);
    }
    int port() const { return m_port; }
    QList<QByteArray> documents() const
    {
        // Returns a copy made under the lock, so a caller can read it while serve is still
        // appending.
        std::lock_guard lock(m_mutex);
        return m_documents;
    }

private:
    void serve()
    {
        while (!m_stop) {
            pollfd waiting{m_socket, POLLIN, 0};
            // The 50 ms timeout lets the loop see m_stop. A timeout or an error from poll just
            // goes round the loop again.
            if (::poll(&waiting, 1, 50) <= 0)
                continue;
            const int client = ::accept4(m_socket, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                continue;
            QByteArray document;
            char buffer[65536];
            for (;;) {
                pollfd in{client, POLLIN, 0};
                // A document ends at end of stream, on a read error, or after 5 s with no data. It
                // is recorded even if it is empty.
                if (::poll(&in, 1, 5000) <= 0)
                    break;
                const ssize_t n = ::read(client, buffer, sizeof buffer);
                if (n <= 0)
                    break;
                document.append(buffer, n);
            }
            ::close(client);
            // The document is appended only after its connection has closed, so documents() never
            // returns a partial one.
            std::lock_guard lock(m_mutex);
            m_documents << document;
        }
    }

    int m_socket = -1;
    int m_port = 0;
    // Written by the thread running the destructor and read by serve, so it has to be atomic.
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    mutable std::mutex m_mutex;
    QList<QByteArray> m_documents;
};

// A private cupsd on a socket in a temporary folder, with queues that
// print to a DocumentListener.
class CupsServer {
public:
    // Empty on success, else why it could not start.
    QString start()
    {
        // Given explicit paths, findExecutable searches only /usr/sbin and /sbin, not PATH.
        const QString cupsd = QStandardPaths::findExecutable(QStringLiteral("cupsd"), {"/usr/sbin", "/sbin"});
        if (cupsd.isEmpty())
            return QStringLiteral("cupsd is not installed (package cups)");
        const QString root = m_dir.path();
        for (const char* sub : {"spool", "tmp", "cache", "state"})
            QDir(root).mkpath(QString::fromLatin1(sub));
        // Sets the folder to 0755, opening it to group and others for reading and traversal.
        QFile::setPermissions(root, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                        | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        // cupsd listens only on the socket file in the folder, with the web interface and browsing
        // off, and allows every request.
        write(QStringLiteral("cupsd.conf"),
              "Listen " + socketPath().toUtf8() + "\nLogLevel warn\nWebInterface No\nBrowsing No\n"
              "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
              "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n");
        // Keeps every file cupsd writes (spool, temp, cache, state and logs) inside the folder,
        // while filters and data come from the system's CUPS paths.
        write(QStringLiteral("cups-files.conf"),
              "ServerRoot " + root.toUtf8() + "\nRequestRoot " + root.toUtf8() + "/spool\nTempDir " + root.toUtf8()
                  + "/tmp\nCacheDir " + root.toUtf8() + "/cache\nStateDir " + root.toUtf8() + "/state\nErrorLog "
                  + root.toUtf8() + "/error_log\nAccessLog " + root.toUtf8() + "/access_log\nPageLog "
                  + root.toUtf8() + "/page_log\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\n"
                  "Sandboxing Relaxed\n");
        // With -f, cupsd stays in the foreground as this QProcess's child, so the destructor can
        // stop it. -c and -s point cupsd at the two files written above.
        m_cupsd.start(cupsd, {"-f", "-c", root + "/cupsd.conf", "-s", root + "/cups-files.conf"});
        if (!m_cupsd.waitForStarted(5000))
            return QStringLiteral("cupsd did not start: ") + m_cupsd.errorString();
        // Waits up to 100 × 50 ms, about 5 s, for the socket file, and stops early if cupsd has
        // already exited.
        for (int i = 0; i < 100 && !QFileInfo::exists(socketPath()); ++i) {
            if (m_cupsd.state() == QProcess::NotRunning)
                break;
            QThread::msleep(50);
        }
        // On failure the message carries the last 400 characters of the error log plus cupsd's
        // stderr.
        if (!QFileInfo::exists(socketPath())) {
            QFile log(root + "/error_log");
            log.open(QIODevice::ReadOnly);
            return QStringLiteral("cupsd did not come up: ") + QString::fromUtf8(log.readAll()).right(400)
                + QString::fromUtf8(m_cupsd.readAllStandardError());
        }
        return {};
    }
    ~CupsServer()
    {
        // Asks cupsd to stop, gives it 5 s, then kills it.
        if (m_cupsd.state() != QProcess::NotRunning) {
            m_cupsd.terminate();
            if (!m_cupsd.waitForFinished(5000))
                m_cupsd.kill();
            m_cupsd.waitForFinished(2000);
        }
    }
    QString socketPath() const { return m_dir.path() + QStringLiteral("/cups.sock"); }

    bool addQueue(const QString& name, int port)
    {
        QProcess lpadmin;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // CUPS_SERVER set to the socket path makes lpadmin talk to this private server instead of
        // the system one.
        env.insert(QStringLiteral("CUPS_SERVER"), socketPath());
        lpadmin.setProcessEnvironment(env);
        lpadmin.start(QStringLiteral("lpadmin"),
                      {"-p", name, "-E", "-v", QStringLiteral("socket://127.0.0.1:%1").arg(port), "-m", "raw"});
        return lpadmin.waitForFinished(10000) && lpadmin.exitCode() == 0;
    }

private:
    void write(const QString& name, const QByteArray& text)
    {
        QFile file(m_dir.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(text);
    }

    // Living under /tmp keeps cups.sock's full path short, because a Unix socket address has a
    // length limit of about 108 bytes.
    QTemporaryDir m_dir{QStringLiteral("/tmp/tcups-XXXXXX")};
    QProcess m_cupsd;
};

} // namespace tessaryn::test
