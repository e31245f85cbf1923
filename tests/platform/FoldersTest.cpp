#include "platform/FileHelpers.h"
#include "platform/Folders.h"
#include "support/TempRoot.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace tessaryn;

TEST(Folders, SplitPathOnEitherSeparator)
{
    struct Case {
        int line;
        const char* path;
        const char* folder;
        const char* name;
        const char* extension;
    } const cases[] = {
        {__LINE__, "C:\\a\\b.c\\x.y.kql", "C:\\a\\b.c\\", "x", "kql"},
        {__LINE__, "/home/u/labels/pipe.kql", "/home/u/labels/", "pipe", "kql"},
        {__LINE__, "mixed/dir\\file", "mixed/dir\\", "file", ""},
        {__LINE__, "noext", "", "noext", ""},
    };
    for (const Case& c : cases) {
        const PathParts parts = SplitPath(QString::fromUtf8(c.path));
        EXPECT_EQ(parts.folder, QString::fromUtf8(c.folder)) << "line " << c.line;
        EXPECT_EQ(parts.name, QString::fromUtf8(c.name)) << "line " << c.line;
        EXPECT_EQ(parts.extension, QString::fromUtf8(c.extension)) << "line " << c.line;
    }
}

TEST(Folders, RootsFollowTheProgramFolder)
{
    test::TempRoot root;
    EXPECT_TRUE(ProgramFolder().endsWith(QStringLiteral("/bin/")));
    EXPECT_EQ(InstallationRoot() + QStringLiteral("bin/"), ProgramFolder());
    EXPECT_EQ(WritableDataFolder(), InstallationRoot());
    EXPECT_TRUE(QDir(TempLabelCache()).exists());
}

TEST(FileHelpers, TextCopyAndEmptyFolder)
{
    test::TempRoot root;
    const QString folder = root.path(QStringLiteral("x\\y\\z"));
    ASSERT_TRUE(MakeFolders(folder));
    const QString file = root.path(QStringLiteral("x/y/z/a.txt"));
    ASSERT_TRUE(WriteTextFile(QStringLiteral("标签"), file, false));
    ASSERT_TRUE(WriteTextFile(QStringLiteral("-2"), file, true));
    EXPECT_EQ(ReadTextFile(file).value_or(QString()), QStringLiteral("标签-2"));
    EXPECT_FALSE(ReadTextFile(root.path(QStringLiteral("missing.txt"))).has_value());

    ASSERT_TRUE(CopyFileBytes(file, root.path(QStringLiteral("x/copy.txt"))));
    EXPECT_EQ(ReadTextFile(root.path(QStringLiteral("x/copy.txt"))).value_or(QString()), QStringLiteral("标签-2"));
    EXPECT_FALSE(CopyFileBytes(root.path(QStringLiteral("missing")), root.path(QStringLiteral("x/c2"))));

    QFile::setPermissions(file, QFile::ReadOwner);
    EmptyFolder(root.path(QStringLiteral("x")), false);
    EXPECT_TRUE(QDir(root.path(QStringLiteral("x"))).isEmpty());
    EmptyFolder(root.path(QStringLiteral("x")), true);
    EXPECT_FALSE(QDir(root.path(QStringLiteral("x"))).exists());
}
