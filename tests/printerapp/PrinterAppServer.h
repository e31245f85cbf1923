#pragma once

#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace tessaryn {

// tessaryn-printer-app as a server on 127.0.0.1, on a free port, with its
// state, spool and domain socket in a private folder: no system service
// and no other run is touched. Talks to it with the program's own
// subcommands and with ipptool.
class PrinterAppServer {
public:
    PrinterAppServer();
    ~PrinterAppServer();

    bool isReady() const { return m_ready; }
    bool isRunning() const { return m_server.state() == QProcess::Running; }
    // Where its control socket is.
    QString socketPath() const;
    QString runtimeFolder() const { return m_runtime.path(); }
    int port() const { return m_port; }
    QString folder() const { return m_dir.path(); }
    QString stateFolder() const { return m_dir.path() + QStringLiteral("/state/tessaryn-printer-app"); }
    QString printerUri(const QString& name) const;

    struct Run {
        int code = -1;
        QString out;
        QString err;
    };
    // The program with a subcommand, in the server's environment.
    Run app(const QStringList& arguments) const;
    // Stops the server at once (as a power cut would), or starts it again on
    // the same port, state and runtime folder; true once it answers.
    void kill();
    bool start();
    // Stops it the way a service manager does (SIGTERM) and waits.
    void stop();

    // Attributes from an ipptool run: name -> values (one text each).
    using Attributes = QMap<QString, QStringList>;
    // Runs one of the test files below against a printer; `defines` are
    // ipptool variables (name=value).
    Attributes ipp(const QString& printer, const QString& test, const QStringList& defines = {},
                   const QString& file = QString(), bool* ok = nullptr) const;

    Attributes printerAttributes(const QString& printer) const;
    // Print-Job of a file, with job attributes in ipptool's words
    // ("ATTR boolean tessaryn-mirror true"); the job's id or 0.
    int printJob(const QString& printer, const QString& file, const QString& format, int copies = 1,
                 const QString& jobAttributes = QString()) const;
    Attributes job(const QString& printer, int id) const;
    bool cancelJob(const QString& printer, int id) const;
    // Waits until the job's state is one of `states` ("completed",
    // "aborted", "canceled", "processing"...).
    bool waitForJob(const QString& printer, int id, const QStringList& states, int timeoutMs = 60000) const;

private:
    QString writeTestFile(const QString& name, const QString& operation, const QString& attributes,
                          bool withFile) const;
    QProcessEnvironment environment() const;

    QTemporaryDir m_dir;
    // The server's temporary folder, where its domain socket goes: kept
    // short, as a socket's path may not pass 107 bytes and a run's own
    // temporary folder can be deep.
    QTemporaryDir m_runtime{QStringLiteral("/tmp/tpa-XXXXXX")};
    QProcess m_server;
    int m_port = 0;
    mutable int m_testFiles = 0;
    bool m_ready = false;
};

} // namespace tessaryn
