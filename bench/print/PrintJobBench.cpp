// What a user waits for when printing: `tessaryn-cli print` with the
// default waits against the printer simulator running at a printer's speed
// (115,200-baud link, 50 mm/s head), set against what the link and the head
// alone allow; the memory `tessaryn-cli raster` needs for a 10,000-label
// job; and the memory a long serial job holds (the two-label queue must keep
// it flat).

#include "print/PrintJobState.h"
#include "print/PrintLabelSource.h"
#include "print/PrinterConnection.h"
#include "print/PrinterProtocol.h"
#include "print/RasterEncoder.h"
#include "print/PrintTimings.h"
#include "print/SerialPrintJob.h"
#include "platform/Folders.h"
#include "platform/UiHost.h"
#include "support/BenchSimulator.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <QElapsedTimer>
#include <QFileInfo>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

using namespace tessaryn;

namespace {

class BenchLabelSource : public PrintLabelSource {
public:
    int records = 1000;
    PrintLabelSettings labelSettings() const override
    {
        PrintLabelSettings s;
        s.width = 32000; // 40 mm × 12 mm
        s.height = 9600;
        return s;
    }
    int prepareRecords(bool) override { return records; }
    int serialLabelCount() override { return 1; }
    bool generateSerialRecords(int) override { return false; }
    QImage renderLabel(const LabelRenderRequest& request) override
    {
        QImage image(320, 96, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        for (int x = 40; x < 280; x += 6 + request.recordIndex % 3)
            painter.fillRect(x, 10, 3, 76, Qt::black);
        return image;
    }
};

using Simulator = tessaryn::bench::BenchSimulator;

long residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// Runs one job of `records` labels; returns the bytes the raster carried.
bool runJob(BenchLabelSource& source, const QString& port, int records)
{
    source.records = records;
    PrintJobState state;
    PrintTimings timings = PrintTimings::immediate();
    PrinterConnection connection(state, timings);
    connection.setRememberedPort(port);
    PrinterProtocol protocol(connection, state, source);
    SerialPrintJob job(source, state, connection, protocol);
    job.setWriteCache(false);
    if (!job.start(QStringLiteral("{\"copycount\":1}"), true))
        return false;
    job.waitForEnd(600000);
    return job.lastResult() == SendWorker::Result::Done;
}

// Resident memory after a 1,000-label and a 10,000-label job: with the
// queue bound the longer job holds no more.
void BM_SerialJobMemory10000Labels(benchmark::State& state)
{
    QTemporaryDir root;
    OverrideInstallationRoot(root.path());
    Simulator sim({"--instant"});
    BenchLabelSource source;
    long afterShort = 0;
    long afterLong = 0;
    for (auto _ : state) {
        runJob(source, sim.link(), 1000);
        afterShort = residentKb();
        runJob(source, sim.link(), 10000);
        afterLong = residentKb();
    }
    state.counters["rss_after_1000_kB"] = double(afterShort);
    state.counters["rss_after_10000_kB"] = double(afterLong);
    state.counters["growth_ratio"] = afterShort > 0 ? double(afterLong) / double(afterShort) : 0;
    OverrideInstallationRoot(QString());
}
BENCHMARK(BM_SerialJobMemory10000Labels)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

const QString kSample = QStringLiteral(TESSARYN_SAMPLES "/cable-marking.kql"); // 40 × 12 mm, 4 records

struct ChildRun {
    bool ok = false;
    double seconds = 0;
    long peakKb = 0;
};

// Runs tessaryn-cli as a user would, with its own empty settings folders (so
// every wait has its default value); reports its wall time and peak memory.
ChildRun runCli(const QStringList& args, const QString& home)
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
                               "HOME=" + home.toLocal8Bit(), "LC_ALL=C", "QT_QPA_PLATFORM=offscreen"};
    for (char** e = environ; *e; ++e) {
        const QByteArray entry(*e);
        if (!entry.startsWith("XDG_CONFIG_HOME=") && !entry.startsWith("XDG_DATA_HOME=") && !entry.startsWith("XDG_CACHE_HOME=")
            && !entry.startsWith("HOME=") && !entry.startsWith("LC_ALL="))
            envBytes << entry;
    }
    std::vector<char*> envp;
    for (QByteArray& e : envBytes)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    QElapsedTimer clock;
    clock.start();
    pid_t pid = 0;
    ChildRun run;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        rusage usage{};
        if (::wait4(pid, &status, 0, &usage) == pid) {
            run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
            run.peakKb = usage.ru_maxrss;
        }
    }
    run.seconds = clock.nsecsElapsed() / 1e9;
    posix_spawn_file_actions_destroy(&actions);
    return run;
}

// The sample with `records` data records of its own (imported from a CSV
// file), in `folder`: every label of the job is drawn, none repeated.
QString sampleWithRecords(const QString& folder, int records, const QString& home)
{
    const QString label = folder + QStringLiteral("/cable-%1.kql").arg(records);
    const QString csv = folder + QStringLiteral("/cable-%1.csv").arg(records);
    QFile::remove(label);
    QFile::copy(kSample, label);
    QFile::setPermissions(label, QFile::ReadOwner | QFile::WriteOwner);
    QFile rows(csv);
    if (!rows.open(QIODevice::WriteOnly))
        return {};
    rows.write("A,B,C\n");
    for (int i = 0; i < records; ++i)
        rows.write(QStringLiteral("W%1-CABLE,Panel %2,3x2.5\n").arg(i, 5, 10, QLatin1Char('0')).arg(i % 7).toUtf8());
    rows.close();
    const ChildRun import = runCli({"import", label, csv, "--replace", "--header"}, home);
    return import.ok ? label : QString();
}

// Peak memory of `tessaryn-cli raster` for 100 and for 10,000 records: the
// job goes to the file label by label, so the peak stays flat while the file
// grows a hundredfold.
void BM_RasterCommandPeakMemory(benchmark::State& state)
{
    QTemporaryDir home;
    const QString out = home.filePath(QStringLiteral("job.bin"));
    const QString hundred = sampleWithRecords(home.path(), 100, home.path());
    const QString tenThousand = sampleWithRecords(home.path(), 10000, home.path());
    if (hundred.isEmpty() || tenThousand.isEmpty()) {
        state.SkipWithError("import failed");
        return;
    }
    ChildRun small, large;
    qint64 largeBytes = 0;
    for (auto _ : state) {
        small = runCli({"raster", hundred, "--out", out}, home.path());
        large = runCli({"raster", tenThousand, "--out", out}, home.path());
        largeBytes = QFileInfo(out).size();
        if (!small.ok || !large.ok)
            state.SkipWithError("raster failed");
    }
    state.counters["peak_100_labels_kB"] = double(small.peakKb);
    state.counters["peak_10000_labels_kB"] = double(large.peakKb);
    state.counters["file_10000_labels_kB"] = double(largeBytes / 1024);
    state.counters["peak_growth_ratio"] = small.peakKb > 0 ? double(large.peakKb) / double(small.peakKb) : 0;
    // The command end to end, drawing included: what `bench/render`'s
    // drawing-only rate is to be read beside.
    state.counters["raster_command_labels/s"] = large.seconds > 0 ? 10000.0 / large.seconds : 0;
}
BENCHMARK(BM_RasterCommandPeakMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);

// The printer alone, the anchor: the 40 × 12 mm label's block written
// straight to the simulator `labels` times, each time waiting only for the
// printer's status reply, with no pause of our own. Seconds per label.
double printerAlonePerLabel(const QString& link, int labels)
{
    QImage blank(320, 112, QImage::Format_RGB32);
    blank.fill(Qt::white);
    const QByteArray block = RasterEncoder::encode(blank, RasterOptions{})->bodyBlocks.at(0).command;
    const int fd = ::open(link.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    if (fd < 0)
        return 0;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < labels; ++i) {
        for (qsizetype done = 0; done < block.size();) {
            const ssize_t n = ::write(fd, block.constData() + done, size_t(block.size() - done));
            if (n <= 0)
                break;
            done += n;
        }
        QByteArray reply;
        while (!(reply.contains("{DS;") && reply.endsWith('}'))) {
            pollfd in{fd, POLLIN, 0};
            char buffer[256];
            if (::poll(&in, 1, 10000) <= 0)
                break;
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n <= 0)
                break;
            reply.append(buffer, n);
        }
    }
    const double seconds = clock.nsecsElapsed() / 1e9;
    ::close(fd);
    return seconds / labels;
}

// `tessaryn-cli print` of the sample against the simulator at a printer's
// speed, with the default waits: a 4-label and a 12-label job per
// repetition. Their difference gives the time per label, the rest is the
// fixed time of a job. The limits: the link carries 115,200 / 11 bytes a
// second; the head prints 50 mm a second; the anchor is the printer alone.
void BM_PrintCommand(benchmark::State& state)
{
    constexpr int kBaud = 115200;
    constexpr double kHeadMmPerSecond = 50.0;
    constexpr double kLabelMm = 40.0;
    QTemporaryDir home;
    Simulator sim({"--baud", QString::number(kBaud), "--head-speed", QString::number(kHeadMmPerSecond)});
    const QString raster = home.filePath(QStringLiteral("job.bin"));
    runCli({"raster", kSample, "--out", raster, "--settings", R"({"copycount":1})"}, home.path());
    const qint64 bytes4 = QFileInfo(raster).size();
    runCli({"raster", kSample, "--out", raster, "--settings", R"({"copycount":3})"}, home.path());
    const qint64 bytes12 = QFileInfo(raster).size();
    const double bytesPerLabel = double(bytes12 - bytes4) / 8.0;
    const double linkLimit = kBaud / 11.0 / bytesPerLabel;
    const double headLimit = kHeadMmPerSecond / kLabelMm;

    double perLabel = 0;
    double fixed = 0;
    double alone = 0;
    for (auto _ : state) {
        alone = printerAlonePerLabel(sim.link(), 4);
        const ChildRun four = runCli({"print", kSample, "--port", sim.link(), "--settings", R"({"copycount":1})"}, home.path());
        const ChildRun twelve = runCli({"print", kSample, "--port", sim.link(), "--settings", R"({"copycount":3})"}, home.path());
        if (!four.ok || !twelve.ok) {
            state.SkipWithError("print failed");
            break;
        }
        perLabel = (twelve.seconds - four.seconds) / 8.0;
        fixed = four.seconds - 4 * perLabel;
        state.SetIterationTime(twelve.seconds);
    }
    const PrintTimings t;
    state.counters["labels/s"] = perLabel > 0 ? 1.0 / perLabel : 0;
    state.counters["link_limit_labels/s"] = linkLimit;
    state.counters["head_limit_labels/s"] = headLimit;
    state.counters["of_link_limit"] = perLabel > 0 ? (1.0 / perLabel) / linkLimit : 0;
    state.counters["of_head_limit"] = perLabel > 0 ? (1.0 / perLabel) / headLimit : 0;
    state.counters["printer_alone_labels/s"] = alone > 0 ? 1.0 / alone : 0;
    state.counters["of_printer_alone"] = perLabel > 0 && alone > 0 ? alone / perLabel : 0;
    state.counters["fixed_s_per_job"] = fixed;
    state.counters["bytes_per_label"] = bytesPerLabel;
    // The pauses the default settings make, without any answer waited for:
    // per label block (cassette check, before printing, before writing) and
    // per job (the port's discovery settling, the first cassette question,
    // the sender's start, before and after the final feed).
    state.counters["pauses_s_per_label"] = (t.cassettePause + t.sleepBeforePrint + t.blockWritePause) / 1000.0;
    state.counters["pauses_s_per_job"] = (t.discoverySettle + t.cassettePause + t.startSenderDelay + t.sleepBeforeZZ
                                          + t.afterFeedReply + t.afterFeed)
                                         / 1000.0;
}
BENCHMARK(BM_PrintCommand)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
