#include "document/DataRecords.h"
#include "document/LabelFile.h"
#include "document/LabelFileCommands.h"
#include "support/HangGuard.h"
#include "support/ScriptedUiHost.h"
#include "support/TempRoot.h"
#include "LabelFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <vector>

#include <sys/stat.h>

using namespace tessaryn;
using test::Row;

namespace {

std::vector<Row> rows(int count, const QString& prefix)
{
    std::vector<Row> result;
    for (int i = 1; i <= count; ++i)
        result.push_back({QString::number(i), std::nullopt, prefix + QString::number(i), QStringLiteral("b")});
    return result;
}

QStringList dataColumnA(const QString& file)
{
    return test::column0(file, QStringLiteral("select A from mirovel_data order by mirovel_id + 0"));
}

QString gridDescription(const QString& file)
{
    LabelDatabase db;
    return db.Open(file) ? db.GetConfig(QStringLiteral("metadata")) : QString();
}

// A named label with 20 records in its file.
void makeLabelWithRecords(CTessarynDoc& doc, const QString& path)
{
    test::addText(doc, 4, QString(), QStringLiteral("A"));
    ASSERT_TRUE(doc.SaveLabelAs(path));
    test::writeRows(path, rows(20, QStringLiteral("W-")));
}

} // namespace

// Every way of saving under a new name writes the label whole: the data
// records and the grid's description travel with it.
TEST(LabelFileCommands, SaveAsKeepsTheRecords)
{
    struct Case {
        int line;
        bool asked; // the name comes from the save dialog, not the caller
    };
    for (const Case& c : {Case{__LINE__, false}, Case{__LINE__, true}}) {
        SCOPED_TRACE(c.line);
        test::TempRoot root;
        test::ScriptedUiHost ui;
        CTessarynDoc doc;
        const QString first = root.path(QStringLiteral("first.kql"));
        makeLabelWithRecords(doc, first);
        const QString grid = gridDescription(first);
        ASSERT_FALSE(grid.isEmpty());

        const QString second = root.path(QStringLiteral("second.kql"));
        LabelFileCommands commands(doc);
        if (c.asked) {
            ui.answerFiles({root.path(QStringLiteral("second"))});
            ASSERT_TRUE(commands.saveAs());
        } else {
            ASSERT_TRUE(commands.saveAs(second));
        }
        EXPECT_EQ(doc.PathName(), second);
        EXPECT_EQ(dataColumnA(second).size(), 20);
        EXPECT_EQ(dataColumnA(second).value(19), QStringLiteral("W-20"));
        EXPECT_EQ(gridDescription(second), grid);
        EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join(QLatin1Char('|')).toStdString();
        // Nothing is left beside the file while it is written.
        EXPECT_EQ(QDir(root.path(QString())).entryList(QDir::Files | QDir::Hidden).size(), 2);

        // The label reopened shows its records.
        CTessarynDoc reopened;
        ASSERT_TRUE(reopened.OpenLabel(second));
        LoadDataRecords(reopened, false);
        EXPECT_EQ(DataCount(reopened), 20);
        EXPECT_EQ(RecordValue(reopened, 0, QStringLiteral("A")), QStringLiteral("W-1"));
    }
}

TEST(LabelFileCommands, SaveAsOverAnotherLabelLeavesNoneOfItsRecords)
{
    test::TempRoot root;
    test::ScriptedUiHost ui;
    const QString other = root.path(QStringLiteral("other.kql"));
    {
        CTessarynDoc doc;
        test::addText(doc, 0, QStringLiteral("old"));
        ASSERT_TRUE(doc.SaveLabelAs(other));
        test::writeRows(other, rows(5, QStringLiteral("X-")));
    }
    CTessarynDoc doc;
    test::addText(doc, 0, QStringLiteral("new"));
    ASSERT_TRUE(LabelFileCommands(doc).saveAs(other));
    EXPECT_TRUE(dataColumnA(other).isEmpty());
    CTessarynDoc reopened;
    ASSERT_TRUE(reopened.OpenLabel(other));
    ASSERT_EQ(reopened.objectList().size(), 1u);
    EXPECT_EQ(reopened.objectList()[0]->fields().value, QStringLiteral("new"));
}

// Data imported into a new label live in a working copy: the user never
// sees its name, and saving asks for a real one, which gets the records.
TEST(LabelFileCommands, AWorkingCopyIsNeverTheLabelsName)
{
    test::TempRoot root;
    test::ScriptedUiHost ui;
    CTessarynDoc doc;
    test::addText(doc, 4, QString(), QStringLiteral("A"));
    const QString working = LabelFileCommands::saveWorkingCopy(doc);
    ASSERT_FALSE(working.isEmpty());
    test::writeRows(working, rows(3, QStringLiteral("C-")));
    EXPECT_EQ(doc.PathName(), working);
    EXPECT_TRUE(LabelFileCommands::isWorkingCopy(working));
    EXPECT_TRUE(LabelFileCommands::userPath(doc.PathName()).isEmpty());
    EXPECT_FALSE(doc.titleText().contains(QFileInfo(working).fileName()));
    EXPECT_TRUE(doc.titleText().endsWith(QStringLiteral("新建标签")));

    const QString chosen = root.path(QStringLiteral("cables.kql"));
    ui.answerFiles({chosen});
    ASSERT_TRUE(LabelFileCommands(doc).save());
    EXPECT_EQ(ui.choosers().size(), 1);
    EXPECT_EQ(doc.PathName(), chosen);
    EXPECT_TRUE(doc.titleText().endsWith(QStringLiteral("-cables.kql")));
    EXPECT_EQ(dataColumnA(chosen), (QStringList{"C-1", "C-2", "C-3"}));

    // Saved again: into the user's file, without asking.
    ASSERT_TRUE(LabelFileCommands(doc).save());
    EXPECT_EQ(ui.choosers().size(), 1);
}

TEST(LabelFileCommands, ANewOrOpenedLabelStartsWithoutTheRecordsBefore)
{
    test::TempRoot root;
    test::ScriptedUiHost ui;
    CTessarynDoc doc;
    const QString first = root.path(QStringLiteral("first.kql"));
    makeLabelWithRecords(doc, first);
    ASSERT_TRUE(LoadDataRecords(doc, false));
    ASSERT_EQ(DataCount(doc), 20);

    doc.NewLabel();
    EXPECT_EQ(DataCount(doc), 0);
    LoadDataRecords(doc, false); // preview or print of the new label
    EXPECT_EQ(DataCount(doc), 0);

    CTessarynDoc plain;
    const QString second = root.path(QStringLiteral("plain.kql"));
    test::addText(plain, 0, QStringLiteral("x"));
    ASSERT_TRUE(plain.SaveLabelAs(second));
    ASSERT_TRUE(doc.OpenLabel(first));
    LoadDataRecords(doc, false);
    ASSERT_EQ(DataCount(doc), 20);
    ASSERT_TRUE(doc.OpenLabel(second));
    EXPECT_EQ(DataCount(doc), 0);
}

TEST(LabelFileCommands, AFailedSaveIsAWarningAndKeepsTheLabelsFile)
{
    test::TempRoot root;
    test::ScriptedUiHost ui;
    CTessarynDoc doc;
    const QString first = root.path(QStringLiteral("first.kql"));
    makeLabelWithRecords(doc, first);
    doc.SetModified(true);

    EXPECT_FALSE(LabelFileCommands(doc).saveAs(root.path(QStringLiteral("missing-folder/x.kql"))));
    ASSERT_EQ(ui.messageKinds().size(), 1);
    EXPECT_EQ(ui.messageKinds()[0], QStringLiteral("提示|warning"));
    EXPECT_TRUE(ui.messages()[0].startsWith(QStringLiteral("保存失败：")));
    EXPECT_EQ(doc.PathName(), first);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(dataColumnA(first).size(), 20);
}

// Only a regular file is opened as a label, checked before anything opens
// it: a pipe would block the window until some process writes to it. A
// missing file is said to be missing, and a file without a label in it is
// refused before the label in hand is let go.
TEST(LabelFileCommands, OnlyARegularFileOpensAndTheOpenLabelStays)
{
    test::TempRoot root;
    test::ScriptedUiHost ui;
    CTessarynDoc doc;
    const QString label = root.path(QStringLiteral("label.kql"));
    test::addText(doc, 0, QStringLiteral("kept"));
    ASSERT_TRUE(doc.SaveLabelAs(label));
    const QString fifo = root.path(QStringLiteral("pipe.kql"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString pipeLink = root.path(QStringLiteral("link-to-pipe.kql"));
    ASSERT_TRUE(QFile::link(fifo, pipeLink));
    const QString notes = root.path(QStringLiteral("notes.kql"));
    {
        QFile file(notes);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a label");
    }
    struct Case {
        int line;
        QString path;
        const char* message;
    };
    const Case cases[] = {
        {__LINE__, fifo, "不是标签文件"},
        {__LINE__, pipeLink, "不是标签文件"},
        {__LINE__, root.path(QString()), "不是标签文件"}, // a folder
        {__LINE__, QStringLiteral("/dev/null"), "不是标签文件"},
        {__LINE__, notes, "不是标签文件"},
        {__LINE__, root.path(QStringLiteral("missing.kql")), "指定的文件不存在"},
    };
    const test::HangGuard guard("opening a pipe as a label", 30);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ui.clear();
        EXPECT_FALSE(LabelFileCommands(doc).open(c.path));
        EXPECT_EQ(ui.messages(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(doc.PathName(), label);
        ASSERT_EQ(doc.objectList().size(), 1u);
        EXPECT_EQ(doc.objectList().front()->fields().value, QStringLiteral("kept"));
        // Every reader of label files refuses it too, without blocking.
        QString error;
        EXPECT_FALSE(LabelFile::readDefinition(c.path, &error));
    }
}

// Save As to a folder or a device is refused with a message: nothing is
// written beside it as "<folder>.kql", and the label keeps its file.
TEST(LabelFileCommands, SaveAsToAFolderOrADeviceIsRefused)
{
    test::TempRoot root;
    test::ScriptedUiHost ui;
    CTessarynDoc doc;
    const QString label = root.path(QStringLiteral("label.kql"));
    test::addText(doc, 0, QStringLiteral("x"));
    ASSERT_TRUE(doc.SaveLabelAs(label));
    ASSERT_TRUE(QDir(root.path(QString())).mkdir(QStringLiteral("folder")));
    ASSERT_TRUE(QDir(root.path(QString())).mkdir(QStringLiteral("folder2.kql")));
    const QString fifo = root.path(QStringLiteral("pipe.kql"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QStringList targets = {
        root.path(QStringLiteral("folder")), root.path(QStringLiteral("folder/")), root.path(QStringLiteral("folder2")),
        QStringLiteral("/dev/null"), fifo, QStringLiteral("/"),
    };
    for (const QString& target : targets) {
        SCOPED_TRACE(target.toStdString());
        ui.clear();
        doc.SetModified(true);
        EXPECT_FALSE(LabelFileCommands(doc).saveAs(target));
        ASSERT_EQ(ui.messages().size(), 1);
        EXPECT_TRUE(ui.messages()[0].contains(QStringLiteral("是文件夹或设备"))) << ui.messages()[0].toStdString();
        EXPECT_EQ(doc.PathName(), label);
        EXPECT_TRUE(doc.IsModified());
    }
    EXPECT_FALSE(QFileInfo::exists(root.path(QStringLiteral("folder.kql"))));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/dev/null.kql")));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/.kql")));
}
