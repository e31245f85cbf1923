// The data pane as users meet it on a large table. Not a test: nothing here
// passes or fails.
//
// first page: dataEdit.htm asks for the first page of a 100,000-record
//   table (rows, then the grid description) and builds its grid; from the
//   call to the grid in the document. Target: at most 200 ms.
// last page: the same for the last page, where paging must not read its
//   way through the table.
// Anchor: a call of a member that does nothing, from the same page.
#include "automation/CActionView.h"
#include "automation/ControlHost.h"
#include "automation/HtmlHost.h"
#include "automation/ICTessarynCtrl.h"
#include "automation/ViewDesignerCommands.h"
#include "document/CTessarynDoc.h"
#include "platform/Folders.h"
#include "platform/UiHost.h"
#include "support/SilentUiHost.h"
#include "support/TimeReporter.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>
#include <unistd.h>

using namespace tessaryn;

namespace {

// Rows written to the CSV and the count the import must report; the last-page case starts at
// kRecords - 100.
constexpr int kRecords = 100000;
// Bound on every spin, twice the bridge bench's, since the page waits on a 100,000-row table.
constexpr int kWaitMs = 60000;

// Shows the page at `offset`; milliseconds until the grid is built.
const char* const kShowPage = R"((async () => {
  await tessaryn.ready;
  const start = performance.now();
  state.offset = %1;
  await reload();
  const rows = document.querySelectorAll('#grid tbody tr').length;
  return rows > 0 ? performance.now() - start : -1;
})())";

// Anchor: one awaited Sleep(0) call, timed in the page, against which a whole page load is
// compared.
const char* const kBare = R"((async () => {
  const ctl = await tessaryn.ready;
  const start = performance.now();
  await ctl.Sleep(0);
  return performance.now() - start;
})())";

template <typename Pred> void spin(Pred pred)
{
    QElapsedTimer clock;
    clock.start();
    while (!pred() && clock.elapsed() < kWaitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
}

struct World {
    World()
    {
        OverrideInstallationRoot(dir.path());
        QDir(dir.path()).mkpath(QStringLiteral("bin"));
        // Each file keeps its subfolder under html/, so the page finds its scripts and stylesheet
        // by the same relative paths as in the source tree.
        for (const char* file : {"js/bridge.js", "js/ui.js", "js/dataEdit.js", "css/data.css", "dataEdit.htm"}) {
            const QString to = dir.path() + QStringLiteral("/html/") + QLatin1String(file);
            // Created per file because js and css go to different folders.
            QDir().mkpath(QFileInfo(to).path());
            QFile::copy(QStringLiteral(TESSARYN_SOURCE_DIR "/html/") + QLatin1String(file), to);
        }
        doc.setDialogsEnabled(false);
        doc.SaveLabelAs(dir.path() + QStringLiteral("/big.kql"));
        const QString csv = dir.path() + QStringLiteral("/big.csv");
        QFile out(csv);
        out.open(QIODevice::WriteOnly);
        out.write("Wire,From,To,Length,Tube\n");
        // Row for i = 100: W000100,X20:4,Y10:4,3.5,T-000100; the first field is zero-padded to six
        // digits and reused in the last.
        for (int i = 0; i < kRecords; ++i)
            out.write(QStringLiteral("W%1,X%2:%3,Y%4:%5,%6.5,T-%1\n")
                          .arg(i, 6, 10, QLatin1Char('0')).arg(i % 40).arg(i % 12).arg(i % 30).arg(i % 8).arg(i % 97)
                          .toUtf8());
        out.close();
        // Replaces any existing source with the CSV; the returned map carries the imported row
        // count and an error text.
        const QVariantMap imported = ctl.ImportDataSource(QVariantMap{{QStringLiteral("type"), QStringLiteral("file")},
                                                                      {QStringLiteral("file"), csv},
                                                                      {QStringLiteral("replace"), true}});
        // A short import is only reported; the benchmarks still run and will show the page failing
        // or paging a smaller table.
        if (imported.value(QStringLiteral("rows")).toInt() != kRecords)
            std::fprintf(stderr, "import failed: %s\n", qPrintable(imported.value(QStringLiteral("error")).toString()));
        pane = pages.createPane(QStringLiteral("data"), QStringLiteral("../html/dataEdit.htm?unused=1"), nullptr);
        pane->resize(900, 600);
        pane->show();
        // Waits until the page marks its body with data-ready, which it sets once it is set up.
        spin([&] { return evaluate(QStringLiteral("!!(document.body && document.body.dataset.ready)")).toBool(); });
    }
    ~World() { delete pane; }

    QVariant evaluate(const QString& code)
    {
        // Shared so a late callback after a timed-out spin writes into live storage; the bool
        // separates "no answer yet" from a null answer.
        auto state = std::make_shared<std::pair<bool, QVariant>>();
        pane->page()->runJavaScript(code, [state](const QVariant& v) { *state = {true, v}; });
        spin([&] { return state->first; });
        return state->second;
    }
    double awaitNumber(const QString& promise)
    {
        // Clears any earlier result and parks the promise's value in window.__r; the trailing 0
        // keeps this evaluate from returning the promise itself.
        evaluate(QStringLiteral("window.__r = undefined; %1.then(v => { window.__r = v; }); 0").arg(promise));
        QVariant r;
        spin([&] {
            r = evaluate(QStringLiteral("window.__r === undefined ? null : window.__r"));
            return !r.isNull();
        });
        // A poll that never resolved stays null and comes back as -1, which measure treats as
        // failure.
        return r.isNull() ? -1 : r.toDouble();
    }

    QTemporaryDir dir;
    CTessarynDoc doc;
    ViewDesignerCommands designer{doc, nullptr};
    ControlHost host;
    ICTessarynCtrl ctl{doc, designer, host};
    HtmlHost pages{ctl, doc};
    CActionView* pane = nullptr;
};

World* world = nullptr;

// Shared by all three benchmarks; the same script is rerun on every iteration, so the first page
// is reloaded at offset 0 each time.
void measure(benchmark::State& state, const QString& script)
{
    for (auto _ : state) {
        const double ms = world->awaitNumber(script);
        // Negative both when the grid body has no rows and when the wait timed out.
        if (ms < 0) {
            state.SkipWithError("the page did not show the grid");
            break;
        }
        state.SetIterationTime(ms / 1000.0);
    }
}

void benchFirstPage(benchmark::State& state) { measure(state, QString::fromUtf8(kShowPage).arg(0)); }
// Offset 99,900, the start of the final 100 records.
void benchLastPage(benchmark::State& state) { measure(state, QString::fromUtf8(kShowPage).arg(kRecords - 100)); }
void benchBareCall(benchmark::State& state) { measure(state, QString::fromUtf8(kBare)); }

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Chromium's sandbox cannot run as root, so it is turned off only in that case.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // Disables the GPU only when the user has not set Chromium flags of their own.
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    // Qt requires this attribute before the application object exists when WebEngine is used.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    bench::SilentUiHost silent;
    UiHost::install(&silent);
    world = new World;

    // Manual time records the in-page figure; 3 iterations in each of 5 repetitions, aggregates
    // only.
    const auto add = [](const char* name, void (*fn)(benchmark::State&)) {
        benchmark::RegisterBenchmark(name, fn)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3)
            ->Repetitions(5)->ReportAggregatesOnly(true);
    };
    add("grid_first_page", benchFirstPage);
    add("grid_last_page", benchLastPage);
    add("bare_call", benchBareCall);
    benchmark::Initialize(&argc, argv);
    bench::TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const double first = reporter.realMs("grid_first_page");
    const double last = reporter.realMs("grid_last_page");
    const double bare = reporter.realMs("bare_call");
    // The last page is printed alongside whatever its value; for example first 150 ms over bare
    // 0.5 ms prints 300.0.
    if (first > 0 && bare > 0)
        std::printf("\nfirst page of %d records: median %.1f ms (target <= 200: %s); last page %.1f ms; "
                    "first page / bare call %.1f\n",
                    kRecords, first, first <= 200 ? "met" : "NOT met", last, first / bare);
    benchmark::Shutdown();
    // The world goes before the UI host is uninstalled and before QApplication is destroyed.
    delete world;
    UiHost::install(nullptr);
    OverrideInstallationRoot(QString());
    return 0;
}
