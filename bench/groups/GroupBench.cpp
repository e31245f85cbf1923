// Generating a label group of 1000 labels (a data-bound text and a
// data-bound QR Code) against the floor: copying the same label file 1000
// times and rewriting each copy's definition and data table with SQLite
// alone. Target: generator/floor at most 3. Not a test: nothing here passes
// or fails.
#include "document/CTessarynDoc.h"
#include "document/LabelDatabase.h"
#include "document/LabelFile.h"
#include "document/LabelGroupGenerator.h"
#include "document/LabelGroupNames.h"
#include "objects/CDrawRect.h"
#include "objects/KindCode.h"
#include "platform/FileHelpers.h"
#include "platform/Folders.h"
#include "platform/SqliteStatement.h"
#include "platform/UiHost.h"
#include "support/SilentUiHost.h"
#include "support/TimeReporter.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <algorithm>
#include <map>
#include <sqlite3.h>

using namespace tessaryn;

namespace {

constexpr int kLabels = 1000;
const char* const kAllRecords = "{\"copycount\":1,\"PrintDesignMode\":false,\"onlySelectedData\":false}";

struct Fixture {
    QTemporaryDir dir;
    QString label;

    Fixture()
    {
        OverrideInstallationRoot(dir.path());
        QDir(dir.path()).mkpath(QStringLiteral("bin"));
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
        for (int i = 0; i < kLabels; ++i) {
            db.Execute(QStringLiteral("insert into mirovel_data (mirovel_id, mirovel_selected, A, B) values "
                                      "('%1', '1', 'W-%1', 'https://example.com/cable/%1')")
                           .arg(i));
        }
        db.Execute(QStringLiteral("commit"));
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void benchGenerator(benchmark::State& state)
{
    Fixture& f = fixture();
    CTessarynDoc doc;
    doc.setDialogsEnabled(false);
    doc.OpenLabel(f.label);
    LabelGroupGenerator generator(doc);
    for (auto _ : state) {
        const std::optional<LabelGroupJob> job = generator.prepare(QString::fromLatin1(kAllRecords));
        if (!job || job->count != kLabels || !generator.generate(*job)) {
            state.SkipWithError("generation failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kLabels);
}

void benchFloor(benchmark::State& state)
{
    Fixture& f = fixture();
    const QString definition = LabelFile::readDefinition(f.label).value_or(QString());
    const QByteArray text = definition.toUtf8();
    const QString folder = LabelGroupNames::folderFor(f.label) + QStringLiteral("-floor");
    MakeFolders(folder);
    for (auto _ : state) {
        for (int i = 0; i < kLabels; ++i) {
            const QString file = folder + QStringLiteral("/%1.kql").arg(i);
            CopyFileBytes(f.label, file);
            sqlite3* db = nullptr;
            sqlite3_open(file.toUtf8().constData(), &db);
            sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
            sqlite3_exec(db, "delete from label_define", nullptr, nullptr, nullptr);
            {
                SqliteStatement insert(db, "insert into label_define (define) values (?)");
                insert.bind(1, QString::fromUtf8(text));
                insert.step();
            }
            sqlite3_exec(db, "delete from mirovel_data", nullptr, nullptr, nullptr);
            sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
            sqlite3_close(db);
        }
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

    benchmark::RegisterBenchmark("generator", benchGenerator)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
    benchmark::RegisterBenchmark("floor", benchFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
    benchmark::Initialize(&argc, argv);
    bench::TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const double generator = reporter.realMs("generator");
    const double floor = reporter.realMs("floor");
    if (generator > 0 && floor > 0) {
        const double ratio = generator / floor;
        std::printf("\nfiles per second: generator %.0f, floor %.0f\n", kLabels * 1000.0 / generator,
                    kLabels * 1000.0 / floor);
        std::printf("generator/floor %.2f; target <= 3: %s\n", ratio, ratio <= 3.0 ? "met" : "NOT met");
        // Real time is mostly the disk's syncs; the CPU ratio shows the
        // drawing and encoding the generator adds on top.
        std::printf("generator/floor in CPU time %.2f\n",
                    reporter.cpuMs("generator") / std::max(reporter.cpuMs("floor"), 1e-9));
    }
    benchmark::Shutdown();
    UiHost::install(nullptr);
    OverrideInstallationRoot(QString());
    return 0;
}
