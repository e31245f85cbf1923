/*
 * Runs a private CUPS scheduler in a temporary folder, listening on its own socket and on a free
 * loopback port. CUPS's installed programs and data are linked in, while the backend, the three
 * filters, the mime files and the PPD come from the build tree. start() must return an empty
 * string before the other calls are used. client() runs CUPS command-line tools against this
 * server with m_env, into which start() puts CUPS_SERVER. Queues, jobs and printer state are
 * handled through lpadmin, lp and ipptool, and the destructor stops the scheduler.
 */
#include "PrivateCupsServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessaryn {

namespace {

const QString kTree = QStringLiteral(TESSARYN_CUPS_TREE);

// A port of 127.0.0.1 nobody listens on right now.
int freeLoopbackPort()
{
    // Binding to port 0 of the zeroed address lets the kernel choose, and getsockname reads its
    // choice back. The socket is then closed, so another process may take the port before cupsd
    // binds it. The result is 0 if bind or getsockname fails.
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&address), length) == 0
        && ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(s);
    return port;
}

// True only if the file opens and every byte is written.
bool writeFile(const QString& path, const QByteArray& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

bool copyProgram(const QString& from, const QString& to, QFile::Permissions permissions)
{
    // QFile::copy will not overwrite an existing target, so any old copy is removed first.
    QFile::remove(to);
    return QFile::copy(from, to) && QFile::setPermissions(to, permissions);
}

} // namespace

PrivateCupsServer::PrivateCupsServer()
{
    m_env = QProcessEnvironment::systemEnvironment();
    // Jobs speak Chinese unless a test asks for another language.
    m_env.remove(QStringLiteral("LC_ALL"));
    m_env.remove(QStringLiteral("LC_MESSAGES"));
    m_env.insert(QStringLiteral("LANG"), QStringLiteral("zh_CN.UTF-8"));
}

PrivateCupsServer::~PrivateCupsServer()
{
    // SIGTERM first so cupsd can shut down; kill only after 10 s.
    if (m_cupsd.state() != QProcess::NotRunning) {
        m_cupsd.terminate();
        if (!m_cupsd.waitForFinished(10000))
            m_cupsd.kill();
        m_cupsd.waitForFinished(2000);
    }
}

QString PrivateCupsServer::ppdPath() const
{
    return kTree + QStringLiteral("/share/cups/model/tessaryn/tessaryn.ppd");
}

QString PrivateCupsServer::start()
{
    // Each missing prerequisite returns a message naming its package; the empty string is kept for
    // success.
    const QString cupsd = QStandardPaths::findExecutable(QStringLiteral("cupsd"), {"/usr/sbin", "/sbin"});
    if (cupsd.isEmpty())
        return QStringLiteral("cupsd is not installed (package cups)");
    if (!QFileInfo::exists(QStringLiteral("/usr/lib/cups/filter/pdftoraster"))
        && !QFileInfo::exists(QStringLiteral("/usr/lib/cups/filter/gstoraster")))
        return QStringLiteral("no PDF rasteriser (package cups-filters)");
    if (QStandardPaths::findExecutable(QStringLiteral("ipptool")).isEmpty())
        return QStringLiteral("ipptool is not installed (package cups-ipp-utils)");
    m_port = freeLoopbackPort();
    if (m_port == 0)
        return QStringLiteral("no free port on 127.0.0.1");

    const QString root = m_dir.path();
    QDir dir(root);
    // These are the folders that cups-files.conf below points at.
    for (const char* sub : {"spool", "tmp", "cache", "state", "lib/cups/backend", "lib/cups/filter", "share/cups/model"})
        dir.mkpath(QString::fromLatin1(sub));
    // The scheduler's helpers run as lp and must reach their folders.
    const QFile::Permissions open = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
        | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    // Mode 0755 on every level from the root down, since a folder that others cannot search would
    // block the lp helpers.
    for (const char* sub : {"", "/lib", "/lib/cups", "/lib/cups/backend", "/lib/cups/filter", "/share", "/share/cups", "/share/cups/model"})
        QFile::setPermissions(root + QString::fromLatin1(sub), open);
    // Filters write their temporary files there as lp.
    ::chmod(QFile::encodeName(root + QStringLiteral("/tmp")).constData(), 01777);

    // CUPS's own programs, then ours. A backend that others may not run is
    // run as root, as the installed one is: it opens serial ports.
    const QDir system(QStringLiteral("/usr/lib/cups"));
    // backend and filter are left out here because they are built privately below.
    for (const QString& name : system.entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        if (name != QLatin1String("backend") && name != QLatin1String("filter"))
            QFile::link(system.filePath(name), root + QStringLiteral("/lib/cups/") + name);
    }
    // System filters are linked one by one so that the project's filters can sit in the same
    // folder as real files.
    const QDir filters(QStringLiteral("/usr/lib/cups/filter"));
    for (const QString& name : filters.entryList(QDir::Files | QDir::NoDotAndDotDot))
        QFile::link(filters.filePath(name), root + QStringLiteral("/lib/cups/filter/") + name);
    // Mode 0744: others may read the backend but not run it.
    const QFile::Permissions backendMode = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
        | QFile::ReadOther;
    if (!copyProgram(kTree + QStringLiteral("/lib/cups/backend/tessaryn"), root + QStringLiteral("/lib/cups/backend/tessaryn"),
                     backendMode))
        return QStringLiteral("the tessaryn backend is not built");
    // The filters get 0755, so the helpers running as lp can execute them.
    for (const char* filter : {"rastertotessaryn", "kqltotessaryn", "kqltopdf"}) {
        const QString name = QString::fromLatin1(filter);
        if (!copyProgram(kTree + QStringLiteral("/lib/cups/filter/") + name, root + QStringLiteral("/lib/cups/filter/") + name,
                         open))
            return QStringLiteral("the filter %1 is not built").arg(name);
    }
    // The programs sit where an installation puts them, so they find the
    // shipped files (pages, the English rows) as an installed queue does.
    QFile::link(kTree, root + QStringLiteral("/share/tessaryn"));
    // CUPS's data folder with our PPD among the models, so lpinfo -m finds it.
    const QDir data(QStringLiteral("/usr/share/cups"));
    // model is left out so that the private model folder holds only the link to tessaryn's PPD
    // folder.
    for (const QString& name : data.entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        if (name != QLatin1String("model"))
            QFile::link(data.filePath(name), root + QStringLiteral("/share/cups/") + name);
    }
    QFile::link(kTree + QStringLiteral("/share/cups/model/tessaryn"), root + QStringLiteral("/share/cups/model/tessaryn"));
    // The mime files go into ServerRoot itself, the root folder.
    for (const char* mime : {"tessaryn.types", "tessaryn.convs"}) {
        const QString name = QString::fromLatin1(mime);
        if (!QFile::copy(kTree + QStringLiteral("/share/cups/mime/") + name, root + QLatin1Char('/') + name))
            return name + QStringLiteral(" is not in the build tree");
    }

    const QByteArray r = root.toUtf8();
    // The loopback port is what ipptool addresses; debug logging fills error_log for start's
    // failure message, and a retry interval of 3600 s keeps a failed job from being retried during
    // a test.
    writeFile(root + QStringLiteral("/cupsd.conf"),
              "Listen " + socketPath().toUtf8() + "\nListen 127.0.0.1:" + QByteArray::number(m_port)
                  + "\nLogLevel debug\nWebInterface No\nBrowsing No\nJobRetryInterval 3600\n"
                    "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                    "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n");
    // Every path points inside root, so nothing of the installed CUPS state is read or changed.
    writeFile(root + QStringLiteral("/cups-files.conf"),
              "ServerRoot " + r + "\nRequestRoot " + r + "/spool\nTempDir " + r + "/tmp\nCacheDir " + r
                  + "/cache\nStateDir " + r + "/state\nErrorLog " + r + "/error_log\nAccessLog " + r
                  + "/access_log\nPageLog " + r + "/page_log\nServerBin " + r
                  + "/lib/cups\nDataDir " + r + "/share/cups\nSandboxing Relaxed\n"
                    // Queues of ordinary printers may print into a file here.
                    "FileDevice Yes\n");

    // Set before the first client() call, which is the readiness check below.
    m_env.insert(QStringLiteral("CUPS_SERVER"), socketPath());
    // -f keeps cupsd in the foreground as a child, so QProcess can watch it and stop it in the
    // destructor.
    m_cupsd.start(cupsd, {"-f", "-c", root + "/cupsd.conf", "-s", root + "/cups-files.conf"});
    if (!m_cupsd.waitForStarted(5000))
        return QStringLiteral("cupsd did not start: ") + m_cupsd.errorString();
    // Polls up to 200 × 50 ms = 10 s. The server is ready once its socket exists and lpstat -r
    // exits 0. The loop stops early if cupsd has exited.
    for (int i = 0; i < 200; ++i) {
        if (QFileInfo::exists(socketPath()) && client(QStringLiteral("lpstat"), {"-r"}).code == 0)
            return {};
        if (m_cupsd.state() == QProcess::NotRunning)
            break;
        QThread::msleep(50);
    }
    QFile log(root + QStringLiteral("/error_log"));
    log.open(QIODevice::ReadOnly);
    // On failure, the last 600 characters of the scheduler's log explain why.
    return QStringLiteral("cupsd did not come up: ") + QString::fromUtf8(log.readAll()).right(600);
}

PrivateCupsServer::Output PrivateCupsServer::client(const QString& program, const QStringList& args,
                                                    int timeoutMs, const QString& locale) const
{
    QProcess process;
    QProcessEnvironment env = m_env;
    if (!locale.isEmpty()) {
        env.remove(QStringLiteral("LC_ALL"));
        env.remove(QStringLiteral("LC_MESSAGES"));
        env.insert(QStringLiteral("LANG"), locale);
    }
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, args);
    Output output;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(2000);
        output.text = QStringLiteral("timed out");
        return output;
    }
    output.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    output.text = QString::fromUtf8(process.readAll());
    return output;
}

bool PrivateCupsServer::addQueue(const QString& name, const QString& deviceUri, const QStringList& options) const
{
    // -E enables the queue and lets it accept jobs; each option becomes its own -o pair.
    QStringList args{"-p", name, "-E", "-v", deviceUri, "-P", ppdPath()};
    for (const QString& option : options)
        args << "-o" << option;
    return client(QStringLiteral("lpadmin"), args).code == 0;
}

int PrivateCupsServer::print(const QString& queue, const QString& file, const QStringList& options,
                             const QString& locale) const
{
    QStringList args{"-d", queue};
    for (const QString& option : options)
        args << "-o" << option;
    args << file;
    // lp speaks the locale's language: the job id is the part that stays.
    const Output output = client(QStringLiteral("lp"), args, 60000, locale);
    // The queue name is escaped because it is used inside a pattern. For the queue "label", the
    // text "label-12" gives job 12 in any language.
    const QRegularExpressionMatch match = QRegularExpression(QRegularExpression::escape(queue) + QStringLiteral("-(\\d+)")).match(output.text);
    if (output.code != 0 || !match.hasMatch()) {
        qWarning("lp failed: %s", qPrintable(output.text));
        // 0 means no job: the tool failed or its output held no id.
        return 0;
    }
    return match.captured(1).toInt();
}

QStringList PrivateCupsServer::ippAttributes(const QString& resource, const QString& test) const
{
    const Output output = client(QStringLiteral("ipptool"),
                                 {"-tv", QStringLiteral("ipp://127.0.0.1:%1%2").arg(m_port).arg(resource), test});
    return output.text.split(QLatin1Char('\n'));
}

namespace {

// "name (type) = value" as ipptool -v prints it.
QString attributeValue(const QStringList& lines, const QString& name)
{
    // The first line whose trimmed text starts with the name and " (" wins, so "job-state-reasons
    // (keyword) = none" never matches "job-state". From "job-state (enum) = completed" the result
    // is "completed". A line without " = " gives an empty string.
    for (const QString& line : lines) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(name + QStringLiteral(" ("))) {
            const qsizetype equals = trimmed.indexOf(QStringLiteral(" = "));
            return equals < 0 ? QString() : trimmed.mid(equals + 3);
        }
    }
    return {};
}

} // namespace

PrivateCupsServer::Job PrivateCupsServer::job(int id) const
{
    const QStringList lines = ippAttributes(QStringLiteral("/jobs/%1").arg(id), QStringLiteral("get-job-attributes.test"));
    Job job;
    job.state = attributeValue(lines, QStringLiteral("job-state"));
    job.message = attributeValue(lines, QStringLiteral("job-printer-state-message"));
    // A missing attribute gives an empty string, which toInt turns into 0 impressions.
    job.impressions = attributeValue(lines, QStringLiteral("job-impressions-completed")).toInt();
    return job;
}

bool PrivateCupsServer::waitForJob(int id, const QStringList& states, int timeoutMs) const
{
    // Each poll runs ipptool as well as sleeping 250 ms, so the real wait can exceed timeoutMs. A
    // timeout of 10000 allows 40 polls.
    for (int waited = 0; waited < timeoutMs; waited += 250) {
        if (states.contains(job(id).state))
            return true;
        QThread::msleep(250);
    }
    return false;
}

QString PrivateCupsServer::printerState(const QString& queue) const
{
    return printerAttribute(queue, QStringLiteral("printer-state"));
}

QString PrivateCupsServer::printerReasons(const QString& queue) const
{
    return printerAttribute(queue, QStringLiteral("printer-state-reasons"));
}

QString PrivateCupsServer::printerAttribute(const QString& queue, const QString& name) const
{
    // Each call runs ipptool once, so printerState and printerReasons together ask the server
    // twice.
    return attributeValue(ippAttributes(QStringLiteral("/printers/") + queue, QStringLiteral("get-printer-attributes.test")),
                          name);
}

} // namespace tessaryn
