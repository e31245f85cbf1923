/*
 * Checks SyncedFileWriter. Files are handed over with add(), finish() reports the overall result,
 * failedFile() names the path that failed, and failure() carries the message. The tests use a
 * writer with two slots over fifty files, a name already taken by a file or a symlink, and a
 * folder that does not exist.
 */
#include "platform/SyncedFileWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace tessaryn;

namespace {

QByteArray contents(const QString& path)
{
    QFile file(path);
    // Returns a "<missing>" marker when the file cannot be opened, so a missing file never equals
    // expected content.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

TEST(SyncedFileWriterTest, WritesEveryFileWholeWithTheUsersMask)
{
    QTemporaryDir dir;
    // With mask 027, created files get 0666 & ~027 = 0640. The old mask is restored only after the
    // writer has been destroyed.
    const mode_t before = ::umask(027);
    {
        SyncedFileWriter writer(2); // fewer slots than files: add() waits its turn
        for (int i = 0; i < 50; ++i)
            ASSERT_TRUE(writer.add(dir.filePath(QStringLiteral("%1.kql").arg(i)), QByteArray(i * 1000, char('a' + i % 26))));
        EXPECT_TRUE(writer.finish());
        EXPECT_TRUE(writer.failedFile().isEmpty());
    }
    ::umask(before);
    // Spot-checks the empty first file, the second and the last.
    for (int i : {0, 1, 49})
        EXPECT_EQ(contents(dir.filePath(QStringLiteral("%1.kql").arg(i))), QByteArray(i * 1000, char('a' + i % 26)));
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(dir.filePath(QStringLiteral("3.kql"))).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0640u);
}

// A name already taken (a file, or a link to one elsewhere) is never written
// through: that file fails, stays as it was, and nothing after it is written.
TEST(SyncedFileWriterTest, ANameInTheWayStopsTheWritingAndIsLeftAlone)
{
    struct Case {
        const char* what;
        bool link;
    };
    for (const Case& c : {Case{"file", false}, Case{"link", true}}) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString outside = dir.filePath(QStringLiteral("outside.txt"));
        QFile keep(outside);
        ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
        keep.write("keep me");
        keep.close();
        const QString taken = dir.filePath(QStringLiteral("2.kql"));
        ASSERT_TRUE(c.link ? QFile::link(outside, taken) : QFile::copy(outside, taken));

        SyncedFileWriter writer;
        bool refused = false;
        // The loop stops at the first add that returns false. Which add that is isn't fixed, so
        // the checks below look only at 1.kql, written before the taken name, and 200.kql, which
        // must never appear.
        for (int i = 1; i <= 200 && !refused; ++i)
            refused = !writer.add(dir.filePath(QStringLiteral("%1.kql").arg(i)), "label");
        EXPECT_FALSE(writer.finish());
        EXPECT_EQ(writer.failedFile(), taken);
        EXPECT_FALSE(writer.failure().isEmpty());
        EXPECT_EQ(contents(outside), QByteArray("keep me"));
        EXPECT_EQ(contents(dir.filePath(QStringLiteral("1.kql"))), QByteArray("label"));
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("200.kql"))));
        // Once a file has failed, every later add is refused.
        EXPECT_FALSE(writer.add(dir.filePath(QStringLiteral("later.kql")), "label"));
    }
}

TEST(SyncedFileWriterTest, AFolderThatCannotTakeFilesIsReported)
{
    SyncedFileWriter writer;
    // The folder does not exist, so finish fails and names this path.
    writer.add(QStringLiteral("/nonexistent-folder-of-tessaryn/1.kql"), "label");
    EXPECT_FALSE(writer.finish());
    EXPECT_EQ(writer.failedFile(), QStringLiteral("/nonexistent-folder-of-tessaryn/1.kql"));
}

} // namespace
