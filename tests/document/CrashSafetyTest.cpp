// Kills a program with SIGKILL in the middle of saving a label and of
// generating a label group, many times over, and checks that every label
// file present is a whole label holding either what it held before or what
// was being written.
#include "document/CTessarynDoc.h"
#include "document/DataTable.h"
#include "objects/CDrawObj.h"
#include "objects/CDrawRect.h"
#include "objects/KindCode.h"
#include "support/ScriptedUiHost.h"
#include "support/TempRoot.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <gtest/gtest.h>
#include <random>

using namespace tessaryn;

namespace {

constexpr int kRounds = 12;

QString helper()
{
    return QStringLiteral(TESSARYN_CRASH_HELPER);
}

// Starts the helper and kills it after `delayMs`, or lets it end when it
// ends first. Returns how long it ran.
qint64 runAndKill(const QStringList& args, int delayMs)
{
    QProcess process;
    QElapsedTimer clock;
    clock.start();
    process.start(helper(), args);
    EXPECT_TRUE(process.waitForStarted(10000));
    if (delayMs >= 0 && !process.waitForFinished(delayMs)) {
        process.kill(); // SIGKILL: no clean-up of any kind
    }
    process.waitForFinished(60000);
    return clock.elapsed();
}

// The first object's value of a label file, or nullopt when the file is
// not a whole label.
std::optional<QString> firstValue(const QString& file)
{
    CTessarynDoc document;
    if (!document.OpenLabel(file) || document.objectList().empty())
        return std::nullopt;
    return document.objectList().front()->fields().value;
}

} // namespace

TEST(CrashSafety, AKilledSaveLeavesTheOldOrTheNewLabel)
{
    test::TempRoot root;
    test::ScriptedUiHost ui;
    const QString label = root.path(QStringLiteral("saving.kql"));
    {
        CTessarynDoc document;
        auto* text = new CDrawRect({0, 0, 8000, 2000}, kKindText);
        text->fields().value = QStringLiteral("saved-0");
        document.AddObject(text);
        ASSERT_TRUE(document.SaveLabelAs(label));
    }
    // How long a run of saves takes, to spread the kills over it.
    const qint64 whole = std::max<qint64>(runAndKill({QStringLiteral("save"), label, QStringLiteral("20")}, -1), 50);
    std::mt19937 random(20);
    int last = 20;
    for (int round = 0; round < kRounds; ++round) {
        const int delay = int(random() % quint64(whole));
        runAndKill({QStringLiteral("save"), label, QStringLiteral("20")}, delay);
        const std::optional<QString> value = firstValue(label);
        ASSERT_TRUE(value) << "round " << round << ": " << ui.messages().join(QLatin1Char('|')).toStdString();
        const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("^saved-(\\d+)$")).match(*value);
        ASSERT_TRUE(match.hasMatch()) << value->toStdString();
        // Each run counts from 1 again: what is there is the run's last
        // whole save, or the previous content when none completed.
        const int saved = match.captured(1).toInt();
        EXPECT_TRUE((saved >= 1 && saved <= 20) || saved == last) << "round " << round;
        last = saved;
    }
}

// Generates a group of 30 labels over and over, killing most runs, with or
// without replacing the old group's label files. After every kill the
// group folder holds one whole group, all of one run: the last complete
// one, never a mix of runs or a part of one. A file of the user's own in
// the folder stays throughout.
static void killGroupGenerations(bool replace)
{
    test::TempRoot root;
    test::ScriptedUiHost ui;
    constexpr int kLabels = 30;
    const QString label = root.path(QStringLiteral("tube.kql"));
    {
        CTessarynDoc document;
        auto* serial = new CDrawRect({0, 0, 8000, 2000}, kKindText);
        serial->fields().textType = 3;
        serial->fields().value = QStringLiteral("1");
        serial->fields().firstSequence = QStringLiteral("1");
        serial->fields().sequenceCount = kLabels;
        document.AddObject(serial);
        ASSERT_TRUE(document.SaveLabelAs(label));
    }
    const auto run = [&](const QString& prefix, int delayMs) {
        QStringList args{QStringLiteral("group"), label, prefix};
        if (replace)
            args << QStringLiteral("replace");
        return runAndKill(args, delayMs);
    };
    const QString folder = root.path(QStringLiteral("tube"));
    const qint64 whole = std::max<qint64>(run(QStringLiteral("old-"), -1), 50);
    ASSERT_EQ(QDir(folder).entryList({QStringLiteral("*.kql")}, QDir::Files).size(), kLabels);
    QFile notes(folder + QStringLiteral("/notes.txt"));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("cabinet 4");
    notes.close();
    const auto leftovers = [&root] {
        return QDir(root.path(QString())).entryList({QStringLiteral(".tube-*")}, QDir::AllEntries | QDir::Hidden);
    };

    std::mt19937 random(replace ? 25 : 19);
    QString complete = QStringLiteral("old-");
    for (int round = 0; round < kRounds; ++round) {
        const QString prefix = QStringLiteral("new%1-").arg(round);
        run(prefix, int(random() % quint64(whole)));
        const QStringList files = QDir(folder).entryList({QStringLiteral("*.kql")}, QDir::Files, QDir::Name);
        ASSERT_EQ(files.size(), kLabels) << "round " << round;
        QStringList runs;
        for (int i = 0; i < kLabels; ++i) {
            const QString file = folder + QStringLiteral("/tube-%1.kql").arg(i + 1, 2, 10, QLatin1Char('0'));
            const std::optional<QString> value = firstValue(file);
            ASSERT_TRUE(value) << "round " << round << ' ' << file.toStdString();
            // A whole label for its own serial number, and never the source
            // copied whole with all its records.
            const int dash = value->lastIndexOf(QLatin1Char('-'));
            runs << value->left(dash + 1);
            EXPECT_EQ(value->mid(dash + 1), QString::number(i + 1)) << value->toStdString();
            EXPECT_EQ(DataTable::recordCount(file), 0) << file.toStdString();
        }
        runs.removeDuplicates();
        ASSERT_EQ(runs.size(), 1) << "round " << round << ": " << runs.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(runs.first() == complete || runs.first() == prefix) << runs.first().toStdString();
        complete = runs.first();
        EXPECT_LE(leftovers().size(), 1) << leftovers().join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(notes.open(QIODevice::ReadOnly));
        EXPECT_EQ(notes.readAll(), QByteArray("cabinet 4")) << "round " << round;
        notes.close();
    }
    // A generation that runs to its end clears what killed ones left behind.
    run(QStringLiteral("last-"), -1);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), kLabels + 1);
    EXPECT_EQ(leftovers(), QStringList());
    EXPECT_EQ(*firstValue(folder + QStringLiteral("/tube-30.kql")), QStringLiteral("last-30"));
}

TEST(CrashSafety, AKilledGroupGenerationLeavesTheOldOrTheNewGroup)
{
    killGroupGenerations(false);
}

TEST(CrashSafety, AKilledGroupReplacementLeavesTheOldOrTheNewGroup)
{
    killGroupGenerations(true);
}
