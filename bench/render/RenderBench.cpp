// Rendering a 40 x 12 mm cable label (a static text, a serial number, a
// Code 128 and a QR Code bound to data columns) for 1000 data records. Two
// figures, neither of them a pass or a fail:
//
//   in-process   labels a second drawn as printing draws them and reduced to
//                1-bit images, CPU time of one core: what the drawing costs;
//   command      labels a second of the whole `tessaryn-cli raster` command
//                on the same label (start, loading, drawing, encoding,
//                writing the file), wall time: what a user of it waits.
//
// How the command compares with another label program on the same records is
// measured by render_vs_glabels.py beside this file, which runs both in turn.
//
// `tessaryn_render_bench --save-label FILE` only writes the cable label,
// without records (its data columns are "cable" and "url"), for that script
// to import its own records into.
#include "document/CTessarynDoc.h"
#include "document/DataRecords.h"
#include "document/LabelRenderer.h"
#include "objects/CDrawRect.h"
#include "objects/FontSubstitutions.h"
#include "objects/KindCode.h"
#include "objects/TextTypeCode.h"
#include "platform/Folders.h"
#include "platform/UiHost.h"
#include "support/SilentUiHost.h"
#include "support/TimeReporter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <string>

using namespace tessaryn;

namespace {

constexpr int kLabels = 1000;
constexpr int kDot = 100;

CDrawRect* addObject(CTessarynDoc& doc, short kind, const LogicalRect& rect)
{
    auto* object = new CDrawRect(rect, kind);
    object->fields().penWidth = QPoint(0, 0);
    doc.AddObject(object);
    return object;
}

// The cable label at 8 dots/mm: the serial counts W-0001 on from the first
// record, the Code 128 shows column "cable", the QR Code holds column "url".
bool saveCableLabel(const QString& file)
{
    CTessarynDoc doc;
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
    s.textType = kTextSerial;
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
    c.textType = kTextData;
    c.dbcol = QStringLiteral("cable");
    c.barCodeLineWidth = 1;
    c.fontname = QStringLiteral("Courier New");
    c.fontsize = 10;
    c.alignment = 1;
    code128->fields().position.right = 160 * kDot;

    CDrawRect* qr = addObject(doc, kKindBarcode, {200 * kDot, 2 * kDot, 276 * kDot, 78 * kDot});
    auto& q = qr->fields();
    q.barcodetype = QStringLiteral("QR");
    q.textType = kTextData;
    q.dbcol = QStringLiteral("url");
    q.barCodeLineWidth = 2;
    q.barCodeTextVisible = false;

    return doc.SaveLabelAs(file);
}

// A user's copies of the programs keep their settings and caches here, not
// in the home of whoever runs the benchmark.
QProcessEnvironment privateEnvironment(const QString& folder)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        env.insert(QString::fromLatin1(variable), folder + QLatin1Char('/') + QString::fromLatin1(variable));
    return env;
}

// The cable label with its 1000 records, imported from a CSV file the way a
// user brings them in, and loaded back as printing loads it.
struct Fixture {
    QTemporaryDir dir;
    CTessarynDoc doc;
    QString file;
    QString error;

    Fixture()
    {
        OverrideInstallationRoot(dir.path());
        QDir(dir.path()).mkpath(QStringLiteral("bin"));
        installFontSubstitutions();
        file = dir.path() + QStringLiteral("/cable.kql");
        if (!saveCableLabel(file)) {
            error = QStringLiteral("the label could not be saved");
            return;
        }
        const QString csv = dir.path() + QStringLiteral("/records.csv");
        QFile records(csv);
        if (!records.open(QIODevice::WriteOnly)) {
            error = QStringLiteral("the records could not be written");
            return;
        }
        records.write("serial,cable,url\n");
        for (int i = 0; i < kLabels; ++i)
            records.write(QStringLiteral("W-%1,PWR-L%2-%3,https://example.com/cable/%4\n")
                              .arg(i + 1, 4, 10, QLatin1Char('0'))
                              .arg(i % 3 + 1)
                              .arg(i, 4, 10, QLatin1Char('0'))
                              .arg(i)
                              .toUtf8());
        records.close();
        QProcess cli;
        cli.setProcessEnvironment(privateEnvironment(dir.path()));
        cli.start(QStringLiteral(TESSARYN_CLI),
                  {QStringLiteral("import"), file, csv, QStringLiteral("--replace"), QStringLiteral("--header")});
        if (!cli.waitForFinished(600000) || cli.exitStatus() != QProcess::NormalExit || cli.exitCode() != 0) {
            error = QStringLiteral("tessaryn-cli import failed: ") + QString::fromUtf8(cli.readAllStandardError());
            return;
        }
        doc.setDialogsEnabled(false);
        if (!doc.OpenLabel(file)) {
            error = QStringLiteral("the label could not be opened");
            return;
        }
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
    if (!f.error.isEmpty() || DataCount(f.doc) != kLabels) {
        state.SkipWithError(f.error.isEmpty() ? "the data records did not load" : qPrintable(f.error));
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
void benchRasterCommand(benchmark::State& state, const QString& program)
{
    Fixture& f = fixture();
    if (!f.error.isEmpty()) {
        state.SkipWithError(qPrintable(f.error));
        return;
    }
    const QString out = f.dir.path() + QStringLiteral("/job.bin");
    const QProcessEnvironment env = privateEnvironment(f.dir.path());
    for (auto _ : state) {
        QProcess cli;
        cli.setProcessEnvironment(env);
        QElapsedTimer clock;
        clock.start();
        cli.start(program, {QStringLiteral("raster"), f.file, QStringLiteral("--out"), out});
        if (!cli.waitForFinished(600000) || cli.exitStatus() != QProcess::NormalExit || cli.exitCode() != 0) {
            const QString why = QString::fromUtf8(cli.readAllStandardError()).trimmed();
            state.SkipWithError(
                qPrintable(program + QStringLiteral(" raster failed: ") + (why.isEmpty() ? cli.errorString() : why)));
            return;
        }
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
    state.SetItemsProcessed(state.iterations() * kLabels);
}

// The value of "--NAME VALUE" or "--NAME=VALUE", taken out of the arguments
// so the benchmark library does not see it.
QString takeOption(int& argc, char** argv, const char* name)
{
    const std::string flag = std::string("--") + name;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        int used = 0;
        QString value;
        if (arg == flag && i + 1 < argc) {
            value = QString::fromLocal8Bit(argv[i + 1]);
            used = 2;
        } else if (arg.rfind(flag + "=", 0) == 0) {
            value = QString::fromLocal8Bit(argv[i] + flag.size() + 1);
            used = 1;
        } else {
            continue;
        }
        for (int j = i; j + used < argc; ++j)
            argv[j] = argv[j + used];
        argc -= used;
        return value;
    }
    return {};
}

} // namespace

// tessaryn_render_bench [--cli PATH] [benchmark options]
// tessaryn_render_bench --save-label FILE
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QString saveTo = takeOption(argc, argv, "save-label");
    QString program = takeOption(argc, argv, "cli");
    if (program.isEmpty())
        program = QStringLiteral(TESSARYN_CLI);
    QGuiApplication app(argc, argv);
    bench::SilentUiHost host;
    UiHost::install(&host);

    if (!saveTo.isEmpty()) {
        const bool saved = saveCableLabel(saveTo);
        if (!saved)
            std::fprintf(stderr, "could not save the label to %s\n", qPrintable(saveTo));
        UiHost::install(nullptr);
        return saved ? 0 : 1;
    }

    benchmark::RegisterBenchmark("render_1000_cable_labels", benchRender)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("raster_command_1000_cable_labels", benchRasterCommand, program)
        ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
    benchmark::Initialize(&argc, argv);
    bench::TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\n");
    if (const double cpu = reporter.cpuMs("render_1000_cable_labels"); cpu > 0)
        std::printf("drawn in-process (one core, CPU time): %.0f labels per second\n", kLabels * 1000.0 / cpu);
    if (const double command = reporter.realMs("raster_command_1000_cable_labels"); command > 0)
        std::printf("%s raster, whole command (wall time): %.0f labels per second\n", qPrintable(program),
                    kLabels * 1000.0 / command);
    std::printf("beside glabels-3-batch on the same records: python3 bench/render/render_vs_glabels.py\n");
    benchmark::Shutdown();
    UiHost::install(nullptr);
    return 0;
}
