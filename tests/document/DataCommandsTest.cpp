#include "document/DataCommands.h"
#include "document/LabelFileCommands.h"
#include "platform/Folders.h"
#include "support/TempRoot.h"
#include "FakePanels.h"
#include "LabelFixture.h"
#include "support/ScriptedUiHost.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using namespace tessaryn;
using namespace tessaryn::test;

namespace {

class DataCommandsTest : public ::testing::Test {
protected:
    void SetUp() override { doc.setDialogsEnabled(false); }

    TempRoot root;
    ScriptedUiHost host;
    CTessarynDoc doc;
    FakePanels panels;
};

TEST_F(DataCommandsTest, ImportIntoAnUnsavedLabelUsesATemporaryFile)
{
    host.answerQuestions<DataSourceQuestion>(
        {DataSourceAnswer{true, QStringLiteral("{\"type\":\"excel\",\"file\":\"/data/cables.xls\"}")}});
    ASSERT_TRUE(DataCommands::ImportData(doc, panels));
    const QString path = doc.PathName();
    EXPECT_TRUE(path.startsWith(WritableDataFolder() + QStringLiteral("cache/tempsave/"))) << path.toStdString();
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(host.asked(), QStringList{QString::fromLatin1(DataSourceQuestion::kWhat)});
    EXPECT_EQ(doc.dataSourceDefine()["type"].asString(), "excel");
    EXPECT_EQ(doc.settings().datafile, QFileInfo(path).completeBaseName() + QStringLiteral(".json"));
    // The records sit in a working copy only: New, Open and closing the
    // window still ask to save the label before letting it go.
    EXPECT_TRUE(doc.IsModified());
    host.answer = UiHost::Answer::Cancel;
    EXPECT_FALSE(LabelFileCommands(doc).confirmDiscard());
    EXPECT_EQ(host.questions().size(), 1);
    EXPECT_EQ(panels.calls, (QStringList{QStringLiteral("data"),
                                         QStringLiteral("room")}));
    // The saved file carries the grid description and the empty table.
    EXPECT_EQ(column0(path, QStringLiteral("select count(*) from mirovel_data")), QStringList{QStringLiteral("0")});
}

TEST_F(DataCommandsTest, CancelledOrBrokenSourceChangesNothing)
{
    const QString path = root.path(QStringLiteral("pipe.kql"));
    ASSERT_TRUE(doc.SaveLabelAs(path));
    // Cancelled, then an answer whose definition could not be read.
    host.answerQuestions<DataSourceQuestion>({DataSourceAnswer{}, DataSourceAnswer{true, QString()}});
    EXPECT_FALSE(DataCommands::ImportData(doc, panels));
    EXPECT_FALSE(DataCommands::ImportData(doc, panels));
    EXPECT_EQ(host.messages().last(), QStringLiteral("数据源定义格式错误"));
    EXPECT_TRUE(doc.dataSourceDefine().isNull());
    EXPECT_TRUE(doc.settings().datafile.isEmpty());
    EXPECT_TRUE(panels.calls.isEmpty());
}

// Opening the data pane gives a label never saved a working copy; the
// label's changes are still unsaved and New must still ask about them.
TEST_F(DataCommandsTest, AChangedLabelNeverSavedStaysChangedWhenTheDataPaneOpens)
{
    doc.SetModified(true);
    ASSERT_TRUE(DataCommands::EditData(doc, panels));
    EXPECT_TRUE(LabelFileCommands::isWorkingCopy(doc.PathName())) << doc.PathName().toStdString();
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(DataCommandsTest, EditAndSequenceOpenTheDataPane)
{
    ASSERT_TRUE(doc.SaveLabelAs(root.path(QStringLiteral("pipe.kql"))));
    ASSERT_TRUE(DataCommands::CreateSequence(doc, panels));
    EXPECT_EQ(panels.calls.last(), QStringLiteral("data:sequence"));
    panels.dataVisible = true;
    ASSERT_TRUE(DataCommands::CreateSequence(doc, panels));
    EXPECT_EQ(host.messages().last(), QStringLiteral("请直接点击数据编辑界面工具栏上的“批量生成条码”"));

    panels.calls.clear();
    ASSERT_TRUE(DataCommands::EditData(doc, panels));
    EXPECT_EQ(panels.calls, QStringList{QStringLiteral("room")});
    panels.dataVisible = false;
    panels.dataExists = true;
    ASSERT_TRUE(DataCommands::EditData(doc, panels));
    EXPECT_EQ(panels.calls.mid(1), (QStringList{QStringLiteral("expand"), QStringLiteral("room")}));
}

} // namespace
