/*
 * Tests that expand a saved label into a group: one file per serial value or per data record,
 * written into a folder named after the label beside it. LabelGroupGenerator::prepare takes
 * settings as JSON text or asks the host, then returns a job or refuses with a message. generate
 * writes the files and reports each one to a LabelGroupProgress. GenerateLabelGroup saves first
 * and runs the work on a worker that wait() joins. LabelGroupFolder opens such folders and
 * switches between their files.
 */
#include "document/DataRecords.h"
#include "document/LabelFile.h"
#include "document/LabelGroupFolder.h"
#include "document/LabelGroupGenerator.h"
#include "document/LabelGroupNames.h"
#include "platform/Folders.h"
#include "support/TempRoot.h"
#include "LabelFixture.h"
#include "FakePanels.h"
#include "support/ScriptedUiHost.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include "platform/Folders.h"

#include <gtest/gtest.h>
#include <json/reader.h>
#include <memory>

using namespace tessaryn;
using namespace tessaryn::test;

namespace {

// The value of the first object stored in a generated file, and its type.
std::pair<QString, int> firstObject(const QString& file)
{
    // A file whose definition cannot be read gives type -1, which no expected pair uses, so the
    // comparison fails and shows the marker.
    const std::optional<QString> text = LabelFile::readDefinition(file);
    if (!text)
        return {QStringLiteral("<unreadable>"), -1};
    Json::Value root;
    Json::Reader().parse(text->toStdString(), root);
    // Only the first entry of the define array is read, so tests add the object to check before
    // any other.
    const Json::Value& object = root["define"][0];
    return {QString::fromStdString(object["value"].asString()), object["textType"].asInt()};
}

QStringList groupFiles(const QString& folder)
{
    // Only .kql files directly in the folder, sorted by name, so notes, subfolders and hidden
    // entries stay out of comparisons.
    return QDir(folder).entryList({QStringLiteral("*.kql")}, QDir::Files, QDir::Name);
}

// Records each progress line and the last finished report; finishedCalls lets a test check that
// completion is reported once.
class RecordingProgress final : public LabelGroupProgress {
public:
    QStringList lines;
    QString folder;
    bool ok = false;
    int finishedCalls = 0;
    void labelWritten(int, int, const QString& text) override { lines << text; }
    void finished(const QString& f, bool success, const QString&) override
    {
        folder = f;
        ok = success;
        ++finishedCalls;
    }
};

class LabelGroupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc.setDialogsEnabled(false);
        // The label is saved as test.kql and its group goes into the folder test beside it.
        path = root.path(QStringLiteral("test.kql"));
        folder = root.path(QStringLiteral("test"));
    }

    TempRoot root;
    ScriptedUiHost host;
    CTessarynDoc doc;
    QString path;
    QString folder;
};

TEST(LabelGroupNamesTest, FolderBesideTheLabelAndPaddedNumbers)
{
    struct Case {
        int line;
        int sequence;
        int count;
        const char* expected;
    };
    // The number is zero-padded to the digits of the count: count 12 turns 1 into 01, count 5
    // leaves 1, count 150 gives 001, and a count of 1000000 still gives five digits, 00007.
    const Case cases[] = {
        {__LINE__, 1, 12, "/a/test/test-01.kql"},  {__LINE__, 12, 12, "/a/test/test-12.kql"},
        {__LINE__, 1, 5, "/a/test/test-1.kql"},    {__LINE__, 1, 150, "/a/test/test-001.kql"},
        {__LINE__, 150, 150, "/a/test/test-150.kql"}, {__LINE__, 7, 1000000, "/a/test/test-00007.kql"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LabelGroupNames::fileName(QStringLiteral("/a/test.kql"), c.sequence, c.count),
                  QString::fromLatin1(c.expected))
            << "line " << c.line;
    }
    // Backslashes become slashes and the folder drops the extension.
    EXPECT_EQ(LabelGroupNames::folderFor(QStringLiteral("c:\\a\\test.kql")), QStringLiteral("c:/a/test"));
    // Everything from the first dot is dropped for folder and base while the extension keeps its
    // case: pipe.v2.KQL, sequence 3 of 9, gives pipe/pipe-3.KQL.
    EXPECT_EQ(LabelGroupNames::fileName(QStringLiteral("/a/pipe.v2.KQL"), 3, 9), QStringLiteral("/a/pipe/pipe-3.KQL"));
}

TEST_F(LabelGroupTest, SerialLabelGivesOneFilePerSerialValue)
{
    addSerial(doc, 12, QStringLiteral("SN"));
    addText(doc, 0, QStringLiteral("fixed"));
    ASSERT_TRUE(doc.SaveLabelAs(path));
    // One record only, yet 12 files follow: the serial count sets the group size here, not the
    // data.
    writeRows(path, {{QStringLiteral("r1"), QStringLiteral("1"), QStringLiteral("a"), QString()}});

    LabelGroupGenerator generator(doc);
    const std::optional<LabelGroupJob> job = generator.prepare();
    ASSERT_TRUE(job);
    EXPECT_EQ(job->count, 12);
    EXPECT_FALSE(job->designMode);
    RecordingProgress progress;
    ASSERT_TRUE(generator.generate(*job, &progress));

    QStringList expected;
    for (int i = 1; i <= 12; ++i)
        expected << QStringLiteral("test-%1.kql").arg(i, 2, 10, QLatin1Char('0'));
    // Count 12 needs two digits, so the names run test-01 to test-12.
    ASSERT_EQ(groupFiles(folder), expected);
    for (int i = 0; i < 12; ++i) {
        const QString file = folder + QLatin1Char('/') + expected[i];
        // Each copy's first object holds its own prefixed number as plain text type 0 rather than
        // a serial.
        EXPECT_EQ(firstObject(file), std::make_pair(QStringLiteral("SN%1").arg(i + 1), 0)) << file.toStdString();
        EXPECT_EQ(column0(file, QStringLiteral("select count(*) from mirovel_data")), QStringList{QStringLiteral("0")});
        // The copy keeps the source's configuration.
        LabelDatabase db;
        ASSERT_TRUE(db.Open(file));
        EXPECT_FALSE(db.GetConfig(QStringLiteral("metadata")).isEmpty());
    }
    EXPECT_EQ(progress.lines.size(), 12);
    // The line is fixed text, then the index, a slash and the total right-aligned to four
    // characters.
    EXPECT_EQ(progress.lines.last(), QStringLiteral("正在生成12/  12"));
    EXPECT_EQ(progress.folder, folder);
    EXPECT_TRUE(progress.ok);
    // The source keeps its definition and its records.
    EXPECT_EQ(firstObject(path), std::make_pair(QStringLiteral("1"), 3));
    EXPECT_EQ(column0(path, QStringLiteral("select count(*) from mirovel_data")), QStringList{QStringLiteral("1")});
}

TEST_F(LabelGroupTest, SelectedRecordsOnly)
{
    // Type 4 bound to column A takes each record's A value as its text.
    addText(doc, 4, QString(), QStringLiteral("A"));
    ASSERT_TRUE(doc.SaveLabelAs(path));
    std::vector<Row> rows;
    for (int i = 0; i < 10; ++i) {
        // Records 2, 5 and 7 are marked 1, the rest 0.
        const bool selected = i == 2 || i == 5 || i == 7;
        rows.push_back({QStringLiteral("r%1").arg(i), QString::fromLatin1(selected ? "1" : "0"),
                        QStringLiteral("value%1").arg(i), QString()});
    }
    writeRows(path, rows);

    LabelGroupGenerator generator(doc);
    // onlySelectedData limits the group to the three marked records, so three one-digit names
    // follow.
    std::optional<LabelGroupJob> job = generator.prepare(
        QStringLiteral("{\"copycount\":1,\"HFlip\":false,\"PrintDesignMode\":false,\"onlySelectedData\":true}"));
    ASSERT_TRUE(job);
    ASSERT_TRUE(generator.generate(*job));
    const QStringList files = groupFiles(folder);
    ASSERT_EQ(files, (QStringList{QStringLiteral("test-1.kql"), QStringLiteral("test-2.kql"),
                                  QStringLiteral("test-3.kql")}));
    QStringList values;
    for (const QString& file : files)
        values << firstObject(folder + QLatin1Char('/') + file).first;
    values.sort();
    EXPECT_EQ(values, (QStringList{QStringLiteral("value2"), QStringLiteral("value5"), QStringLiteral("value7")}));

    // All records without the selection, and the same folder reused: files
    // of the same name are overwritten, not duplicated.
    job = generator.prepare(QStringLiteral("{\"copycount\":1,\"PrintDesignMode\":false,\"onlySelectedData\":false}"));
    ASSERT_TRUE(job);
    ASSERT_TRUE(generator.generate(*job));
    // Ten records need two digits, so test-01 to test-10 sit beside test-1 to test-3 without
    // clashing: 13 files.
    EXPECT_EQ(groupFiles(folder).size(), 10 + 3); // test-01..10 beside the three of the first run
    // One marked record replaces all others, so the next selected run writes only test-1, over the
    // earlier file.
    writeRows(path, {{QStringLiteral("x"), QStringLiteral("1"), QStringLiteral("changed"), QString()}});
    job = generator.prepare(QStringLiteral("{\"PrintDesignMode\":false,\"onlySelectedData\":true}"));
    ASSERT_TRUE(job);
    ASSERT_TRUE(generator.generate(*job));
    EXPECT_EQ(firstObject(folder + QStringLiteral("/test-1.kql")).first, QStringLiteral("changed"));
    EXPECT_EQ(groupFiles(folder).size(), 13);
}

TEST_F(LabelGroupTest, RegenerationOverwritesTheSameFiles)
{
    CDrawRect* serial = addSerial(doc, 3);
    ASSERT_TRUE(doc.SaveLabelAs(path));
    LabelGroupGenerator generator(doc);
    std::optional<LabelGroupJob> job = generator.prepare();
    ASSERT_TRUE(job && generator.generate(*job));
    // The prefix changes on the live object without a save, and the next prepare and generate use
    // it.
    serial->fields().prefix = QStringLiteral("B-");
    job = generator.prepare();
    ASSERT_TRUE(job && generator.generate(*job));
    EXPECT_EQ(groupFiles(folder),
              (QStringList{QStringLiteral("test-1.kql"), QStringLiteral("test-2.kql"), QStringLiteral("test-3.kql")}));
    EXPECT_EQ(firstObject(folder + QStringLiteral("/test-3.kql")).first, QStringLiteral("B-3"));
}

TEST_F(LabelGroupTest, RefusalsWriteNothing)
{
    LabelGroupGenerator generator(doc);

    // Neither serial numbers nor data.
    addText(doc, 0, QStringLiteral("plain"));
    ASSERT_TRUE(doc.SaveLabelAs(path));
    // A label with neither a serial nor a bound column is refused with an explanation.
    EXPECT_FALSE(generator.prepare());
    EXPECT_TRUE(host.messages().last().startsWith(QStringLiteral("本功能的目的是")));

    // An ordering that is not SQL: no files of empty values.
    addText(doc, 4, QString(), QStringLiteral("A"));
    ASSERT_TRUE(doc.SaveLabelAs(path));
    {
        LabelDatabase db;
        ASSERT_TRUE(db.Open(path));
        // A stored ordering that SQL cannot parse makes reading the records fail.
        db.PutConfig(QStringLiteral("dataOrderBy"), QStringLiteral("A desc desc"));
    }
    // prepare refuses with a read error rather than building a group of empty values.
    EXPECT_FALSE(generator.prepare(QStringLiteral("{\"PrintDesignMode\":false}")));
    EXPECT_TRUE(host.messages().last().startsWith(QStringLiteral("读取数据失败")));

    // Settings that are not JSON, or no copies.
    EXPECT_FALSE(generator.prepare(QStringLiteral("{copycount")));
    EXPECT_FALSE(generator.prepare(QStringLiteral("{\"copycount\":0}")));
    // The settings page cancelled.
    EXPECT_FALSE(generator.prepare());
    // Without settings text the host is asked the export question; its answer here ends prepare
    // with no job.
    EXPECT_EQ(host.asked().last(), QString::fromLatin1(LabelGroupExportQuestion::kWhat));
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/test-1.kql")));
}

TEST_F(LabelGroupTest, NoRecordsMakesOneLabel)
{
    addText(doc, 4, QString(), QStringLiteral("A"));
    ASSERT_TRUE(doc.SaveLabelAs(path));
    LabelGroupGenerator generator(doc);
    const std::optional<LabelGroupJob> job = generator.prepare(QStringLiteral("{\"PrintDesignMode\":false}"));
    ASSERT_TRUE(job);
    // With no records the host is told so, and the job still holds one label.
    EXPECT_EQ(host.messages().last(), QStringLiteral("没有数据"));
    EXPECT_EQ(job->count, 1);
}

TEST_F(LabelGroupTest, UnwritableFolderIsReportedBeforeAnythingIsWritten)
{
    addSerial(doc, 4);
    ASSERT_TRUE(doc.SaveLabelAs(path));
    // A plain file where the group folder would go.
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.write("not a folder");
    blocker.close();
    LabelGroupGenerator generator(doc);
    // The plain file at the folder's path stops the folder being made; prepare must report that
    // path and leave the source's serial object as saved.
    EXPECT_FALSE(generator.prepare());
    EXPECT_TRUE(host.messages().last().contains(folder)) << host.messages().last().toStdString();
    EXPECT_EQ(firstObject(path), std::make_pair(QStringLiteral("1"), 3));
}

TEST_F(LabelGroupTest, CommandAsksSavesAndRunsOnAWorker)
{
    LabelGroupGenerator generator(doc);
    addSerial(doc, 2);
    // A new label that was never saved is refused with a request to save first.
    EXPECT_FALSE(generator.GenerateLabelGroup());
    EXPECT_EQ(host.messages().last(), QStringLiteral("请先保存当前新建的标签"));

    ASSERT_TRUE(doc.SaveLabelAs(path));
    addSerial(doc, 3); // unsaved change: the command saves it first
    host.answer = UiHost::Answer::No;
    // Answering No to the one question stops the command before any folder is made.
    EXPECT_FALSE(generator.GenerateLabelGroup());
    EXPECT_EQ(host.questions().size(), 1);
    EXPECT_FALSE(QFileInfo::exists(folder));

    host.answer = UiHost::Answer::Yes;
    RecordingProgress progress;
    // With Yes the command saves, then starts the worker; wait joins it before the files are
    // counted.
    ASSERT_TRUE(generator.GenerateLabelGroup(&progress));
    generator.wait();
    EXPECT_FALSE(generator.isRunning());
    EXPECT_EQ(progress.finishedCalls, 1);
    EXPECT_EQ(progress.folder, folder);
    // Two serials of counts 2 and 3 give three files.
    EXPECT_EQ(groupFiles(folder).size(), 3);
    EXPECT_FALSE(doc.IsModified());
    // The saved definition now holds both serials, so the save came before the generation.
    EXPECT_EQ(LabelFile::readDefinition(path)->count(QStringLiteral("\"textType\" : 3")), 2);

    // Without a progress receiver the lines go to the status text.
    ASSERT_TRUE(generator.GenerateLabelGroup());
    generator.wait();
    // The progress line reaches the status text, and an empty status clears it at the end.
    EXPECT_TRUE(host.statusTexts().contains(QStringLiteral("正在生成3/  3")));
    EXPECT_EQ(host.statusTexts().last(), QString());
}


// The user's own files in a group folder stay when the group is written
// again; replacing the group (the command line's --force) drops the old
// group's label files as well. What stopped generations left beside the
// folder is cleared first, and an old group folder that was swapped out but
// never replaced comes back.
TEST_F(LabelGroupTest, RegeneratingKeepsOtherFilesAndClearsLeftovers)
{
    addSerial(doc, 3);
    ASSERT_TRUE(doc.SaveLabelAs(path));
    LabelGroupGenerator generator(doc);
    std::optional<LabelGroupJob> job = generator.prepare();
    ASSERT_TRUE(job && generator.generate(*job));
    const auto write = [](const QString& file, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    };
    const auto read = [](const QString& file) {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("<missing>");
    };
    write(folder + QStringLiteral("/notes.txt"), "cabinet 4");
    write(folder + QStringLiteral("/photos/front.txt"), "front");
    write(folder + QStringLiteral("/test-9.kql"), "an older label");
    // A leftover of a stopped generation: a dot-named folder beside the group, named after the
    // label.
    write(root.path(QStringLiteral(".test-incomplete-a1b2c3/test-1.kql")), "half written");
    // Lists every root entry whose name starts with .test-, hidden ones included; after each
    // generation none may remain.
    const auto leftovers = [this] {
        return QDir(root.path(QString())).entryList({QStringLiteral(".test-*")}, QDir::AllEntries | QDir::Hidden);
    };
    const QStringList three{QStringLiteral("test-1.kql"), QStringLiteral("test-2.kql"), QStringLiteral("test-3.kql")};

    struct Case {
        int line;
        bool replace;
        bool swappedOut; // the old folder left under its temporary name
        QStringList labels;
    };
    // Keeping the group, also after the old folder was moved away, keeps test-9; replacing drops
    // it while notes and photos stay.
    const Case cases[] = {
        {__LINE__, false, false, three + QStringList{QStringLiteral("test-9.kql")}},
        {__LINE__, false, true, three + QStringList{QStringLiteral("test-9.kql")}},
        {__LINE__, true, false, three},
    };
    for (const Case& c : cases) {
        if (c.swappedOut) {
            // The old folder is left under a temporary name and never replaced; generation must
            // bring it back with its files.
            ASSERT_TRUE(QDir().rename(folder, root.path(QStringLiteral(".test-replaced-x1y2z3"))));
        }
        job = generator.prepare();
        ASSERT_TRUE(job) << "line " << c.line;
        // replaceGroup on the job decides whether old label files outside the new group are
        // dropped.
        job->replaceGroup = c.replace;
        ASSERT_TRUE(generator.generate(*job)) << "line " << c.line;
        EXPECT_EQ(groupFiles(folder), c.labels) << "line " << c.line;
        EXPECT_EQ(read(folder + QStringLiteral("/notes.txt")), QByteArray("cabinet 4")) << "line " << c.line;
        EXPECT_EQ(read(folder + QStringLiteral("/photos/front.txt")), QByteArray("front")) << "line " << c.line;
        EXPECT_EQ(leftovers(), QStringList()) << "line " << c.line;
        // Each run rewrote test-1 from the serial's first value.
        EXPECT_EQ(firstObject(folder + QStringLiteral("/test-1.kql")).first, QStringLiteral("1")) << "line " << c.line;
    }
}

TEST_F(LabelGroupTest, OpeningAGroupFolder)
{
    FakePanels panels;
    LabelGroupFolder group(panels);
    group.OpenGroupFolder(QString());
    EXPECT_TRUE(panels.calls.isEmpty());
    group.OpenGroupFolder(folder);
    EXPECT_EQ(group.LabelGroupDir(), folder);
    EXPECT_EQ(panels.calls, (QStringList{QStringLiteral("room"), QStringLiteral("group")}));

    // A modified label: Cancel stops, a save that leaves it modified stops.
    doc.SetModified(true);
    // The callback returns false, standing for a save that leaves the label modified; the folder
    // to open comes from the scripted file answer.
    host.answer = UiHost::Answer::Cancel;
    const QString other = root.path(QStringLiteral("other"));
    host.answerFiles({other});
    EXPECT_FALSE(group.OpenLabelGroup(doc, [] { return false; }));
    host.answer = UiHost::Answer::Yes;
    // Yes tries the save, which leaves the label modified, so nothing opens.
    EXPECT_FALSE(group.OpenLabelGroup(doc, [] { return false; }));
    host.answer = UiHost::Answer::No;
    // No skips saving, clears the modified mark and opens the chosen folder.
    EXPECT_TRUE(group.OpenLabelGroup(doc, [] { return false; }));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(group.LabelGroupDir(), other);
}

TEST_F(LabelGroupTest, SwitchingLabelsSavesTheModifiedOne)
{
    addSerial(doc, 2);
    ASSERT_TRUE(doc.SaveLabelAs(path));
    LabelGroupGenerator generator(doc);
    std::optional<LabelGroupJob> job = generator.prepare();
    ASSERT_TRUE(job && generator.generate(*job));

    const QString first = folder + QStringLiteral("/test-1.kql");
    const QString second = folder + QStringLiteral("/test-2.kql");
    // The unmodified label gives false although first is opened; after a change the call below
    // gives true and saves it first.
    EXPECT_FALSE(LabelGroupFolder::ForceSaveCurrentAndOpen(doc, first));
    EXPECT_EQ(doc.PathName(), first);
    addText(doc, 0, QStringLiteral("added"));
    bool opened = false;
    // opened reports that second was opened after the save.
    EXPECT_TRUE(LabelGroupFolder::ForceSaveCurrentAndOpen(doc, second, &opened));
    EXPECT_TRUE(opened);
    EXPECT_EQ(doc.PathName(), second);
    EXPECT_TRUE(LabelFile::readDefinition(first)->contains(QStringLiteral("added")));
}

} // namespace

TEST_F(LabelGroupTest, FilesCarryNoDataRowsAndAOneBitPreviewAndReplaceLinks)
{
    addText(doc, 4, QString(), QStringLiteral("A"));
    ASSERT_TRUE(doc.SaveLabelAs(path));
    std::vector<Row> rows;
    // 200 records need three digits, so names run test-001 to test-200.
    for (int i = 0; i < 200; ++i)
        rows.push_back({QStringLiteral("r%1").arg(i), QStringLiteral("1"), QStringLiteral("cable %1").arg(i), QString()});
    writeRows(path, rows);
    // A link where a group file goes: it is replaced, its target untouched.
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString outside = root.path(QStringLiteral("outside.txt"));
    QFile target(outside);
    ASSERT_TRUE(target.open(QIODevice::WriteOnly));
    target.write("keep me");
    target.close();
    // A symbolic link sits at the name the second record's file takes.
    ASSERT_TRUE(QFile::link(outside, folder + QStringLiteral("/test-002.kql")));

    LabelGroupGenerator generator(doc);
    const std::optional<LabelGroupJob> job =
        generator.prepare(QStringLiteral("{\"PrintDesignMode\":false,\"onlySelectedData\":false}"));
    ASSERT_TRUE(job);
    ASSERT_TRUE(generator.generate(*job));
    ASSERT_TRUE(target.open(QIODevice::ReadOnly));
    // Writing test-002 replaced the link itself, and the file it pointed to still reads as before.
    EXPECT_EQ(target.readAll(), QByteArray("keep me"));
    EXPECT_FALSE(QFileInfo(folder + QStringLiteral("/test-002.kql")).isSymLink());

    const QStringList files = groupFiles(folder);
    ASSERT_EQ(files.size(), 200);
    // No file hidden or left half written.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 200);
    for (const QString& name : {files.first(), files.last()}) {
        const QString file = folder + QLatin1Char('/') + name;
        EXPECT_EQ(column0(file, QStringLiteral("select count(*) from mirovel_data")), QStringList{QStringLiteral("0")});
        // The data table keeps its columns for the pages.
        EXPECT_EQ(column0(file, QStringLiteral("select count(*) from pragma_table_info('mirovel_data') where name='A'")),
                  QStringList{QStringLiteral("1")});
        LabelDatabase db;
        ASSERT_TRUE(db.Open(file));
        const QString preview = root.path(QStringLiteral("preview.png"));
        ASSERT_TRUE(db.GetResource(QStringLiteral("label_resource"), QStringLiteral("label_image"), preview));
        QFile png(preview);
        ASSERT_TRUE(png.open(QIODevice::ReadOnly));
        // The signature, then the header chunk: its bit depth is byte 24.
        const QByteArray header = png.read(26);
        // After the 8-byte signature come the chunk length and type, width and height, 4 bytes
        // each: 8+4+4+4+4 gives offset 24.
        ASSERT_EQ(header.left(4), QByteArray("\x89PNG"));
        EXPECT_EQ(int(header.at(24)), 1) << "bits per pixel of " << name.toStdString();
    }
    EXPECT_TRUE(firstObject(folder + QLatin1Char('/') + files.last()).first.startsWith(QStringLiteral("cable ")));
    // Not even the file's free pages hold another record.
    QFile first(folder + QLatin1Char('/') + files.first());
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    // The whole file is read as bytes, so text outside live rows is found too; cable 0 being
    // present shows the search sees stored text.
    const QByteArray bytes = first.readAll();
    EXPECT_TRUE(bytes.contains("cable 0"));
    EXPECT_FALSE(bytes.contains("cable 150"));
    // Previews are made in memory: a group written on its own thread and a
    // save from the window never share a picture file on the way.
    EXPECT_FALSE(QFileInfo::exists(WritableCacheFolder() + QStringLiteral("printCache/output.png")));
}
