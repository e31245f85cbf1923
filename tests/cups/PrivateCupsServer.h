#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <QProcess>

namespace tessaryn {

// A cupsd of the test's own: its configuration, spool and program folders in
// a temporary folder, listening on a socket there and on a private port of
// 127.0.0.1. Its program folder holds CUPS's own filters beside the tessaryn
// backend and filters from the build tree; the tessaryn MIME types sit in its
// configuration folder.
class PrivateCupsServer {
public:
    struct Job {
        QString state; // "processing", "completed", "pending-held", ...
        QString message;
        int impressions = 0;
    };
    struct Output {
        int code = -1;
        QString text;
    };

    PrivateCupsServer();
    ~PrivateCupsServer();

    // Empty on success, else why it could not start.
    QString start();

    QString socketPath() const { return m_dir.path() + QStringLiteral("/cups.sock"); }
    int port() const { return m_port; }
    QString ppdPath() const;
    QString root() const { return m_dir.path(); }

    // A CUPS command-line client run against this server.
    Output client(const QString& program, const QStringList& args, int timeoutMs = 60000,
                  const QString& locale = QString()) const;
    // lpadmin -p NAME -E -v URI -P tessaryn.ppd, plus options.
    bool addQueue(const QString& name, const QString& deviceUri, const QStringList& options = {}) const;
    // lp, run in `locale` when one is given (the job's language); the job
    // id, 0 on failure.
    int print(const QString& queue, const QString& file, const QStringList& options = {},
              const QString& locale = QString()) const;
    Job job(int id) const;
    // Waits until the job reaches one of the states; false on time-out.
    bool waitForJob(int id, const QStringList& states, int timeoutMs = 60000) const;
    // printer-state and printer-state-reasons, as ipptool prints them.
    QString printerState(const QString& queue) const;
    QString printerReasons(const QString& queue) const;
    QString printerAttribute(const QString& queue, const QString& name) const;

private:
    QStringList ippAttributes(const QString& resource, const QString& test) const;

    QTemporaryDir m_dir{QStringLiteral("/tmp/tessaryn-cups-XXXXXX")};
    QProcess m_cupsd;
    QProcessEnvironment m_env;
    int m_port = 0;
};

} // namespace tessaryn
