// Generating a label group (a data-bound text and a data-bound QR Code, one
// file per record) at 1,000 and 10,000 records, against the floor: one file
// of that group written N times, each whole and synced, through the same
// writer and as many writer threads as the generator uses, which is what
// any writer of N such files this way must at least do. Generator and floor
// rounds alternate; the ratio is the median of the rounds' ratios. Target:
// generator/floor at most 2 at both sizes. Not a test: nothing here passes
// or fails.
//
//   tessaryn_groups_bench [--rounds N]   (default 5)
#include "document/CTessarynDoc.h"
#include "document/LabelDatabase.h"
#include "document/LabelGroupGenerator.h"
#include "document/LabelGroupNames.h"
#include "objects/CDrawRect.h"
#include "objects/KindCode.h"
#include "platform/Folders.h"
#include "platform/SyncedFileWriter.h"
#include "platform/UiHost.h"
#include "support/SilentUiHost.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <map>
#include <string>
#include <vector>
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

// One generation of the whole group into a place where no group is yet
// (the last one is cleared first, outside the time); seconds, or -1.
double timeGenerator(LabelGroupGenerator& generator, Fixture& f, int records)
{
    const QDir group(LabelGroupNames::folderFor(f.label));
    QDir(group).removeRecursively();
    QElapsedTimer clock;
    clock.start();
    const std::optional<LabelGroupJob> job = generator.prepare(QString::fromLatin1(kAllRecords));
    if (!job || job->count != records || !generator.generate(*job))
        return -1;
    const double seconds = clock.nsecsElapsed() / 1e9;
    const QStringList files = group.entryList({QStringLiteral("*.kql")}, QDir::Files, QDir::Name);
    if (files.size() != records)
        return -1;
    f.sample = group.filePath(files.front());
    return seconds;
}

// The floor: one file of the group written N times into a new folder, as
// the generator writes its files (whole, each synced, on as many writer
// threads), with nothing to make. Seconds, or -1.
double timeFloor(Fixture& f, int records, qint64* fileBytes)
{
    QFile source(f.sample);
    if (f.sample.isEmpty() || !source.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = source.readAll();
    *fileBytes = bytes.size();
    const QString folder = f.dir.path() + QStringLiteral("/floor");
    QDir(folder).removeRecursively();
    QElapsedTimer clock;
    clock.start();
    if (!QDir().mkpath(folder))
        return -1;
    SyncedFileWriter writer;
    for (int i = 0; i < records; ++i) {
        if (!writer.add(folder + QStringLiteral("/%1.kql").arg(i), bytes))
            return -1;
    }
    if (!writer.finish())
        return -1;
    return clock.nsecsElapsed() / 1e9;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    int rounds = 5;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--rounds") && i + 1 < args.size() && args[i + 1].toInt() > 0) {
            rounds = args[++i].toInt();
        } else {
            std::fprintf(stderr, "usage: tessaryn_groups_bench [--rounds N]\n");
            return 2;
        }
    }
    bench::SilentUiHost host;
    UiHost::install(&host);
    QTemporaryDir root;
    OverrideInstallationRoot(root.path());
    QDir(root.path()).mkpath(QStringLiteral("bin"));

    // The generator draws every label (CPU), the floor mostly waits for
    // the disk: on a machine busy with other work the ratio grows, so the
    // load it ran under is printed with it.
    double load[3] = {0, 0, 0};
    if (getloadavg(load, 3) > 0)
        std::printf("load average %.2f on %ld cores at the start\n", load[0], sysconf(_SC_NPROCESSORS_ONLN));
    for (int size : kSizes) {
        Fixture& f = fixture(size);
        CTessarynDoc doc;
        doc.setDialogsEnabled(false);
        doc.OpenLabel(f.label);
        LabelGroupGenerator generator(doc);
        // Generator and floor take turns, so whatever else the machine and
        // its disk do meanwhile falls on both alike.
        std::vector<double> generated, floors, ratios;
        qint64 fileBytes = 0;
        for (int round = 0; round < rounds; ++round) {
            const double g = timeGenerator(generator, f, size);
            const double fl = g > 0 ? timeFloor(f, size, &fileBytes) : -1;
            if (g <= 0 || fl <= 0) {
                std::fprintf(stderr, "%d records: %s failed\n", size, g <= 0 ? "generation" : "the floor");
                return 1;
            }
            generated.push_back(g);
            floors.push_back(fl);
            ratios.push_back(g / fl);
            std::printf("%d records, round %d: generator %.2f s, floor %.2f s, generator/floor %.2f\n", size, round + 1,
                        g, fl, g / fl);
            std::fflush(stdout);
        }
        const double ratio = median(ratios);
        std::printf("%d records (%.1f KiB a file, %d alternating rounds): files per second: generator %.0f, floor %.0f; "
                    "generator/floor median %.2f (rounds %.2f-%.2f); target <= 2: %s\n\n",
                    size, fileBytes / 1024.0, rounds, size / median(generated), size / median(floors), ratio,
                    *std::min_element(ratios.begin(), ratios.end()), *std::max_element(ratios.begin(), ratios.end()),
                    ratio <= 2.0 ? "met" : "NOT met");
        std::fflush(stdout);
    }
    UiHost::install(nullptr);
    OverrideInstallationRoot(QString());
    return 0;
}
