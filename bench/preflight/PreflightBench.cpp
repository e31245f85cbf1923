// Checking the 40 x 12 mm cable label (samples/cable-marking.kql) for 1000
// data records before printing, against the anchor of drawing the same 1000
// labels alone the way the render worker draws them for the printer.
// Goals: the check takes at most 3 times as long as drawing alone, and
// checks at least 200 labels a second (about 100 times the serial link).
// Medians over repetitions; not a test: nothing here passes or fails.
#include "document/CTessarynDoc.h"
#include "document/LabelDatabase.h"
#include "objects/FontSubstitutions.h"
#include "platform/Folders.h"
#include "platform/UiHost.h"
#include "preflight/PreflightCheck.h"
#include "print/DocumentPrintSource.h"
#include "print/PrintJobState.h"
#include "print/PrintSettingsStep.h"
#include "print/RenderWorker.h"
#include "support/SilentUiHost.h"
#include "support/TimeReporter.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>

using namespace tessaryn;

namespace {

// Both the job's page count and the check's record count must equal this, because every record is
// selected and the copy count is 1.
constexpr int kLabels = 1000;
constexpr double kTargetRatio = 3.0;
constexpr double kTargetLabelsPerSecond = 200.0;
const QString kSettings = QStringLiteral("{\"copycount\":1}");

// The sample with its records replaced by 1000 cable names.
struct Fixture {
    QTemporaryDir dir;
    CTessarynDoc doc;
    bool ready = false;

    Fixture()
    {
        OverrideInstallationRoot(dir.path());
        QDir(dir.path()).mkpath(QStringLiteral("bin"));
        installFontSubstitutions();
        doc.setDialogsEnabled(false);
        const QString file = dir.path() + QStringLiteral("/cable.kql");
        // If the copy fails, ready stays false and both benchmarks end with an error instead of
        // timing.
        if (!QFile::copy(QStringLiteral(TESSARYN_SAMPLES "/cable-marking.kql"), file))
            return;
        // The copy is made writable for its owner before the database writes into it.
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        LabelDatabase db;
        if (!db.Open(file))
            return;
        db.Execute(QStringLiteral("begin"));
        // The sample's own records are deleted first, so exactly kLabels rows remain.
        db.Execute(QStringLiteral("delete from mirovel_data"));
        for (int i = 0; i < kLabels; ++i) {
            // For i = 7 this inserts id '7', A "PWR-L2-0007", B "Panel 2" and C "3x2.5". %2 is i %
            // 3 + 1 and %3 is i zero-padded to four digits.
            db.Execute(QStringLiteral("insert into mirovel_data (mirovel_id, mirovel_selected, A, B, C) values "
                                      "('%1', '1', 'PWR-L%2-%3', 'Panel %2', '3x2.5')")
                           .arg(i)
                           .arg(i % 3 + 1)
                           .arg(i, 4, 10, QLatin1Char('0')));
        }
        db.Execute(QStringLiteral("commit"));
        // The database is closed before the document opens the label, so the document reads the
        // committed rows.
        db.Close();
        ready = doc.OpenLabel(file);
    }
    // The fixture is a function-local static and is destroyed at exit, which is where the
    // installation root is reset.
    ~Fixture() { OverrideInstallationRoot(QString()); }
};

Fixture& fixture()
{
    // Built once, before either timed loop, so copying and filling the label is never timed.
    static Fixture f;
    return f;
}

// The anchor: the render worker's drawing of every label of the same job.
void benchRenderAlone(benchmark::State& state)
{
    Fixture& f = fixture();
    DocumentPrintSource source(f.doc);
    PrintJobState job;
    if (!f.ready || !PrintSettingsStep::run(source, job, 0, kSettings, false) || job.pageCount != kLabels) {
        state.SkipWithError("the cable label did not load");
        return;
    }
    RenderWorker::Job work = RenderWorker::jobFromState(job, 1360);
    work.writeCache = false;
    RenderWorker worker(source);
    const PrintLabelSettings label = source.labelSettings();
    for (auto _ : state) {
        // Every page of the job is drawn in turn; DoNotOptimize on the bitmap's bits keeps each
        // drawing from being discarded.
        for (int i = 0; i < work.pageCount; ++i) {
            const QImage bitmap = worker.drawForPrint(i, work, label);
            benchmark::DoNotOptimize(bitmap.constBits());
        }
    }
    // Counting kLabels items per iteration makes the report show labels per second.
    state.SetItemsProcessed(state.iterations() * kLabels);
}

void benchCheck(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!f.ready) {
        state.SkipWithError("the cable label did not load");
        return;
    }
    std::size_t findings = 0;
    for (auto _ : state) {
        const PreflightReport report = PreflightCheck::run(f.doc, kSettings);
        if (!report.checked || report.records != kLabels) {
            state.SkipWithError("the check did not run over 1000 labels");
            return;
        }
        // Only the last iteration's count is kept, and it is reported once as a counter.
        findings = report.findings.size();
    }
    state.counters["findings"] = double(findings);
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

    // Both benchmarks run one iteration per repetition for five repetitions. Unlike the import
    // benchmark, the individual repetitions are reported too.
    benchmark::RegisterBenchmark("render_alone_1000_cable_labels", benchRenderAlone)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1)
        ->Repetitions(5);
    benchmark::RegisterBenchmark("check_1000_cable_labels", benchCheck)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1)
        ->Repetitions(5);
    benchmark::Initialize(&argc, argv);
    bench::TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    // The goals are judged on median CPU time; real time is printed only for reference.
    const double render = reporter.cpuMs("render_alone_1000_cable_labels");
    const double check = reporter.cpuMs("check_1000_cable_labels");
    if (render > 0 && check > 0) {
        const double ratio = check / render;
        // For example, a check of 2500 ms gives 1000 × 1000 / 2500 = 400 labels a second. Against
        // 1000 ms of drawing alone, that is a ratio of 2.5, so both goals are met.
        const double perSecond = kLabels * 1000.0 / check;
        const double realRender = reporter.realMs("render_alone_1000_cable_labels");
        const double realCheck = reporter.realMs("check_1000_cable_labels");
        std::printf("\nmedian CPU time: drawing alone %.1f ms, check %.1f ms for %d labels\n", render, check,
                    kLabels);
        std::printf("median real time: drawing alone %.1f ms, check %.1f ms (ratio %.2f)\n", realRender, realCheck,
                    realRender > 0 ? realCheck / realRender : 0.0);
        std::printf("check / drawing alone: %.2f (goal <= %.0f): %s\n", ratio, kTargetRatio,
                    ratio <= kTargetRatio ? "met" : "NOT met");
        std::printf("labels checked per second (CPU time): %.0f (goal >= %.0f): %s\n", perSecond, kTargetLabelsPerSecond,
                    perSecond >= kTargetLabelsPerSecond ? "met" : "NOT met");
    }
    benchmark::Shutdown();
    UiHost::install(nullptr);
    return 0;
}
