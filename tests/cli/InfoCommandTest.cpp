/*
 * Runs the built command-line program's info command as a child process and checks the JSON it
 * prints to stdout. runCli starts the program under a Chinese locale and gathers the exit code,
 * stderr text and parsed stdout into a CliRun, and each test compares fields of that JSON. The
 * labels come from three places: one saved by CTessarynDoc, the bundled sample with data records,
 * and a hand-written raw file whose text bytes are not UTF-8. The last test checks exit code 1 for
 * unreadable files and 2 for usage errors.
 */
#include "document/CTessarynDoc.h"
#include "objects/CDrawRect.h"
#include "objects/KindCode.h"
#include "support/RawLabelFile.h"
#include "support/TempRoot.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>
#include <json/reader.h>
#include <sqlite3.h>

using namespace tessaryn;

namespace {

struct CliRun {
    int exitCode;
    Json::Value json;
    QString stderrText;
};

CliRun runCli(const QStringList& args)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Forces Chinese messages so the stderr text checked in FailuresAndUsage matches, whatever
    // locale the test runner has.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("zh_CN.UTF-8"));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(TESSARYN_CLI), args);
    // Waits at most 30 seconds; the exit code and both outputs are read whether or not the program
    // finished in time.
    process.waitForFinished(30000);
    CliRun run{process.exitCode(), {}, QString::fromUtf8(process.readAllStandardError())};
    // If stdout is not valid JSON, json stays null, every field lookup below reads as missing and
    // the expectations fail.
    Json::Reader().parse(process.readAllStandardOutput().toStdString(), run.json);
    return run;
}

} // namespace

TEST(InfoCommand, LabelWrittenByTheProgram)
{
    test::TempRoot root;
    CTessarynDoc doc;
    auto* text = new CDrawRect({800, 400, 12000, 3200}, kKindText);
    text->fields().value = QStringLiteral("电缆 W-01");
    doc.AddObject(text);
    doc.settings().printerType = QStringLiteral("PL8350");
    const QString file = root.path(QStringLiteral("written.kql"));
    ASSERT_TRUE(doc.SaveLabelAs(file));

    const CliRun run = runCli({QStringLiteral("info"), file});
    ASSERT_EQ(run.exitCode, 0) << run.stderrText.toStdString();
    EXPECT_EQ(run.json["settings"]["printerType"].asString(), "PL8350");
    // The settings section must not echo the object list that a raw label file keeps under define,
    // as GbkLabelFromWindows writes it.
    EXPECT_FALSE(run.json["settings"].isMember("define"));
    EXPECT_EQ(run.json["objects"].size(), 1u);
    EXPECT_EQ(run.json["objects"][0]["value"].asString(), "电缆 W-01");
    // The rect's right edge of 12000 is reported as 120, a factor of 100 between the document's
    // units and the info output.
    EXPECT_EQ(run.json["objects"][0]["position_right"].asInt(), 120);
    EXPECT_EQ(run.json["dataRecords"].asInt(), 0);
}

TEST(InfoCommand, BundledSampleWithData)
{
    const CliRun run = runCli({QStringLiteral("info"), QStringLiteral(TESSARYN_SAMPLES "/cable-marking.kql")});
    ASSERT_EQ(run.exitCode, 0) << run.stderrText.toStdString();
    EXPECT_EQ(run.json["dataRecords"].asInt(), 4);
    EXPECT_EQ(run.json["objects"].size(), 4u);
    EXPECT_EQ(run.json["objects"][3]["barcodetype"].asString(), "QR");
    EXPECT_EQ(run.json["settings"]["colormode"].asString(), "白底黑字");
}

TEST(InfoCommand, GbkLabelFromWindows)
{
    test::TempRoot root;
    const QString file = root.path(QStringLiteral("gbk.kql"));
    const QByteArray gbk = QByteArray(R"({"printerType":"RM6420","dpi":8,"direction":0,"autoWidth":-1,)")
                           + R"("define":[{"shape":2,"value":")" + QByteArray("\xB5\xE7\xC0\xC2") + R"("}]})";
    // Written raw so the four value bytes stay exactly as given rather than UTF-8; info must still
    // print the UTF-8 text expected below.
    test::writeRawDefinition(file, gbk);

    const CliRun run = runCli({QStringLiteral("info"), file});
    ASSERT_EQ(run.exitCode, 0) << run.stderrText.toStdString();
    EXPECT_EQ(run.json["objects"][0]["value"].asString(), "电缆");
}

TEST(InfoCommand, FailuresAndUsage)
{
    test::TempRoot root;
    const QString notes = root.path(QStringLiteral("notes.kql"));
    QFile f(notes);
    f.open(QIODevice::WriteOnly);
    f.write("hello");
    f.close();
    // A file with the label extension but no label content is refused with exit code 1 and a
    // Chinese reason on stderr.
    CliRun run = runCli({QStringLiteral("info"), notes});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.stderrText.contains(QStringLiteral("不是标签文件")));
    run = runCli({QStringLiteral("info"), root.path(QStringLiteral("missing.kql"))});
    EXPECT_EQ(run.exitCode, 1);
    // Asking about a missing file fails and must not create it.
    EXPECT_FALSE(QFile::exists(root.path(QStringLiteral("missing.kql"))));
    // Exit code 2 marks usage errors: info without a file, an unknown command, or no command at
    // all.
    EXPECT_EQ(runCli({QStringLiteral("info")}).exitCode, 2);
    EXPECT_EQ(runCli({QStringLiteral("frobnicate")}).exitCode, 2);
    EXPECT_EQ(runCli({}).exitCode, 2);
}
