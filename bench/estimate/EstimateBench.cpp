// How far the print estimate a user reads is from the time the job takes.
// The sample label (40 × 12 mm) with 1, 20 and 200 records of its own, each
// with and without cut, printed on the printer simulator at its default
// speed (115,200-baud link, 50 mm/s head) with the default waits:
//   window        the settings page's estimate, then the window's print
//                 station from the start of the job to its end;
//   command line  `tessaryn-cli print --estimate`, then `tessaryn-cli
//                 print` timed from start to exit, as a user runs it.
// The two run side by side, each against a simulator of its own. Prints
// estimate ÷ measured for each; the goal is 0.9–1.1. Not a test.
//
//   tessaryn_estimate_bench [--sizes 1,20,200] [--only window|cli]

#include "document/CTessarynDoc.h"
#include "platform/Folders.h"
#include "platform/UiHost.h"
#include "preflight/SettingsPageReport.h"
#include "print/PrintStation.h"
#include "support/BenchSimulator.h"
#include "support/SilentUiHost.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

using namespace tessaryn;

namespace {

struct Case {
    int labels;
    bool cut;
    QString settings() const
    {
        return QStringLiteral("{\"copycount\":1,\"AutoCut\":%1}").arg(cut ? QStringLiteral("true") : QStringLiteral("false"));
    }
};

struct Result {
    double estimate = 0;
    double actual = 0;
    bool ok = false;
};

using Simulator = tessaryn::bench::BenchSimulator;

// tessaryn-cli with its own empty settings folders under `home` (every
// wait at its default). Returns the exit status, -1 when it did not run;
// its standard output goes to `out` when given.
int runCli(const QStringList& args, const QString& home, const QString& out = QString())
{
    QList<QByteArray> argBytes{QByteArray(TESSARYN_CLI)};
    for (const QString& a : args)
        argBytes << a.toLocal8Bit();
    std::vector<char*> argv;
    for (QByteArray& a : argBytes)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    QList<QByteArray> envBytes{"XDG_CONFIG_HOME=" + (home + "/config").toLocal8Bit(),
                               "XDG_DATA_HOME=" + (home + "/data").toLocal8Bit(),
                               "XDG_CACHE_HOME=" + (home + "/cache").toLocal8Bit(),
                               "XDG_STATE_HOME=" + (home + "/state").toLocal8Bit(), "HOME=" + home.toLocal8Bit(),
                               "LC_ALL=C", "QT_QPA_PLATFORM=offscreen"};
    for (char** e = environ; *e; ++e) {
        const QByteArray entry(*e);
        const QByteArray name = entry.left(entry.indexOf('=') + 1);
        if (!envBytes.contains(name) && name != "XDG_CONFIG_HOME=" && name != "XDG_DATA_HOME=" && name != "XDG_CACHE_HOME="
            && name != "XDG_STATE_HOME=" && name != "HOME=" && name != "LC_ALL=" && name != "QT_QPA_PLATFORM=")
            envBytes << entry;
    }
    std::vector<char*> envp;
    for (QByteArray& e : envBytes)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    const QByteArray outPath = out.isEmpty() ? QByteArray("/dev/null") : out.toLocal8Bit();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int result = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        if (::waitpid(pid, &status, 0) == pid && WIFEXITED(status))
            result = WEXITSTATUS(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    return result;
}

double secondsOf(const QByteArray& json)
{
    return QJsonDocument::fromJson(json).object().value(QStringLiteral("seconds")).toDouble();
}

// The sample with `records` records of its own, in `folder`.
QString sampleWithRecords(const QString& folder, int records)
{
    const QString label = folder + QStringLiteral("/cable-%1.kql").arg(records);
    const QString csv = folder + QStringLiteral("/cable-%1.csv").arg(records);
    QFile::remove(label);
    QFile::copy(QStringLiteral(TESSARYN_SAMPLES "/cable-marking.kql"), label);
    QFile::setPermissions(label, QFile::ReadOwner | QFile::WriteOwner);
    QFile rows(csv);
    if (!rows.open(QIODevice::WriteOnly))
        return {};
    rows.write("A,B,C\n");
    for (int i = 0; i < records; ++i)
        rows.write(QStringLiteral("W%1-CABLE,Panel %2,3x2.5\n").arg(i, 5, 10, QLatin1Char('0')).arg(i % 7).toUtf8());
    rows.close();
    return runCli({QStringLiteral("import"), label, csv, QStringLiteral("--replace"), QStringLiteral("--header")}, folder)
                   == 0
               ? label
               : QString();
}

Result onCommandLine(const QString& label, const Case& c, const QString& link, const QString& home)
{
    Result r;
    const QString out = home + QStringLiteral("/estimate.json");
    if (runCli({QStringLiteral("print"), label, QStringLiteral("--settings"), c.settings(), QStringLiteral("--estimate")},
               home, out)
        != 0)
        return r;
    QFile json(out);
    json.open(QIODevice::ReadOnly);
    r.estimate = secondsOf(json.readAll());
    QElapsedTimer clock;
    clock.start();
    r.ok = runCli({QStringLiteral("print"), label, QStringLiteral("--settings"), c.settings(), QStringLiteral("--port"), link,
                   QStringLiteral("--yes")},
                  home)
           == 0;
    r.actual = clock.nsecsElapsed() / 1e9;
    return r;
}

// As the window prints: the settings page's estimate, then the print
// station's job from its start until it has ended.
Result inWindow(const QString& label, const Case& c, const QString& link)
{
    Result r;
    CTessarynDoc document;
    document.setDialogsEnabled(false);
    if (!document.OpenLabel(label))
        return r;
    r.estimate = secondsOf(SettingsPageReport::estimate(document, c.settings()).toUtf8());
    PrintStation station(document);
    station.connection().setRememberedPort(link);
    std::atomic<bool> ended{false};
    std::atomic<bool> done{false};
    QObject::connect(&station.events(), &PrintJobEvents::ended, &station.events(), [&](bool ok) {
        done = ok;
        ended = true;
    }, Qt::DirectConnection);
    QElapsedTimer clock;
    clock.start();
    if (!station.start(c.settings(), true))
        return r;
    while (!ended || station.isBusy()) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    r.actual = clock.nsecsElapsed() / 1e9;
    r.ok = done;
    return r;
}

void report(const char* where, const Case& c, const Result& r)
{
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    if (!r.ok) {
        std::printf("%-12s %4d labels %-7s  FAILED\n", where, c.labels, c.cut ? "cut" : "no cut");
    } else {
        const double ratio = r.estimate / r.actual;
        std::printf("%-12s %4d labels %-7s  estimate %6.1f s  measured %6.1f s  estimate/actual %.2f  %s\n", where,
                    c.labels, c.cut ? "cut" : "no cut", r.estimate, r.actual, ratio,
                    ratio >= 0.9 && ratio <= 1.1 ? "within 10 %" : "OUTSIDE 10 %");
    }
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The table only: the print station's debug notes stay out of it.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type != QtDebugMsg && type != QtInfoMsg)
            std::fprintf(stderr, "%s\n", qPrintable(text));
    });
    QList<int> sizes{1, 20, 200};
    QString only;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--sizes") && i + 1 < args.size()) {
            sizes.clear();
            for (const QString& n : args[++i].split(QLatin1Char(',')))
                if (n.toInt() > 0)
                    sizes << n.toInt();
        } else if (args[i] == QLatin1String("--only") && i + 1 < args.size()) {
            only = args[++i];
        } else {
            std::fprintf(stderr, "usage: tessaryn_estimate_bench [--sizes 1,20,200] [--only window|cli]\n");
            return 2;
        }
    }

    bench::SilentUiHost host;
    UiHost::install(&host);
    QTemporaryDir root;
    OverrideInstallationRoot(root.path());
    QDir(root.path()).mkpath(QStringLiteral("bin"));
    QTemporaryDir home;
    std::vector<QString> labels;
    for (int n : sizes) {
        labels.push_back(sampleWithRecords(home.path(), n));
        if (labels.back().isEmpty()) {
            std::fprintf(stderr, "cannot make the sample with %d records\n", n);
            return 1;
        }
    }
    std::vector<Case> cases;
    for (bool cut : {false, true})
        for (int n : sizes)
            cases.push_back({n, cut});
    const auto labelFor = [&](const Case& c) { return labels[size_t(sizes.indexOf(c.labels))]; };

    std::printf("printer simulator at 115200 baud, head 50 mm/s; default waits\n");
    std::fflush(stdout);
    Simulator cliPrinter;
    Simulator windowPrinter;
    // The command line runs in its own processes: its jobs go side by side
    // with the window's, each on its own simulated printer.
    std::thread commandLine;
    if (only.isEmpty() || only == QLatin1String("cli")) {
        const QString link = cliPrinter.link();
        commandLine = std::thread([&, link] {
            for (const Case& c : cases)
                report("command line", c, onCommandLine(labelFor(c), c, link, home.path()));
        });
    }
    if (only.isEmpty() || only == QLatin1String("window")) {
        for (const Case& c : cases)
            report("window", c, inWindow(labelFor(c), c, windowPrinter.link()));
    }
    if (commandLine.joinable())
        commandLine.join();
    UiHost::install(nullptr);
    OverrideInstallationRoot(QString());
    return 0;
}
