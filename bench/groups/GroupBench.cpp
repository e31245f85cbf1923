// Generating a label group (a data-bound text and a data-bound QR Code, one
// file per record) at 1,000 and 10,000 records, against the floor: copying
// one file of that group N times, each synced to disk, which is what any
// writer of N such files must at least do. Target: generator/floor at most
// 2 at both sizes. Not a test: nothing here passes or fails.
#include "document/CTessarynDoc.h"
#include "document/LabelDatabase.h"
#include "document/LabelGroupGenerator.h"
#include "document/LabelGroupNames.h"
#include "objects/CDrawRect.h"
#include "objects/KindCode.h"
#include "platform/Folders.h"
#include "platform/UiHost.h"
#include "support/SilentUiHost.h"
#include "support/TimeReporter.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <memory>
#include <unistd.h>

using namespace tessaryn;

namespace {

const char* const kAllRecords = "{\"copycount\":1,\"PrintDesignMode\":false,\"onlySelectedData\":false}";
constexpr int kSizes[] = {1000, 10000};

// A label with `records` data rows in a folder of its own.
struct Fixture {
    QTemporaryDir dir;
    QString label;
    QString sample; // one file of its group, once generated

    explicit Fixture(int records)
    {
        label = dir.path() + QStringLiteral("/cable.kql");
        CTessarynDoc doc;
        doc.setDialogsEnabled(false);
        auto* text = new CDrawRect({0, 0, 12000, 3000}, kKindText);
        text->fields().textType = 4;
        text->fields().dbcol = QStringLiteral("A");
        doc.AddObject(text);
        auto* qr = new CDrawRect({12000, 0, 20000, 8000}, kKindBarcode);
        qr->fields().barcodetype = QStringLiteral("QR");
        qr->fields().textType = 4;
        qr->fields().dbcol = QStringLiteral("B");
        doc.AddObject(qr);
        doc.SaveLabelAs(label);
        LabelDatabase db;
        db.Open(label);
        db.Execute(QStringLiteral("begin"));
        for (int i = 0; i < records; ++i) {
            db.Execute(QStringLiteral("insert into mirovel_data (mirovel_id, mirovel_selected, A, B) values "
                                      "('%1', '1', 'W-%1', 'https://example.com/cable/%1')")
                           .arg(i));
        }
        db.Execute(QStringLiteral("commit"));
    }
};

Fixture& fixture(int records)
{
    static std::map<int, std::unique_ptr<Fixture>> fixtures;
    auto& f = fixtures[records];
    if (!f)
        f = std::make_unique<Fixture>(records);
    return *f;
}

void benchGenerator(benchmark::State& state, int records)
{
    Fixture& f = fixture(records);
    CTessarynDoc doc;
    doc.setDialogsEnabled(false);
    doc.OpenLabel(f.label);
    LabelGroupGenerator generator(doc);
    for (auto _ : state) {
        const std::optional<LabelGroupJob> job = generator.prepare(QString::fromLatin1(kAllRecords));
        if (!job || job->count != records || !generator.generate(*job)) {
            state.SkipWithError("generation failed");
            break;
        }
    }
    const QDir group(LabelGroupNames::folderFor(f.label));
    const QStringList files = group.entryList({QStringLiteral("*.kql")}, QDir::Files, QDir::Name);
    if (!files.isEmpty())
        f.sample = group.filePath(files.front());
    state.SetItemsProcessed(state.iterations() * records);
}

// N copies of one group file, each written whole and synced once.
void benchFloor(benchmark::State& state, int records)
{
    Fixture& f = fixture(records);
    QFile source(f.sample);
    if (f.sample.isEmpty() || !source.open(QIODevice::ReadOnly)) {
        state.SkipWithError("run the generator first");
        return;
    }
    const QByteArray bytes = source.readAll();
    const QString folder = f.dir.path() + QStringLiteral("/floor");
    for (auto _ : state) {
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        for (int i = 0; i < records; ++i) {
            QFile copy(folder + QStringLiteral("/%1.kql").arg(i));
            if (!copy.open(QIODevice::WriteOnly) || copy.write(bytes) != bytes.size() || !copy.flush()
                || ::fdatasync(copy.handle()) != 0) {
                state.SkipWithError("copy failed");
                return;
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * records);
    state.counters["file_kb"] = double(bytes.size()) / 1024.0;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    bench::SilentUiHost host;
    UiHost::install(&host);
    QTemporaryDir root;
    OverrideInstallationRoot(root.path());
    QDir(root.path()).mkpath(QStringLiteral("bin"));

    for (int size : kSizes) {
        const int iterations = size >= 10000 ? 1 : 3;
        const std::string n = std::to_string(size);
        benchmark::RegisterBenchmark(("generator/" + n).c_str(), [size](benchmark::State& s) { benchGenerator(s, size); })
            ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(iterations);
        benchmark::RegisterBenchmark(("floor/" + n).c_str(), [size](benchmark::State& s) { benchFloor(s, size); })
            ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(iterations);
    }
    benchmark::Initialize(&argc, argv);
    bench::TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\n");
    for (int size : kSizes) {
        const std::string n = std::to_string(size);
        const double generator = reporter.realMs("generator/" + n);
        const double floor = reporter.realMs("floor/" + n);
        if (generator <= 0 || floor <= 0)
            continue;
        const double ratio = generator / floor;
        std::printf("%d records: files per second: generator %.0f, floor %.0f; generator/floor %.2f; target <= 2: %s\n",
                    size, size * 1000.0 / generator, size * 1000.0 / floor, ratio, ratio <= 2.0 ? "met" : "NOT met");
    }
    benchmark::Shutdown();
    UiHost::install(nullptr);
    OverrideInstallationRoot(QString());
    return 0;
}
