// From the window on screen to every visible pane painted, as a user starts
// the designer on the sample label. Not a test: nothing here passes or fails.
//
// Each start is a fresh program (this one run again with --once) in an
// empty home folder, in English and in Chinese. For each start: the moment
// the main window was first exposed, and for every pane page shown at start
// the engine's first contentful paint (pages stay hidden until their words
// are translated, so this is the first frame in the window's language).
// Reported: the median over the starts of the last pane's paint after the
// window. Target: at most 1,000 ms.
//
//     tessaryn_startup_bench [--runs N]     (DISPLAY used when set, else offscreen)
#include "app/CMainFrame.h"
#include "app/CTessarynApp.h"
#include "app/PageProcessFlags.h"
#include "automation/CActionView.h"
#include "platform/RuntimeFolder.h"
#include "support/FirstPaint.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace tessaryn;

namespace {

constexpr int kLimitMs = 30000;

// The first time each window was exposed, by window.
class ExposeClock : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose)
            if (auto* window = qobject_cast<QWindow*>(watched); window && window->isExposed() && !first.contains(window))
                first.insert(window, bench::nowMs());
        return false;
    }
    QHash<QWindow*, double> first;
};

// One start: prints "pane <page> <ms after the window>" lines and
// "last <ms>"; exits 1 when the window or a pane never showed.
int once(int argc, char** argv, const QString& sample)
{
    // The program's own start-up choices, before the application exists.
    EnsureRuntimeFolder();
    PrepareWebEngine();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tessaryn"));
    QApplication::setOrganizationName(QStringLiteral("Tessaryn"));
    ExposeClock exposed;
    application.installEventFilter(&exposed);

    CTessarynApp app;
    if (app.start({sample}) >= 0 || !app.mainWindow()) {
        std::printf("the designer did not start\n");
        return 1;
    }
    const double limit = bench::nowMs() + kLimitMs;
    while (!exposed.first.contains(app.mainWindow()->windowHandle()) && bench::nowMs() < limit)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    if (!exposed.first.contains(app.mainWindow()->windowHandle())) {
        std::printf("the window was never exposed (%d windows were)\n", int(exposed.first.size()));
        return 1;
    }
    const double window = exposed.first.value(app.mainWindow()->windowHandle());
    double last = 0;
    // Widgets come and go while the panes are waited for: take the panes first.
    QList<QPointer<CActionView>> panes;
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* pane = qobject_cast<CActionView*>(widget); pane && pane->isVisible())
            panes << pane;
    for (const QPointer<CActionView>& pane : panes) {
        if (!pane)
            continue;
        const double painted = bench::firstContentfulPaint(pane->page(), kLimitMs);
        const QString name = pane->url().fileName();
        if (painted < 0) {
            std::printf("pane %s never painted\n", qPrintable(name));
            return 1;
        }
        std::printf("pane %s %.0f\n", qPrintable(name), painted - window);
        last = std::max(last, painted - window);
    }
    std::printf("last %.0f\n", last);
    std::fflush(stdout);
    std::_Exit(0); // the measurement is taken; closing the window is not part of it
}

double median(std::vector<double> values)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 3 && QByteArray(argv[1]) == "--once")
        return once(1, argv, QString::fromLocal8Bit(argv[2]));

    int runs = 5;
    if (argc == 3 && QByteArray(argv[1]) == "--runs")
        runs = std::max(1, atoi(argv[2]));
    QCoreApplication core(argc, argv);
    const QString sample = QCoreApplication::applicationDirPath() + QStringLiteral("/../samples/cable-marking.kql");
    if (!QFile::exists(sample)) {
        std::fprintf(stderr, "no sample label at %s: build the program first\n", qPrintable(sample));
        return 1;
    }
    for (const char* language : {"C", "zh_CN.UTF-8"}) {
        std::vector<double> lasts;
        QHash<QString, std::vector<double>> panes;
        for (int run = 0; run < runs; ++run) {
            QTemporaryDir home;
            const QString label = home.filePath(QStringLiteral("cable-marking.kql"));
            QFile::copy(sample, label);
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("HOME"), home.path());
            for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
                env.remove(QString::fromLatin1(name));
            env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
            env.insert(QStringLiteral("LANG"), QString::fromLatin1(language));
            env.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(language));
            env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent"));
            QProcess start;
            start.setProcessEnvironment(env);
            start.setProcessChannelMode(QProcess::SeparateChannels);
            start.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--once"), label});
            start.waitForFinished(kLimitMs * 2);
            const QStringList lines = QString::fromLocal8Bit(start.readAllStandardOutput()).split(QLatin1Char('\n'));
            if (start.exitCode() != 0) {
                std::printf("%s: a start failed:\n%s\n", language, qPrintable(lines.join(QLatin1Char('\n'))));
                return 1;
            }
            for (const QString& line : lines) {
                const QStringList f = line.split(QLatin1Char(' '));
                if (f.size() == 3 && f[0] == QLatin1String("pane"))
                    panes[f[1]].push_back(f[2].toDouble());
                else if (f.size() == 2 && f[0] == QLatin1String("last"))
                    lasts.push_back(f[1].toDouble());
            }
        }
        std::printf("%s interface, median of %d starts, after the window was exposed:\n", language, runs);
        QStringList names = panes.keys();
        names.sort();
        for (const QString& name : names)
            std::printf("  %-22s %6.0f ms\n", qPrintable(name), median(panes.value(name)));
        const double last = median(lasts);
        const bool met = last >= 0 && last <= 1000;
        std::printf("  every visible pane painted: %.0f ms (target <= 1000: %s)\n", last, met ? "met" : "NOT met");
    }
    return 0;
}
