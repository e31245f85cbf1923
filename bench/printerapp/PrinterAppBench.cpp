// How the printer application scales with the printers it drives: a server
// on 127.0.0.1 with 1, 2, 4 and 8 printers, each on a simulator at a
// printer's own speed (115,200-baud link, 50 mm/s head), is sent a job of
// 5 labels for every printer at once. Reported: labels a second from the
// first job sent to the last label out, the ratio to one printer (each
// printer's own waits dominate, so 8 printers should come close to 8
// times one), the server's resident memory once the jobs are done and
// what each printer past the first adds to it.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <arpa/inet.h>
#include <map>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

// Copies asked for in each printer's job; the labels-a-second figure multiplies it by the number
// of printers.
constexpr int kLabelsEach = 5;

// Asks the kernel for an unused loopback port by binding to port 0 and reading back the port it
// picked. The socket is closed before returning, so the port is only free at that moment, not
// held. Returns 0 when bind or getsockname fails.
int freePort()
{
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

// A listener is judged present when a TCP connect to the loopback port succeeds; the connection is
// closed at once.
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

// A simulator at its default speed, keeping no pictures of the tape.
class Simulator {
public:
    // Reads the simulator's output line by line until one starts with "ready". It gives up when 5
    // s pass with no new output or the process never starts, and ready() then stays false.
    Simulator()
    {
        m_process.start(QStringLiteral(TESSARYN_PRINTER_SIM),
                        {QStringLiteral("--link"), link(), QStringLiteral("--out"), m_dir.path(),
                         QStringLiteral("--no-png"), QStringLiteral("--stdin")});
        while (!m_ready && m_process.waitForReadyRead(5000)) {
            while (!m_ready && m_process.canReadLine())
                m_ready = m_process.readLine().startsWith("ready");
        }
    }
    ~Simulator()
    {
        // Asks for an orderly exit through standard input and kills the process only if it has not
        // ended after 3 s.
        m_process.write("quit\n");
        if (!m_process.waitForFinished(3000)) {
            m_process.kill();
            m_process.waitForFinished(3000);
        }
    }
    bool ready() const { return m_ready; }
    QString link() const { return m_dir.path() + QStringLiteral("/printer"); }

private:
    // Declared before m_process, so the folder that link() and the start arguments use exists
    // before the process starts.
    QTemporaryDir m_dir;
    QProcess m_process;
    bool m_ready = false;
};

// The server in a private folder, as the tests run it.
class Server {
public:
    Server()
    {
        m_port = freePort();
        // HOME, state, config, temporary and runtime folders all point into private temporary
        // folders, and add() reuses this same environment to reach this server.
        m_env = QProcessEnvironment::systemEnvironment();
        m_env.insert(QStringLiteral("HOME"), m_dir.path());
        m_env.insert(QStringLiteral("XDG_STATE_HOME"), m_dir.path() + QStringLiteral("/state"));
        m_env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.path() + QStringLiteral("/config"));
        m_env.insert(QStringLiteral("TMPDIR"), m_runtime.path());
        m_env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        m_env.remove(QStringLiteral("STATE_DIRECTORY"));
        m_env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        m_process.setProcessEnvironment(m_env);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral(TESSARYN_PRINTER_APP),
                        {QStringLiteral("server"), QStringLiteral("-o"), QStringLiteral("server-port=%1").arg(m_port),
                         QStringLiteral("-o"), QStringLiteral("listen-hostname=127.0.0.1")});
        // If the program never starts, m_ready stays false and the benchmark skips.
        if (!m_process.waitForStarted(5000))
            return;
        // The socket name carries the user id except for root: a uid of 1000 gives
        // tessaryn-printer-app1000.sock in the runtime folder.
        const QString socket = m_runtime.path()
                               + (::getuid() == 0 ? QStringLiteral("/tessaryn-printer-app.sock")
                                                  : QStringLiteral("/tessaryn-printer-app%1.sock").arg(::getuid()));
        const QDeadlineTimer deadline(20000);
        // The loop polls every 50 ms for up to 20 s and stops early if the server exits. The
        // server counts as ready only when its TCP port accepts and its local socket file exists.
        while (!deadline.hasExpired() && m_process.state() == QProcess::Running) {
            if (accepts(m_port) && QFile::exists(socket)) {
                m_ready = true;
                break;
            }
            QThread::msleep(50);
        }
    }
    ~Server()
    {
        // Asks for an orderly exit first and kills the process only after 10 s without one.
        m_process.terminate();
        if (!m_process.waitForFinished(10000)) {
            m_process.kill();
            m_process.waitForFinished(3000);
        }
    }
    bool ready() const { return m_ready; }

    // Registers printer `name` with the device URI "tessaryn:" plus the simulator link and the
    // model left to "auto". Returns true only when the command finishes within 60 s with exit code
    // 0.
    bool add(const QString& name, const QString& link)
    {
        QProcess add;
        add.setProcessEnvironment(m_env);
        add.start(QStringLiteral(TESSARYN_PRINTER_APP), {QStringLiteral("add"), QStringLiteral("-d"), name,
                                                         QStringLiteral("-v"), QStringLiteral("tessaryn:") + link,
                                                         QStringLiteral("-m"), QStringLiteral("auto")});
        return add.waitForFinished(60000) && add.exitCode() == 0;
    }

    // An ipptool run of `test` against the printer `name` (not waited for).
    std::unique_ptr<QProcess> ipptool(const QString& name, const QString& test, const QStringList& defines) const
    {
        auto process = std::make_unique<QProcess>();
        QStringList arguments{QStringLiteral("-tv")};
        // Each define such as "job=1" becomes a -d pair, which the test file reads as $job.
        // ipptool itself sets $uri from the URI argument.
        for (const QString& define : defines)
            arguments << QStringLiteral("-d") << define;
        arguments << QStringLiteral("ipp://127.0.0.1:%1/ipp/print/%2").arg(m_port).arg(name) << test;
        process->start(QStringLiteral("ipptool"), arguments);
        // The caller owns the returned process and must wait for it.
        return process;
    }

    // Resident memory now, in KiB.
    qint64 residentKiB() const
    {
        // The line looks like "VmRSS:   52340 kB": mid(6) and trimmed leave "52340 kB", and its
        // first word gives 52340. Returns 0 when the file cannot be read or has no such line.
        QFile status(QStringLiteral("/proc/%1/status").arg(m_process.processId()));
        if (!status.open(QIODevice::ReadOnly))
            return 0;
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmRSS:"))
                return line.mid(6).trimmed().split(' ').value(0).toLongLong();
        }
        return 0;
    }

    QString folder() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QTemporaryDir m_runtime{QStringLiteral("/tmp/tpa-bench-XXXXXX")};
    QProcessEnvironment m_env;
    QProcess m_process;
    int m_port = 0;
    bool m_ready = false;
};

bool writeFile(const QString& path, const QByteArray& text)
{
    QFile file(path);
    // True only when the file opens and every byte is written.
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// One 40 × 12 mm label: bars along the tape.
bool writeLabel(const QString& path)
{
    QImage page(320, 96, QImage::Format_Grayscale8);
    page.fill(255);
    QPainter painter(&page);
    // x runs 16, 28, … 292, giving 24 bars 6 pixels wide, each 72 pixels tall from y = 12.
    for (int x = 16; x < 304; x += 12)
        painter.fillRect(x, 12, 6, 72, Qt::black);
    painter.end();
    // 7992 dots a metre is about 8 a millimetre, so the 320 × 96 pixels come to 40 × 12 mm.
    page.setDotsPerMeterX(7992);
    page.setDotsPerMeterY(7992);
    return page.save(path);
}

// Results are kept by printer count across runs. The ratio and per-printer memory counters need
// the one-printer run to have finished first, which the argument order 1, 2, 4, 8 gives; without
// that run they are left out.
std::map<int, double> g_rates;
std::map<int, double> g_memory;

void BM_LabelsFromManyPrinters(benchmark::State& state)
{
    const int printers = int(state.range(0));
    for (auto _ : state) {
        // Each iteration builds a fresh server and fresh simulators, so no printer carries over
        // between counts.
        Server server;
        if (!server.ready()) {
            state.SkipWithError("the server did not start");
            return;
        }
        // Declared after the server, so on any return the simulators are destroyed before the
        // server.
        std::vector<std::unique_ptr<Simulator>> simulators;
        for (int i = 0; i < printers; ++i) {
            simulators.push_back(std::make_unique<Simulator>());
            // Printers are named p0 to p(n-1), and the job and wait loops below rely on these
            // names.
            if (!simulators.back()->ready() || !server.add(QStringLiteral("p%1").arg(i), simulators.back()->link())) {
                state.SkipWithError("a printer could not be added");
                return;
            }
        }
        const QString png = server.folder() + QStringLiteral("/label.png");
        const QString print = server.folder() + QStringLiteral("/print.test");
        const QString wait = server.folder() + QStringLiteral("/wait.test");
        const QByteArray common = "  GROUP operation-attributes-tag\n"
                                  "  ATTR charset attributes-charset utf-8\n"
                                  "  ATTR naturalLanguage attributes-natural-language en\n"
                                  "  ATTR uri printer-uri $uri\n"
                                  "  ATTR name requesting-user-name bench\n";
        // The print test sends the PNG with copies set to kLabelsEach and requires a job-id back.
        // The wait test asks only for the job-state of job $job.
        if (!writeLabel(png)
            || !writeFile(print, "{\n  OPERATION Print-Job\n" + common
                                     + "  ATTR mimeMediaType document-format image/png\n"
                                       "  GROUP job-attributes-tag\n  ATTR integer copies "
                                     + QByteArray::number(kLabelsEach) + "\n  FILE " + QFile::encodeName(png)
                                     + "\n  STATUS successful-ok\n  EXPECT job-id\n}\n")
            || !writeFile(wait, "{\n  OPERATION Get-Job-Attributes\n" + common
                                    + "  ATTR integer job-id $job\n"
                                      "  ATTR keyword requested-attributes job-state\n"
                                      "  STATUS successful-ok\n}\n")) {
            state.SkipWithError("no room for the job files");
            return;
        }

        QElapsedTimer clock;
        // Timing starts before the first job is sent and ends after the last completion is seen,
        // so the polling rounds count too.
        clock.start();
        std::vector<std::unique_ptr<QProcess>> jobs;
        // Every job is started before any is waited for, so the printers work at the same time.
        for (int i = 0; i < printers; ++i)
            jobs.push_back(server.ipptool(QStringLiteral("p%1").arg(i), print, {}));
        for (auto& job : jobs) {
            // Each job must be accepted within 60 s; any refusal or timeout skips the whole run.
            if (!job->waitForFinished(60000) || job->exitCode() != 0) {
                state.SkipWithError("a job was refused");
                return;
            }
        }
        // Each printer's job is its first: job 1. Asked after at once on
        // every printer still printing, until all have completed.
        std::vector<bool> done(size_t(printers), false);
        int left = printers;
        // A single 180 s limit covers all polling rounds together.
        const QDeadlineTimer deadline(180000);
        while (left > 0 && !deadline.hasExpired()) {
            std::vector<std::pair<int, std::unique_ptr<QProcess>>> asks;
            for (int i = 0; i < printers; ++i) {
                if (!done[size_t(i)])
                    asks.emplace_back(i, server.ipptool(QStringLiteral("p%1").arg(i), wait, {QStringLiteral("job=1")}));
            }
            // An ask that times out or fails only leaves that printer not done, and it is asked
            // again in the next round.
            for (auto& [i, ask] : asks) {
                ask->waitForFinished(30000);
                // Completion is found by matching the verbose ipptool output text.
                if (ask->readAllStandardOutput().contains("job-state (enum) = completed")) {
                    done[size_t(i)] = true;
                    --left;
                }
            }
            if (left > 0)
                QThread::msleep(20);
        }
        if (left > 0) {
            state.SkipWithError("a job did not complete");
            return;
        }
        const double seconds = clock.nsecsElapsed() / 1e9;
        // With UseManualTime, this value is the time the benchmark reports.
        state.SetIterationTime(seconds);

        // For example, 8 printers × 5 labels finished in 10 s gives 4 labels a second.
        const double rate = printers * kLabelsEach / seconds;
        g_rates[printers] = rate;
        const qint64 memory = server.residentKiB();
        g_memory[printers] = double(memory);
        state.counters["labels_per_s"] = rate;
        if (g_rates.count(1))
            state.counters["ratio_to_1"] = rate / g_rates[1];
        state.counters["server_MiB"] = memory / 1024.0;
        // For example, 40000 KiB with 4 printers against 31000 KiB with one gives (40000 − 31000)
        // / 3 = 3000 KiB per added printer.
        if (printers > 1 && g_memory.count(1))
            state.counters["KiB_per_added_printer"] = (memory - g_memory[1]) / (printers - 1);
    }
}

} // namespace

// Each printer count runs once, timed by the manual time set above and reported in seconds.
BENCHMARK(BM_LabelsFromManyPrinters)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

int main(int argc, char** argv)
{
    // Set before QGuiApplication is built, because the platform is chosen then; offscreen needs no
    // display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
