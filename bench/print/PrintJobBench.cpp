// Serial job throughput against the printer simulator with every pause set
// to 0, and the memory a long job holds (the two-label queue must keep it
// flat). The anchor is the raw pseudo-terminal: the same bytes written
// without the protocol.

#include "print/PrintJobState.h"
#include "print/PrintLabelSource.h"
#include "print/PrinterConnection.h"
#include "print/PrinterProtocol.h"
#include "print/RasterEncoder.h"
#include "print/SerialPrintJob.h"
#include "platform/Folders.h"
#include "platform/UiHost.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <atomic>
#include <fcntl.h>
#include <poll.h>
#include <thread>
#include <unistd.h>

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

class Simulator {
public:
    Simulator()
    {
        m_process.start(QStringLiteral(TESSARYN_PRINTER_SIM),
                        {"--link", link(), "--out", m_dir.path() + "/out", "--no-png", "--tape", "2000000000", "--stdin"});
        m_process.waitForStarted(5000);
        while (m_process.waitForReadyRead(5000))
            if (m_process.readLine().startsWith("ready"))
                break;
    }
    ~Simulator()
    {
        m_process.write("quit\n");
        m_process.waitForFinished(3000);
    }
    QString link() const { return m_dir.path() + QStringLiteral("/printer"); }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
};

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

qint64 labelBytes(BenchLabelSource& source)
{
    RasterOptions options;
    QImage padded(320, 112, QImage::Format_RGB32);
    padded.fill(Qt::white);
    return RasterEncoder::encode(padded, options).bodyBlocks.at(0).command.size();
}

void BM_SerialJob1000Labels(benchmark::State& state)
{
    QTemporaryDir root;
    OverrideInstallationRoot(root.path());
    Simulator sim;
    BenchLabelSource source;
    const qint64 perLabel = labelBytes(source);
    for (auto _ : state) {
        if (!runJob(source, sim.link(), 1000))
            state.SkipWithError("job failed");
    }
    state.counters["labels/s"] = benchmark::Counter(1000.0 * state.iterations(), benchmark::Counter::kIsRate);
    state.SetBytesProcessed(state.iterations() * 1000 * perLabel);
    OverrideInstallationRoot(QString());
}
BENCHMARK(BM_SerialJob1000Labels)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The anchor: the same raster bytes pushed through the pseudo-terminal with
// no protocol, no waiting for replies.
void BM_RawTerminal1000Labels(benchmark::State& state)
{
    Simulator sim;
    BenchLabelSource source;
    QImage padded(320, 112, QImage::Format_RGB32);
    padded.fill(Qt::white);
    const QByteArray block = RasterEncoder::encode(padded, RasterOptions{}).bodyBlocks.at(0).command;
    const int fd = ::open(sim.link().toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    // Replies are read and dropped, or the simulator would stall on them.
    std::atomic<bool> stop{false};
    std::thread drain([&] {
        char buffer[4096];
        while (!stop) {
            pollfd in{fd, POLLIN, 0};
            if (::poll(&in, 1, 20) > 0 && ::read(fd, buffer, sizeof buffer) <= 0)
                break;
        }
    });
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            qsizetype done = 0;
            while (done < block.size()) {
                const ssize_t n = ::write(fd, block.constData() + done, size_t(block.size() - done));
                if (n <= 0)
                    break;
                done += n;
            }
        }
    }
    stop = true;
    drain.join();
    ::close(fd);
    state.counters["labels/s"] = benchmark::Counter(1000.0 * state.iterations(), benchmark::Counter::kIsRate);
    state.SetBytesProcessed(state.iterations() * 1000 * block.size());
}
BENCHMARK(BM_RawTerminal1000Labels)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// Resident memory after a 1,000-label and a 10,000-label job: with the
// queue bound the longer job holds no more.
void BM_SerialJobMemory10000Labels(benchmark::State& state)
{
    QTemporaryDir root;
    OverrideInstallationRoot(root.path());
    Simulator sim;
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
