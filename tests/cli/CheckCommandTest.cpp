// tessaryn-cli check: exit codes, the readable list and JSON, and the label
// file left as it was.
#include "preflight/PreflightFixture.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <json/reader.h>

using namespace tessaryn;
using namespace tessaryn::test;

namespace {

struct CliRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the built CLI as its own process with "check" before the given words, waiting up to 60
// seconds, and collects the exit status and both streams as UTF-8.
CliRun runCheck(const QStringList& args)
{
    QProcess process;
    process.start(QStringLiteral(TESSARYN_CLI), QStringList{QStringLiteral("check")} + args);
    process.waitForFinished(60000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

TEST(CheckCommand, CleanLabelExitsZeroAndFindingsExitOne)
{
    PreflightLabel label;
    label.text("W-1", 0, 0, 60, 20);
    label.barcode("CODE128", "AB12", 120, 10);
    // Two data rows, so the check covers two labels, which the readable output reports as the
    // count checked.
    const QString file = label.saveWithRows({{"A", "B"}, {"C", "D"}});
    const CliRun clean = runCheck({file, QStringLiteral("--settings"), kDataSettings});
    EXPECT_EQ(clean.exitCode, 0) << clean.err.toStdString() << clean.out.toStdString();
    EXPECT_TRUE(clean.out.contains(QStringLiteral("2"))) << clean.out.toStdString();

    // A box 40 wide, too small for its text, adds a third object, index 2; it is clipped on each
    // record, giving one finding per label and status 1.
    label.text("A much longer wire name", 0, 30, 40, 50);
    ASSERT_TRUE(label.doc.SaveLabelAs(file));
    const CliRun found = runCheck({file, QStringLiteral("--json")});
    ASSERT_EQ(found.exitCode, 1) << found.err.toStdString();
    Json::Value json;
    ASSERT_TRUE(Json::Reader().parse(found.out.toStdString(), json)) << found.out.toStdString();
    EXPECT_EQ(json["labels"].asInt(), 2);
    EXPECT_FALSE(json["clean"].asBool());
    // Findings come label by label: the first is label 0, record 0, the second label 1, record 1.
    ASSERT_EQ(json["findings"].size(), 2u);
    const Json::Value& first = json["findings"][0];
    EXPECT_EQ(first["finding"].asString(), "textClippedByBox");
    // Numbers count from 0 as on the rest of the command line: "record" is
    // what --record takes.
    EXPECT_EQ(first["label"].asInt(), 0);
    EXPECT_EQ(first["record"].asInt(), 0);
    EXPECT_EQ(first["copy"].asInt(), -1); // the same for every copy
    EXPECT_EQ(first["object"].asInt(), 2);
    EXPECT_EQ(first["rect"]["width"].asInt(), 40);
    EXPECT_EQ(json["findings"][1]["label"].asInt(), 1);
    EXPECT_EQ(json["findings"][1]["record"].asInt(), 1);
}

// The first label a new user opens is a model label: nothing to find.
TEST(CheckCommand, TheSampleIsCleanAndCheckedWithoutBeingChanged)
{
    TempRoot root;
    const QString copy = root.path(QStringLiteral("cable.kql"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TESSARYN_SAMPLES "/cable-marking.kql"), copy));
    QFile file(copy);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file's bytes are kept to prove the check writes nothing back to the label.
    const QByteArray before = file.readAll();
    file.close();

    const CliRun run = runCheck({copy});
    EXPECT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("Labels checked: 4; no problems found"))) << run.out.toStdString();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}

TEST(CheckCommand, BadInput)
{
    TempRoot root;
    // A check that could not run has its own status, apart from findings.
    const CliRun missing = runCheck({root.path(QStringLiteral("gone.kql"))});
    EXPECT_EQ(missing.exitCode, 3);
    // The message names the missing file.
    EXPECT_TRUE(missing.err.contains(QStringLiteral("gone.kql"))) << missing.err.toStdString();

    QFile junk(root.path(QStringLiteral("junk.kql")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("this is not a label file at all");
    junk.close();
    const CliRun notLabel = runCheck({junk.fileName()});
    EXPECT_EQ(notLabel.exitCode, 3);
    EXPECT_FALSE(notLabel.err.isEmpty());

    EXPECT_EQ(runCheck({}).exitCode, 2);
    // These give 2 even with the junk file as the label, which alone gives 3, so the words are
    // checked before the file is read.
    EXPECT_EQ(runCheck({junk.fileName(), QStringLiteral("--bogus")}).exitCode, 2);
    EXPECT_EQ(runCheck({junk.fileName(), QStringLiteral("--settings")}).exitCode, 2);
}

} // namespace
