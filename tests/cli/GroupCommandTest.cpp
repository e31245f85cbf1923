#include "cli/GroupCommand.h"
#include "support/TempRoot.h"
#include "document/LabelFixture.h"
#include "support/ScriptedUiHost.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace tessaryn;
using namespace tessaryn::test;

namespace {

TEST(GroupCommandTest, WritesTheGroupOrSaysWhyNot)
{
    TempRoot root;
    ScriptedUiHost host;
    const QString path = root.path(QStringLiteral("cable.kql"));
    {
        CTessarynDoc doc;
        doc.setDialogsEnabled(false);
        addText(doc, 4, QString(), QStringLiteral("A"));
        ASSERT_TRUE(doc.SaveLabelAs(path));
        writeRows(path, {{QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("W1"), QString()},
                         {QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("W2"), QString()}});
    }
    EXPECT_EQ(runGroupCommand({}), 2);
    EXPECT_EQ(runGroupCommand({root.path(QStringLiteral("absent.kql"))}), 1);
    // Bound to data without settings: every record.
    EXPECT_EQ(runGroupCommand({path}), 0);
    EXPECT_EQ(QDir(root.path(QStringLiteral("cable"))).entryList(QDir::Files).size(), 2);
    QFile notes(root.path(QStringLiteral("cable/notes.txt")));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.close();
    // An existing group is replaced only when asked, and only by a group
    // that can be made: bad settings (a usage error) leave it as it was.
    EXPECT_EQ(runGroupCommand({path}), 1);
    EXPECT_EQ(runGroupCommand({path, QStringLiteral("--force"), QStringLiteral("--settings"),
                               QStringLiteral("{\"copycount\":0}")}),
              2);
    EXPECT_EQ(QDir(root.path(QStringLiteral("cable"))).entryList(QDir::Files).size(), 3);
    EXPECT_EQ(runGroupCommand({path, QStringLiteral("--force"), QStringLiteral("--settings"),
                               QStringLiteral("{\"PrintDesignMode\":false,\"onlySelectedData\":true}")}),
              0);
    // The old group's label files went with it; the user's own file stayed.
    EXPECT_EQ(QDir(root.path(QStringLiteral("cable"))).entryList(QDir::Files),
              (QStringList{QStringLiteral("cable-1.kql"), QStringLiteral("notes.txt")}));
}

} // namespace
