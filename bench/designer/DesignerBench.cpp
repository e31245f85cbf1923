// A label of 500 objects (texts and Code 128 barcodes) on the canvas at
// 100 %: one drag step (the move and the repaint of what changed), one undo
// snapshot, and one undo with its repaint. Budgets: 8 ms, 10 ms and 30 ms.
// The anchor is a repaint of the whole canvas, measured in the same run:
// a drag step should cost far less than redrawing everything. Not a test:
// nothing here passes or fails.
#include "document/CTessarynDoc.h"
#include "objects/CDrawRect.h"
#include "objects/FontSubstitutions.h"
#include "objects/KindCode.h"
#include "platform/Folders.h"
#include "platform/Settings.h"
#include "platform/UiHost.h"
#include "support/SilentUiHost.h"
#include "support/TimeReporter.h"
#include "view/CTessarynView.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>

using namespace tessaryn;

namespace {

// Scale for every size below: one unit of the grid is 100 logical coordinates.
constexpr int kDot = 100;
constexpr int kColumns = 25;
constexpr int kRows = 20; // 25 × 20 = 500 objects
// The three budgets feed only the time/budget column of the report.
constexpr double kDragBudgetMs = 8.0;
constexpr double kSnapshotBudgetMs = 10.0;
constexpr double kUndoBudgetMs = 30.0;

// Built once on first use and shared by all benchmarks, so document, history and object positions
// carry over from one benchmark to the next in registration order.
struct Fixture {
    QTemporaryDir dir;
    CTessarynDoc doc;
    std::unique_ptr<CTessarynView> view;
    CDrawObj* dragged = nullptr;

    Fixture()
    {
        OverrideInstallationRoot(dir.path());
        QDir(dir.path()).mkpath(QStringLiteral("bin"));
        // Installed before any object is created or painted, so every text is laid out with the
        // substituted fonts.
        installFontSubstitutions();
        SetCachedLanguage(GetLanguage()); // as the program does at start-up
        doc.setDialogsEnabled(false);
        doc.NewLabel();
        LabelSettings& label = doc.settings();
        // A fixed 104,000 × 64,000 label; the farthest column ends at 24 × 4000 + 3600 = 99,600
        // and the lowest row at 19 × 3000 + 2600 = 59,600, so the whole grid fits.
        label.autoWidth = false;
        label.width = 1040 * kDot;
        label.height = 640 * kDot;
        label.applyDefaultMargins();
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kColumns; ++c) {
                // Checkerboard of kinds; texts are 12 units high, barcodes 26, in 30-unit row
                // pitch.
                const bool text = (r + c) % 2 == 0;
                const LogicalRect box{c * 40 * kDot, r * 30 * kDot, c * 40 * kDot + 36 * kDot,
                                      r * 30 * kDot + (text ? 12 : 26) * kDot};
                auto* object = new CDrawRect(box, text ? kKindText : kKindBarcode);
                DrawObjectFields& f = object->fields();
                // Zero-padded object index; row 2, column 3 gives W-0053.
                f.value = QStringLiteral("W-%1").arg(r * kColumns + c, 4, 10, QLatin1Char('0'));
                f.fontname = QStringLiteral("Arial");
                f.penWidth = QPoint(0, 0);
                if (text) {
                    f.fontsize = 10;
                } else {
                    f.barcodetype = QStringLiteral("CODE128");
                    f.fontsize = 8;
                    f.alignment = 1;
                }
                doc.AddObject(object);
            }
        }
        // Index 130 = 5 × 25 + 5, row 5, column 5 in the order the loop adds them, away from the
        // edges; a text object since 5 + 5 is even.
        dragged = doc.objectList()[size_t(kColumns * 5 + 5)];
        view = std::make_unique<CTessarynView>(doc);
        view->resize(1200, 800);
        view->show();
        // Lets the show and the first paint finish before anything is measured.
        QCoreApplication::processEvents();
        // The base snapshot the undo history starts from.
        doc.TakeSnapshot(QStringLiteral("初始状态"));
    }
    ~Fixture() { OverrideInstallationRoot(QString()); }

    // Move events carry no triggering button, so only press and release name LeftButton; buttons
    // gives the held state, which the release passes as none.
    void mouse(QEvent::Type type, QPoint p, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, QPointF(p), view->mapToGlobal(QPointF(p)),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
        // Delivered synchronously, so the view has handled the event when this returns.
        QApplication::sendEvent(view.get(), &event);
    }
};

std::unique_ptr<Fixture> g_fixture;

// Lazy so the fixture is built after QApplication and only when a selected benchmark first needs
// it.
Fixture& fixture()
{
    if (!g_fixture)
        g_fixture = std::make_unique<Fixture>();
    return *g_fixture;
}

// repaint() paints the whole widget synchronously, so each iteration is one full redraw.
void benchFullRepaint(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state)
        f.view->repaint();
}

void benchDragStep(benchmark::State& state)
{
    Fixture& f = fixture();
    const LogicalRect r = f.dragged->position();
    // 500 logical units inside the object's top-left corner, converted to view pixels.
    const QPoint start = f.view->toDevice({r.left + 500, r.top + 500});
    // Pressed once outside the loop; every timed iteration is a single move and its repaint.
    f.mouse(QEvent::MouseButtonPress, start, Qt::LeftButton);
    int step = 0;
    for (auto _ : state) {
        // Back and forth, so the object stays among its neighbours.
        const QPoint to = start + QPoint((step++ % 2) ? 0 : 3, 0);
        f.mouse(QEvent::MouseMove, to, Qt::LeftButton);
        QCoreApplication::processEvents(); // paints what the move made dirty
    }
    // Released at the press point, so the drag ends with no net move.
    f.mouse(QEvent::MouseButtonRelease, start, Qt::NoButton);
}

void benchSnapshot(benchmark::State& state)
{
    Fixture& f = fixture();
    // Takes a snapshot of the same unchanged document on every iteration.
    for (auto _ : state)
        f.doc.TakeSnapshot(QStringLiteral("对象坐标改变"));
}

void benchUndo(benchmark::State& state)
{
    Fixture& f = fixture();
    // Leaves exactly two snapshots, before and after moving the first object 100 units right, so
    // Undo and Redo flip between them.
    f.doc.history().reset();
    f.doc.TakeSnapshot(QStringLiteral("初始状态"));
    f.doc.objectList().front()->moveTo(f.doc.objectList().front()->position().translated(100, 0), nullptr);
    f.doc.TakeSnapshot(QStringLiteral("对象坐标改变"));
    // The first iteration undoes; later ones alternate Redo and Undo.
    bool back = true;
    for (auto _ : state) {
        // Undo and redo are the same work: load a snapshot and repaint.
        if (back)
            f.doc.Undo();
        else
            f.doc.Redo();
        back = !back;
        QCoreApplication::processEvents();
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::SilentUiHost host;
    UiHost::install(&host);

    using Bench = void (*)(benchmark::State&);
    const std::pair<const char*, Bench> benches[] = {{"full_repaint_anchor", benchFullRepaint},
                                                     {"drag_step", benchDragStep},
                                                     {"snapshot", benchSnapshot},
                                                     {"undo_step", benchUndo}};
    for (const auto& [name, fn] : benches)
        benchmark::RegisterBenchmark(name, fn)->Unit(benchmark::kMillisecond)->Repetitions(5)->UseRealTime();
    benchmark::Initialize(&argc, argv);
    bench::TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const auto cpu = [&](const char* name) { return reporter.cpuMs(name); };
    const auto wall = [&](const char* name) { return reporter.realMs(name); };
    // Denominator of the time/anchor column; when it is not positive that column prints 0.
    const double anchor = cpu("full_repaint_anchor");
    std::printf("\nmedians of 5 repetitions, 500 objects, 100 %% zoom (CPU time; wall clock in brackets)\n");
    std::printf("%-20s %7.2f ms [%7.2f]\n", "full repaint (anchor)", anchor, wall("full_repaint_anchor"));
    const struct {
        const char* name;
        double budget;
    } rows[] = {{"drag_step", kDragBudgetMs}, {"snapshot", kSnapshotBudgetMs}, {"undo_step", kUndoBudgetMs}};
    for (const auto& row : rows) {
        const double t = cpu(row.name);
        // For example a 2 ms drag step against its 8 ms budget prints 0.25, and against a 20 ms
        // anchor 0.10.
        std::printf("%-20s %7.2f ms [%7.2f]  budget %4.0f ms  time/budget %.2f  time/anchor %.2f\n", row.name, t,
                    wall(row.name), row.budget, t / row.budget, anchor > 0 ? t / anchor : 0.0);
    }
    std::fflush(stdout);
    // The fixture, with its view and document, goes before benchmark shutdown, before the UI host
    // is uninstalled and before QApplication is destroyed.
    g_fixture.reset();
    benchmark::Shutdown();
    UiHost::install(nullptr);
    return 0;
}
