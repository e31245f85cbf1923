// Rendering a 40 x 12 mm cable label (a static text, a serial number, a
// Code 128 and a QR Code bound to data columns) for 1000 data records, each
// drawn as printing draws it and reduced to a 1-bit image. The anchor is the
// serial link: 115200 baud 8O1 moves about 10,470 bytes/s and such a label
// is about 4,500 bytes of raster, so the printer takes about 2.3 labels/s.
// Target: at least 500 labels/s on one core. Beside it, the rate of the
// whole `tessaryn-cli raster` command on the same label (start, loading,
// drawing, encoding, writing the file), wall time, which is what a user of
// the command gets. Not a test: nothing here passes or fails.
#include "document/CTessarynDoc.h"
#include "document/DataRecords.h"
#include "document/LabelDatabase.h"
#include "document/LabelRenderer.h"
#include "objects/CDrawRect.h"
#include "objects/FontSubstitutions.h"
#include "objects/KindCode.h"
#include "platform/Folders.h"
#include "platform/UiHost.h"
#include "support/SilentUiHost.h"
#include "support/TimeReporter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>

using namespace tessaryn;

namespace {

constexpr int kLabels = 1000;
constexpr int kDot = 100;
constexpr double kLinkBytesPerSecond = 10470.0;
constexpr double kLabelBytes = 4500.0;
constexpr double kTargetLabelsPerSecond = 500.0;

CDrawRect* addObject(CTessarynDoc& doc, short kind, const LogicalRect& rect)
{
    auto* object = new CDrawRect(rect, kind);
    object->fields().penWidth = QPoint(0, 0);
    doc.AddObject(object);
    return object;
}

// The cable label, saved with its 1000 records and loaded back as printing
// loads it.
struct Fixture {
    QTemporaryDir dir;
    CTessarynDoc doc;
    QString file;

    Fixture()
    {
        OverrideInstallationRoot(dir.path());
        QDir(dir.path()).mkpath(QStringLiteral("bin"));
        installFontSubstitutions();
        doc.setDialogsEnabled(false);
        LabelSettings& label = doc.settings();
        label.dpi = 8;
        label.width = 320 * kDot; // 40 mm
        label.height = 96 * kDot; // 12 mm
        label.autoWidth = false;
        label.applyDefaultMargins();

        CDrawRect* title = addObject(doc, kKindText, {0, 0, 120 * kDot, 18 * kDot});
        title->fields().value = QStringLiteral("ACME Panel 3");
        title->fields().fontname = QStringLiteral("Arial");
        title->fields().fontsize = 14;

        CDrawRect* serial = addObject(doc, kKindText, {0, 18 * kDot, 120 * kDot, 40 * kDot});
        auto& s = serial->fields();
        s.textType = 3;
        s.prefix = QStringLiteral("W-");
        s.firstSequence = QStringLiteral("0001");
        s.sequenceLength = 4;
        s.sequenceCount = kLabels;
        s.fontname = QStringLiteral("Arial");
        s.fontsize = 18;
        s.fontbold = true;

        CDrawRect* code128 = addObject(doc, kKindBarcode, {0, 42 * kDot, 0, 80 * kDot});
        auto& c = code128->fields();
        c.barcodetype = QStringLiteral("CODE128");
        c.textType = 4;
        c.dbcol = QStringLiteral("A");
        c.barCodeLineWidth = 1;
        c.fontname = QStringLiteral("Courier New");
        c.fontsize = 10;
        c.alignment = 1;
        code128->fields().position.right = 160 * kDot;

        CDrawRect* qr = addObject(doc, kKindBarcode, {200 * kDot, 2 * kDot, 276 * kDot, 78 * kDot});
        auto& q = qr->fields();
        q.barcodetype = QStringLiteral("QR");
        q.textType = 4;
        q.dbcol = QStringLiteral("B");
        q.barCodeLineWidth = 2;
        q.barCodeTextVisible = false;

        file = dir.path() + QStringLiteral("/cable.kql");
        doc.SaveLabelAs(file);
        LabelDatabase db;
        db.Open(file);
        db.Execute(QStringLiteral("begin"));
        for (int i = 0; i < kLabels; ++i) {
            db.Execute(QStringLiteral("insert into mirovel_data (mirovel_id, mirovel_selected, A, B) values "
                                      "('%1', '1', 'PWR-L%2-%3', 'https://example.com/cable/%1')")
                           .arg(i)
                           .arg(i % 3 + 1)
                           .arg(i, 4, 10, QLatin1Char('0')));
        }
        db.Execute(QStringLiteral("commit"));
        db.Close();
        LoadDataRecords(doc, false);
    }
    ~Fixture() { OverrideInstallationRoot(QString()); }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void benchRender(benchmark::State& state)
{
    Fixture& f = fixture();
    if (DataCount(f.doc) != kLabels) {
        state.SkipWithError("the data records did not load");
        return;
    }
    LabelRenderer::Options options;
    options.printing = true;
    std::size_t inked = 0;
    for (auto _ : state) {
        for (int record = 0; record < kLabels; ++record) {
            options.recordIndex = record;
            const QImage drawn = LabelRenderer::render(f.doc, options);
            const QImage dots = drawn.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
            inked += std::size_t(dots.constBits()[dots.bytesPerLine() * 20]);
            benchmark::DoNotOptimize(dots.constBits());
        }
    }
    benchmark::DoNotOptimize(inked);
    state.SetItemsProcessed(state.iterations() * kLabels);
}

// The command a user runs for the same job: one process, wall time.
void benchRasterCommand(benchmark::State& state)
{
    Fixture& f = fixture();
    const QString out = f.dir.path() + QStringLiteral("/job.bin");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        env.insert(QString::fromLatin1(variable), f.dir.path() + QLatin1Char('/') + QString::fromLatin1(variable));
    for (auto _ : state) {
        QProcess cli;
        cli.setProcessEnvironment(env);
        QElapsedTimer clock;
        clock.start();
        cli.start(QStringLiteral(TESSARYN_CLI), {QStringLiteral("raster"), f.file, QStringLiteral("--out"), out});
        if (!cli.waitForFinished(600000) || cli.exitCode() != 0) {
            state.SkipWithError("tessaryn-cli raster failed");
            return;
        }
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
    state.SetItemsProcessed(state.iterations() * kLabels);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    bench::SilentUiHost host;
    UiHost::install(&host);

    benchmark::RegisterBenchmark("render_1000_cable_labels", benchRender)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("raster_command_1000_cable_labels", benchRasterCommand)
        ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
    benchmark::Initialize(&argc, argv);
    bench::TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const double cpu = reporter.cpuMs("render_1000_cable_labels");
    if (cpu > 0) {
        const double perSecond = kLabels * 1000.0 / cpu;
        const double link = kLinkBytesPerSecond / kLabelBytes;
        std::printf("\nlabels per second (one core, CPU time): %.0f\n", perSecond);
        std::printf("serial link: %.2f labels per second; render/link %.0f\n", link, perSecond / link);
        std::printf("target >= %.0f labels per second: %s\n", kTargetLabelsPerSecond,
                    perSecond >= kTargetLabelsPerSecond ? "met" : "NOT met");
    }
    if (const double command = reporter.realMs("raster_command_1000_cable_labels"); command > 0)
        std::printf("tessaryn-cli raster, whole command (wall time): %.0f labels per second\n", kLabels * 1000.0 / command);
    benchmark::Shutdown();
    UiHost::install(nullptr);
    return 0;
}
