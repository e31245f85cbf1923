/*
 * Runs the printer application as a child server on a loopback port, with its home, state, config,
 * runtime and temporary folders inside two private temporary directories, and drives it from
 * outside. The constructor picks the port once and calls start, which counts the server ready only
 * when its TCP port accepts and its domain socket exists; stop, kill and start may then be
 * repeated on the same port and folders. Subcommands run through app in the same environment, so
 * they reach this server. IPP requests are written as ipptool test files and run by ipp, whose
 * output is parsed into a name-to-values map that the job helpers read.
 */
#include "PrinterAppServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tessaryn {

namespace {

// A port nothing listens on right now.
int freePort()
{
    // Binding to port 0 (sin_port is zeroed by the initialiser) lets the kernel choose; the socket
    // is closed before returning, so the port is only free until something else takes it. Returns
    // 0 when bind or getsockname fails.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

// A plain connect attempt: true only while something listens on the port.
bool accepts(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(quint16(port));
    const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

} // namespace

PrinterAppServer::PrinterAppServer()
{
    // The port is chosen once here; every later start reuses it.
    m_port = freePort();
    start();
}

QString PrinterAppServer::socketPath() const
{
    // Root gets the bare name; any other user gets the uid appended, e.g. uid 1000 gives
    // "/tessaryn-printer-app1000.sock".
    return m_runtime.path()
           + (::getuid() == 0 ? QStringLiteral("/tessaryn-printer-app.sock")
                              : QStringLiteral("/tessaryn-printer-app%1.sock").arg(::getuid()));
}

bool PrinterAppServer::start()
{
    // Reset first, so a restart that fails leaves isReady false.
    m_ready = false;
    m_server.setProcessEnvironment(environment());
    m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_server.start(QStringLiteral(TESSARYN_PRINTER_APP),
                   {QStringLiteral("server"), QStringLiteral("-o"), QStringLiteral("server-port=%1").arg(m_port),
                    QStringLiteral("-o"), QStringLiteral("listen-hostname=127.0.0.1"), QStringLiteral("-o"),
                    QStringLiteral("log-level=info")});
    if (!m_server.waitForStarted(5000))
        return false;
    // Ready once it answers on its port and its domain socket is there (the
    // subcommands start a server of their own when they find none).
    const QString socket = socketPath();
    // Polls every 50 ms for up to 20 s, but stops as soon as the process is no longer running, so
    // a server that exits at startup returns false without waiting out the deadline.
    const QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired() && m_server.state() == QProcess::Running) {
        if (accepts(m_port) && QFile::exists(socket)) {
            m_ready = true;
            return true;
        }
        QThread::msleep(50);
    }
    return false;
}

void PrinterAppServer::stop()
{
    // SIGTERM with no kill fallback, so a clean shutdown can be observed, including removal of the
    // socket.
    m_server.terminate();
    m_server.waitForFinished(20000);
    m_ready = false;
}

void PrinterAppServer::kill()
{
    // SIGKILL: the server gets no chance to clean up, so its socket file stays behind.
    m_server.kill();
    m_server.waitForFinished(5000);
    m_ready = false;
}

PrinterAppServer::~PrinterAppServer()
{
    // Terminate first, then kill if it has not exited within 10 s.
    if (m_server.state() != QProcess::NotRunning) {
        m_server.terminate();
        if (!m_server.waitForFinished(10000)) {
            m_server.kill();
            m_server.waitForFinished(3000);
        }
    }
}

QProcessEnvironment PrinterAppServer::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), m_dir.path());
    env.insert(QStringLiteral("XDG_STATE_HOME"), m_dir.path() + QStringLiteral("/state"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.path() + QStringLiteral("/config"));
    env.insert(QStringLiteral("TMPDIR"), m_runtime.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
    // Removed so an inherited value cannot send the server's state outside the private folder.
    env.remove(QStringLiteral("STATE_DIRECTORY"));
    // A fixed locale, whatever the caller's environment.
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    return env;
}

QString PrinterAppServer::printerUri(const QString& name) const
{
    return QStringLiteral("ipp://127.0.0.1:%1/ipp/print/%2").arg(m_port).arg(name);
}

PrinterAppServer::Run PrinterAppServer::app(const QStringList& arguments) const
{
    QProcess process;
    process.setProcessEnvironment(environment());
    process.start(QStringLiteral(TESSARYN_PRINTER_APP), arguments);
    Run run;
    // On a 60 s timeout the process is killed and a Run with code -1 and empty output is returned.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    // A crash also reads as -1.
    run.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

QString PrinterAppServer::writeTestFile(const QString& name, const QString& operation, const QString& attributes,
                                        bool withFile) const
{
    const QString path = m_dir.path() + QLatin1Char('/') + name + QStringLiteral(".test");
    QFile file(path);
    // An existing file is returned untouched, so fixed names such as "get-printer" are written
    // once and reused; callers whose attributes vary need a name of their own.
    if (file.exists() || !file.open(QIODevice::WriteOnly))
        return path;
    // %1 fills both NAME and OPERATION; $uri, $user and $filename are ipptool variables filled at
    // run time.
    QString text = QStringLiteral("{\n  NAME \"%1\"\n  OPERATION %1\n  GROUP operation-attributes-tag\n"
                                  "  ATTR charset attributes-charset utf-8\n"
                                  "  ATTR naturalLanguage attributes-natural-language en\n"
                                  "  ATTR uri printer-uri $uri\n"
                                  "  ATTR name requesting-user-name $user\n")
                       .arg(operation);
    text += attributes;
    if (withFile)
        text += QStringLiteral("  FILE $filename\n");
    // The expected status makes ipptool exit non-zero on any other reply, which ipp reports
    // through ok.
    text += QStringLiteral("  STATUS successful-ok\n}\n");
    file.write(text.toUtf8());
    return path;
}

PrinterAppServer::Attributes PrinterAppServer::ipp(const QString& printer, const QString& test,
                                                   const QStringList& defines, const QString& file, bool* ok) const
{
    QStringList arguments{QStringLiteral("-tv")};
    for (const QString& define : defines)
        arguments << QStringLiteral("-d") << define;
    if (!file.isEmpty())
        arguments << QStringLiteral("-f") << file;
    arguments << printerUri(printer) << test;
    QProcess ipptool;
    ipptool.setProcessEnvironment(environment());
    ipptool.start(QStringLiteral("ipptool"), arguments);
    Attributes attributes;
    const bool finished = ipptool.waitForFinished(60000);
    // ok needs both completion within 60 s and exit code 0; the output is parsed either way.
    if (ok)
        *ok = finished && ipptool.exitCode() == 0;
    // Matches indented attribute lines such as "    job-id (integer) = 42", giving job-id ->
    // ["42"]; a later line with the same name replaces an earlier one.
    static const QRegularExpression line(QStringLiteral("^\\s+([a-z0-9-]+) \\(([^)]+)\\) = (.*)$"));
    for (const QString& text : QString::fromUtf8(ipptool.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = line.match(text);
        if (!match.hasMatch())
            continue;
        // Collections keep their braces; other values split on commas.
        const QString value = match.captured(3);
        // "image/png,image/urf" becomes two values; a value whose type is exactly "collection"
        // stays one text so its inner commas survive.
        attributes[match.captured(1)] =
            match.captured(2) == QLatin1String("collection") ? QStringList{value} : value.split(QLatin1Char(','));
    }
    return attributes;
}

PrinterAppServer::Attributes PrinterAppServer::printerAttributes(const QString& printer) const
{
    const QString test = writeTestFile(QStringLiteral("get-printer"), QStringLiteral("Get-Printer-Attributes"),
                                       // Attributes of our own are left out of "all": they are asked for by name.
                                       QStringLiteral("  ATTR keyword requested-attributes all,media-col-database,tessaryn-mirror-supported,tessaryn-cut-supported\n"),
                                       false);
    return ipp(printer, test);
}

int PrinterAppServer::printJob(const QString& printer, const QString& file, const QString& format, int copies,
                               const QString& jobAttributes) const
{
    // The counter gives each call its own file (print-job-1, print-job-2, ...), because each may
    // carry different job attributes and writeTestFile never rewrites an existing file.
    const QString test = writeTestFile(
        QStringLiteral("print-job-%1").arg(++m_testFiles), QStringLiteral("Print-Job"),
        QStringLiteral("  ATTR mimeMediaType document-format $format\n  GROUP job-attributes-tag\n"
                       "  ATTR integer copies $copies\n  %1\n").arg(jobAttributes),
        true);
    bool ok = false;
    const Attributes reply = ipp(printer, test,
                                 {QStringLiteral("format=") + format, QStringLiteral("copies=%1").arg(copies)}, file, &ok);
    // 0 when ipptool failed or no job-id came back (an empty text converts to 0).
    return ok ? reply.value(QStringLiteral("job-id")).value(0).toInt() : 0;
}

PrinterAppServer::Attributes PrinterAppServer::job(const QString& printer, int id) const
{
    const QString test = writeTestFile(
        QStringLiteral("get-job"), QStringLiteral("Get-Job-Attributes"),
        QStringLiteral("  ATTR integer job-id $job\n  ATTR keyword requested-attributes all\n"), false);
    // The shared get-job file takes the id through the $job variable.
    return ipp(printer, test, {QStringLiteral("job=%1").arg(id)});
}

bool PrinterAppServer::cancelJob(const QString& printer, int id) const
{
    const QString test = writeTestFile(QStringLiteral("cancel-job"), QStringLiteral("Cancel-Job"),
                                       QStringLiteral("  ATTR integer job-id $job\n"), false);
    bool ok = false;
    ipp(printer, test, {QStringLiteral("job=%1").arg(id)}, QString(), &ok);
    return ok;
}

bool PrinterAppServer::waitForJob(const QString& printer, int id, const QStringList& states, int timeoutMs) const
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        // Each poll runs a fresh ipptool Get-Job-Attributes, 250 ms apart; true as soon as
        // job-state reads as one of the given keywords.
        if (states.contains(job(printer, id).value(QStringLiteral("job-state")).value(0)))
            return true;
        QThread::msleep(250);
    }
    return false;
}

} // namespace tessaryn
