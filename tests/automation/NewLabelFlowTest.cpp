/*
 * Tests NewLabelFlow, which shows the new-label page through a scripted UI host, reads its JSON
 * answer and resets the CTessarynDoc's label from it. The fixture builds the flow on the document
 * with a callback that records the folder of a new group in groupShown. Each test queues answers
 * in the order run() asks for them: the page's answer first, then a file chooser's. The cases
 * cover sizes in dots and in millimetres, a turned label, cancel, answers that fall back to the
 * defaults, opening a chosen file, groups of numbered files, and a document with dialogs turned
 * off.
 */
#include "automation/NewLabelFlow.h"
#include "document/CTessarynDoc.h"
#include "objects/CDrawRect.h"
#include "objects/KindCode.h"
#include "support/ScriptedUiHost.h"
#include "support/TempRoot.h"

#include <QDir>
#include <array>
#include <gtest/gtest.h>

using namespace tessaryn;

namespace {

// As the new-label page sends it for a 40 × 12 mm label at 8 dots/mm.
const char* const kPageAnswer = R"({"printerType":"PL8350","dpi":8,"direction":0,"width":320,"height":96,
    "autoWidth":-1,"hotThrink":1,"autoMirror":0,"printCutLine":1,"dither":-1,"bkcolor":"#ffffff",
    "color":"#000000","colormode":"","background":"","copycount":1,"newpath":""})";

class NewLabelFlowTest : public ::testing::Test {
protected:
    test::TempRoot root;
    test::ScriptedUiHost ui;
    CTessarynDoc doc;
    QString groupShown;
    // Members are built in declaration order, so doc and groupShown exist before the flow takes
    // them.
    NewLabelFlow flow{doc, [this](const QString& folder) { groupShown = folder; }};
};

} // namespace

TEST_F(NewLabelFlowTest, ThePageAnswerMakesTheLabel)
{
    // An object placed before run must be gone afterwards: the new label clears the objects and
    // leaves the document unmodified.
    doc.AddObject(new CDrawRect({0, 0, 100, 100}, kKindRectangle));
    ui.answerDialogs({QString::fromLatin1(kPageAnswer)});
    ASSERT_TRUE(flow.run());
    const LabelSettings& l = doc.labelSettings();
    // Width 320 dots at 8 dots/mm is 40 mm, stored as 32000; height 96 dots is 12 mm, stored as
    // 9600. autoWidth -1 reads as true.
    EXPECT_EQ(l.width, 32000);
    EXPECT_EQ(l.height, 9600);
    EXPECT_EQ(l.printerType, QStringLiteral("PL8350"));
    EXPECT_TRUE(l.autoWidth);
    EXPECT_TRUE(l.hotThrink);
    EXPECT_FALSE(l.autoMirror);
    EXPECT_TRUE(l.printCutLine);
    EXPECT_TRUE(doc.objectList().empty());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(ui.messages().isEmpty());
    EXPECT_TRUE(groupShown.isEmpty());
}

TEST_F(NewLabelFlowTest, MillimetresAndTurnedLabels)
{
    ui.answerDialogs({QStringLiteral(R"({"direction":1,"width":40,"height":12,"width_unit":"mm",
        "height_unit":"mm","dpi":8,"autoWidth":1,"hotThrink":1,"printerType":"PL8350"})")});
    ASSERT_TRUE(flow.run());
    const LabelSettings& l = doc.labelSettings();
    // Direction 1 turns the label: the 40 mm width becomes the height, 32000, and the 12 mm height
    // becomes the width, 9600.
    EXPECT_EQ(l.width, 9600);
    EXPECT_EQ(l.height, 32000);
    EXPECT_EQ((std::array{l.leftMargin, l.rightMargin, l.topMargin, l.bottomMargin}),
              (std::array{800, 800, 1600, 1600}));
    EXPECT_TRUE(l.hotThrink);
}

TEST_F(NewLabelFlowTest, CancelKeepsTheLabelAndAnUnusableAnswerStartsTheDefaults)
{
    ui.answerDialogs({QString::fromLatin1(kPageAnswer)});
    ASSERT_TRUE(flow.run());
    // No answer is queued for the second run, which counts as cancel: run returns false and the
    // first label's width of 32000 stays.
    EXPECT_FALSE(flow.run()); // cancelled
    EXPECT_EQ(doc.labelSettings().width, 32000);

    // Not JSON, a value of the wrong type, no resolution, sizes that would
    // wrap round or that no label can have.
    const char* const unusable[] = {
        "{not json",
        R"({"dpi":8,"width":[1],"height":96})",
        R"({"width":320,"height":96})",
        R"({"dpi":64,"width":2000000,"height":96,"width_unit":"mm"})",
        R"({"dpi":8,"width":32001,"height":96})",
    };
    // Every unusable answer still lets run return true, shows the configuration error and starts
    // the defaults, width 24000 at 8 dots/mm, replacing the 1234 set before.
    for (const char* answer : unusable) {
        ui.clear();
        doc.settings().width = 1234;
        ui.answerDialogs({QString::fromLatin1(answer)});
        ASSERT_TRUE(flow.run()) << answer;
        EXPECT_EQ(ui.messages().value(0), QStringLiteral("新建标签文件配置异常")) << answer;
        EXPECT_EQ(doc.labelSettings().width, 24000) << answer;
        EXPECT_EQ(doc.labelSettings().dpi, 8) << answer;
    }
}

TEST_F(NewLabelFlowTest, OpenFromThePageOpensTheChosenFile)
{
    // The page's "open" button, then the file picker.
    const QString path = root.path(QStringLiteral("chosen.kql"));
    // The saved file is 4000 wide and NewLabel then resets the document, so a width of 4000
    // afterwards proves the file was opened.
    doc.settings().width = 4000;
    ASSERT_TRUE(doc.SaveLabelAs(path));
    doc.NewLabel();

    // Nothing chosen: the label stays.
    ui.answerDialogs({QStringLiteral("open")});
    EXPECT_TRUE(flow.run());
    EXPECT_TRUE(doc.PathName().isEmpty());
    EXPECT_EQ(ui.choosers().size(), 1);
    ui.answerDialogs({QStringLiteral("open")});
    ui.answerFiles({path});
    EXPECT_TRUE(flow.run());
    EXPECT_EQ(doc.PathName(), path);
    EXPECT_EQ(doc.labelSettings().width, 4000);
}

TEST_F(NewLabelFlowTest, AGroupWritesNumberedFilesAndShowsTheFolder)
{
    const QString folder = root.path(QStringLiteral("group"));
    QDir().mkpath(folder);
    // copycount 12 with a newpath writes 001.kql to 012.kql into that folder and hands the folder
    // to the callback.
    ui.answerDialogs({QStringLiteral(R"({"copycount":12,"newpath":"%1","width":240,"height":112,"dpi":8})")
                            .arg(folder)});
    ASSERT_TRUE(flow.run());
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.kql")}, QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 12);
    EXPECT_EQ(files.first(), QStringLiteral("001.kql"));
    EXPECT_EQ(files.last(), QStringLiteral("012.kql"));
    EXPECT_EQ(groupShown, folder);

    // Past 999 copies the numbers take four digits: every copy gets a file.
    const QString large = root.path(QStringLiteral("large"));
    QDir().mkpath(large);
    // The digit count follows the copy count: 1001 copies give 0001.kql to 1001.kql, so names
    // still sort by number.
    ui.answerDialogs({QStringLiteral(R"({"copycount":1001,"newpath":"%1","width":240,"height":112,"dpi":8})")
                            .arg(large)});
    ASSERT_TRUE(flow.run());
    const QStringList many = QDir(large).entryList({QStringLiteral("*.kql")}, QDir::Files, QDir::Name);
    ASSERT_EQ(many.size(), 1001) << many.first().toStdString() << " " << many.last().toStdString();
    EXPECT_EQ(many.first(), QStringLiteral("0001.kql"));
    EXPECT_EQ(many.last(), QStringLiteral("1001.kql"));

    groupShown.clear();
    // A group with no newpath writes nothing, shows its message and does not call the callback,
    // yet run returns true.
    ui.answerDialogs({QStringLiteral(R"({"copycount":3,"width":240,"height":112,"dpi":8})")});
    ASSERT_TRUE(flow.run());
    EXPECT_EQ(ui.messages().last(), QStringLiteral("新建一组标签时，需要指定保存目录。"));
    EXPECT_TRUE(groupShown.isEmpty());
}

TEST_F(NewLabelFlowTest, ADocumentWithoutDialogsStartsTheDefaultsWithoutAsking)
{
    // With dialogs off the page is never asked, its queued answer is left unused, and the defaults
    // replace the width of 4000.
    doc.setDialogsEnabled(false);
    doc.settings().width = 4000;
    ui.answerDialogs({QString::fromLatin1(kPageAnswer)});
    ASSERT_TRUE(flow.run());
    EXPECT_EQ(doc.labelSettings().width, 24000);
    EXPECT_EQ(ui.answersLeft(), 1); // the page was never shown
}
