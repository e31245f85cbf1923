// The page bridge as pages use it. Not a test: nothing here passes or fails.
//
// round trip: a page walks 200 objects with `await ctl.Item(i)` and reads
//   every property of each (the channel hands the values over with the
//   object). Time per call, against the anchor: a call of a member that does
//   nothing. Target: at most 0.5 ms per call.
// dialog: a dialog page from creating the dialog to the first frame that
//   shows its content (the engine's first contentful paint), against the anchor: the same page in a plain web view without
//   the channel. Target: at most 300 ms.
#include "app/PageProcessFlags.h"
#include "automation/CActionView.h"
#include "automation/CHtmlDialog.h"
#include "automation/ControlHost.h"
#include "automation/HtmlHost.h"
#include "automation/ICTessarynCtrl.h"
#include "automation/ViewDesignerCommands.h"
#include "document/CTessarynDoc.h"
#include "objects/CDrawRect.h"
#include "objects/KindCode.h"
#include "platform/Folders.h"
#include "platform/UiHost.h"
#include "support/FirstPaint.h"
#include "support/SilentUiHost.h"
#include "support/TimeReporter.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>
#include <unistd.h>

using namespace tessaryn;

namespace {

// Number of rectangles World adds to the document, and the loop count substituted for %1 in both
// page scripts, which divide their elapsed time by it to give milliseconds per call.
constexpr int kObjects = 200;
// Upper bound in milliseconds for every spin and for each wait on a first paint; when it runs out
// the wait just stops and the caller sees whatever state it had reached.
constexpr int kWaitMs = 30000;

// Written to html/bench.htm under the temporary root; its relative js/bridge.js reference resolves
// to the copy World makes into html/js.
const char* const kPage = R"(<!doctype html><html><head><meta charset="utf-8">
<script src="js/bridge.js"></script></head>
<body><h3>Tessaryn</h3><p>A dialog page of ordinary size.</p>
<button id="ButtonOK">OK</button><button id="ButtonCancel">Cancel</button></body></html>)";

// Walks every object; returns milliseconds per call.
const char* const kWalk = R"((async () => {
  const ctl = await tessaryn.ready;
  const names = ['Value','FontName','FontSize','FontBold','FontItalic','FontUnderline','Alignment','Direction',
    'Shape','BarcodeType','Left','Top','Right','Bottom','WordWrap','Visible','LineStyle','LineWidth','Box',
    'BarCodeTextVisible','BarCodeLineWidth','Degree','Ratio','TextType','Prefix','Suffix','SequenceType',
    'SequenceLength','FirstSequence','Format','SequenceStep','DBCol','Dither','Flip','SequenceCount','Printable',
    'Locked','BackGround','ColorReverse','UseDefaultDither','Contrast','guid_mirror_to','guid_mirror_from',
    'ShapeName','guid','Summary','Selected'];
  let sum = 0;
  const start = performance.now();
  for (let i = 0; i < %1; ++i) {
    const o = await ctl.Item(i);
    for (const n of names) sum += String(o[n]).length;
  }
  return sum > 0 ? (performance.now() - start) / %1 : -1;
})())";

// The anchor: the same number of awaited calls as the walk, each of Sleep(0) with nothing read
// back, so item/bare isolates the cost of fetching and reading an object.
const char* const kBare = R"((async () => {
  const ctl = await tessaryn.ready;
  const start = performance.now();
  for (let i = 0; i < %1; ++i) await ctl.Sleep(0);
  return (performance.now() - start) / %1;
})())";

// Runs the event loop until pred holds. QTest::qWaitFor sleeps between its
// looks, which would stall every message the page sends meanwhile.
template <typename Pred> void spin(Pred pred)
{
    // The clock bounds the loop to kWaitMs in total, not per event.
    QElapsedTimer clock;
    clock.start();
    // WaitForMoreEvents with 5 ms blocks for at most that long when the queue is empty, so pred is
    // checked again at least every 5 ms while page messages are still handled as they arrive.
    while (!pred() && clock.elapsed() < kWaitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
}

// Members are built in declaration order: dir first so its path exists in the constructor body,
// then doc, designer and host, which ctl takes, then pages, which takes ctl and doc.
struct World {
    World()
    {
        // Points the installation root at the temporary folder, under which the page and its
        // script are written below.
        OverrideInstallationRoot(dir.path());
        QDir(dir.path()).mkpath(QStringLiteral("bin"));
        QDir(dir.path()).mkpath(QStringLiteral("html/js"));
        QFile::copy(QStringLiteral(TESSARYN_SOURCE_DIR "/html/js/bridge.js"), dir.path() + QStringLiteral("/html/js/bridge.js"));
        QFile page(dir.path() + QStringLiteral("/html/bench.htm"));
        page.open(QIODevice::WriteOnly);
        page.write(kPage);
        page.close();
        doc.setDialogsEnabled(false);
        for (int i = 0; i < kObjects; ++i) {
            // Boxes step 100 units right and are 3000 by 1000, kinds alternating; for example i =
            // 3 gives {300, 0, 3300, 1000} as text, i = 0 a barcode.
            auto* o = new CDrawRect({i * 100, 0, i * 100 + 3000, 1000}, i % 2 ? kKindText : kKindBarcode);
            o->fields().value = QStringLiteral("W-%1").arg(i);
            doc.AddObject(o);
        }
        pane = pages.createPane(QStringLiteral("bench"), QStringLiteral("bench.htm"), nullptr);
        pane->resize(400, 300);
        pane->show();
        // Each check is a full runJavaScript round trip, so this nests a spin inside the spin
        // until the bridge script has set tessaryn.ctl.
        spin([&] { return evaluate(QStringLiteral("!!(window.tessaryn && tessaryn.ctl)")).toBool(); });
    }
    ~World() { delete pane; }

    QVariant evaluate(const QString& code)
    {
        // Shared so the callback still writes into live storage if it fires after a timed-out spin
        // has returned; the bool tells "no answer yet" apart from an answer that is itself null.
        auto state = std::make_shared<std::pair<bool, QVariant>>();
        pane->page()->runJavaScript(code, [state](const QVariant& v) { *state = {true, v}; });
        spin([&] { return state->first; });
        return state->second;
    }
    // Runs an async script and waits for its number.
    double awaitNumber(const QString& promise)
    {
        // Clears any earlier result, then parks the promise's value in window.__r; the trailing 0
        // makes this evaluate return a plain number at once instead of the promise.
        evaluate(QStringLiteral("window.__r = undefined; %1.then(v => { window.__r = v; }); 0").arg(promise));
        QVariant r;
        spin([&] {
            // Polls with a fresh round trip each time; null stands for "not resolved yet".
            r = evaluate(QStringLiteral("window.__r === undefined ? null : window.__r"));
            return !r.isNull();
        });
        return r.toDouble();
    }

    QTemporaryDir dir;
    CTessarynDoc doc;
    ViewDesignerCommands designer{doc, nullptr};
    ControlHost host;
    ICTessarynCtrl ctl{doc, designer, host};
    HtmlHost pages{ctl, doc};
    QWebEngineView* pane = nullptr;
};

// Global because benchmark functions receive only the State; main creates it after QApplication
// and deletes it after the runs.
World* world = nullptr;

void benchItemCall(benchmark::State& state)
{
    for (auto _ : state) {
        // The time is taken inside the page with performance.now, so the C++ polling in
        // awaitNumber adds nothing to the figure recorded.
        const double ms = world->awaitNumber(QString::fromUtf8(kWalk).arg(kObjects));
        // The walk returns -1 when the summed string lengths of all properties came to zero.
        if (ms < 0) {
            state.SkipWithError("walk failed");
            break;
        }
        // SetIterationTime takes seconds; the script reports milliseconds.
        state.SetIterationTime(ms / 1000.0);
    }
}

void benchBareCall(benchmark::State& state)
{
    for (auto _ : state)
        state.SetIterationTime(world->awaitNumber(QString::fromUtf8(kBare).arg(kObjects)) / 1000.0);
}

void benchDialog(benchmark::State& state)
{
    for (auto _ : state) {
        // Taken before the dialog is constructed, so construction, page load and bridge setup all
        // fall inside the measured span.
        const double start = bench::nowMs();
        // Scoped to the iteration: each pass builds and destroys its own dialog.
        CHtmlDialog dialog(&world->ctl, QStringLiteral("bench.htm"), QStringLiteral("bench"), 400, 300);
        dialog.show();
        const double painted = bench::firstContentfulPaint(dialog.view()->page(), kWaitMs);
        if (painted < 0) {
            state.SkipWithError("the dialog never painted");
            break;
        }
        state.SetIterationTime((painted - start) / 1000.0);
    }
}

void benchPlainView(benchmark::State& state)
{
    // The same file the dialog loads, opened directly so the plain view has no channel.
    const QUrl url = QUrl::fromLocalFile(world->dir.path() + QStringLiteral("/html/bench.htm"));
    for (auto _ : state) {
        const double start = bench::nowMs();
        // A new view per iteration, sized like the dialog, so both anchors start cold in the same
        // way.
        QWebEngineView view;
        view.resize(400, 300);
        view.load(url);
        view.show();
        const double painted = bench::firstContentfulPaint(view.page(), kWaitMs);
        if (painted < 0) {
            state.SkipWithError("the view never painted");
            break;
        }
        state.SetIterationTime((painted - start) / 1000.0);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Defaults to offscreen so the run needs no display, while leaving a platform the user set
    // alone.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Pages run as the program runs them.
    PrepareWebEngine();
    QApplication app(argc, argv);
    bench::SilentUiHost silent;
    UiHost::install(&silent);
    world = new World;

    // Manual time makes the reported figure the in-page or paint measurement; each benchmark runs
    // 3 iterations in each of 5 repetitions and prints only the aggregates.
    const auto add = [](const char* name, void (*fn)(benchmark::State&)) {
        benchmark::RegisterBenchmark(name, fn)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3)
            ->Repetitions(5)->ReportAggregatesOnly(true);
    };
    add("item_call", benchItemCall);
    add("bare_call", benchBareCall);
    add("dialog_first_paint", benchDialog);
    add("plain_view_first_paint", benchPlainView);
    benchmark::Initialize(&argc, argv);
    bench::TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    // Each summary line below prints only when both its values are positive.
    const double item = reporter.realMs("item_call");
    const double bare = reporter.realMs("bare_call");
    const double dialog = reporter.realMs("dialog_first_paint");
    const double plain = reporter.realMs("plain_view_first_paint");
    if (item > 0 && bare > 0)
        std::printf("\nItem call with every property: median %.3f ms per call (target <= 0.5: %s); "
                    "item/bare call %.2f\n", item, item <= 0.5 ? "met" : "NOT met", item / bare);
    if (dialog > 0 && plain > 0)
        std::printf("dialog to first paint: median %.1f ms (target <= 300: %s); dialog/plain view %.2f\n", dialog,
                    dialog <= 300 ? "met" : "NOT met", dialog / plain);
    benchmark::Shutdown();
    // The world goes before the UI host is uninstalled and before QApplication is destroyed on
    // return.
    delete world;
    UiHost::install(nullptr);
    OverrideInstallationRoot(QString());
    return 0;
}
