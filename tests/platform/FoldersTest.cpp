/*
 * Checks where the folder functions put assets and writable files in three layouts: installed
 * under a prefix with XDG folders, portable when a marker file sits beside the program, and
 * confined by ConfineWritableFolders. The FolderLayout fixture points HOME and the XDG variables
 * into a temporary directory and overrides the program folder to prefix/bin before each test, then
 * undoes both afterwards. The remaining tests use a TempRoot instead and cover SplitPath, the
 * roots derived from the program folder, and the text, copy and empty-folder helpers.
 */
#include "platform/FileHelpers.h"
#include "platform/Folders.h"
#include "platform/Translator.h"
#include "support/TempRoot.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tessaryn;

namespace {

// A program folder of its own and XDG variables pointing into a scratch
// home, both restored afterwards.
class FolderLayout : public ::testing::Test {
protected:
    // Saves every variable in kVariables before changing any, so TearDown can restore them by
    // index. XDG_STATE_HOME is unset so the state folder falls back to its default under HOME.
    // prefix/bin is created first because tests later put the portable marker and config.ini
    // there.
    void SetUp() override
    {
        for (const char* name : kVariables)
            m_saved.push_back(qgetenv(name));
        qputenv("HOME", QFile::encodeName(path(QStringLiteral("home"))));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(path(QStringLiteral("xdg/config"))));
        qputenv("XDG_DATA_HOME", QFile::encodeName(path(QStringLiteral("xdg/data"))));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(path(QStringLiteral("xdg/cache"))));
        qunsetenv("XDG_STATE_HOME");
        QDir(m_dir.path()).mkpath(QStringLiteral("prefix/bin"));
        OverrideProgramFolder(path(QStringLiteral("prefix/bin")));
    }
    void TearDown() override
    {
        // Both overrides get an empty string before the variables are restored, so no override set
        // by one test carries into the next.
        OverrideProgramFolder(QString());
        ConfineWritableFolders(QString());
        // m_saved lines up with kVariables by index because SetUp pushed the values in this same
        // order.
        for (size_t i = 0; i < std::size(kVariables); ++i)
            qputenv(kVariables[i], m_saved[i]);
    }
    // Joins with '/' and nothing else, so "prefix" gives <tmp>/prefix; the expected folder paths
    // add their own trailing '/'.
    QString path(const QString& name) const { return m_dir.path() + QLatin1Char('/') + name; }
    // Creates the parent folders first, then truncates or creates the file and writes the bytes.
    // ASSERT_TRUE here ends only touch, not the test that called it.
    void touch(const QString& name, const QByteArray& bytes = QByteArray())
    {
        QDir().mkpath(QFileInfo(path(name)).absolutePath());
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Lists every entry under prefix, hidden ones included, recursively, and sorts them so two
    // listings can be compared whatever order the iterator used.
    QStringList prefixListing() const
    {
        QStringList names;
        QDirIterator it(path(QStringLiteral("prefix")), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            names << it.next();
        names.sort();
        return names;
    }

    // Every variable the fixture changes; SetUp saves them and TearDown restores them in this
    // order.
    static constexpr const char* kVariables[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                                                 "XDG_STATE_HOME"};
    // Holds home, xdg, prefix and spool, and all of them go away with the fixture.
    QTemporaryDir m_dir;
    std::vector<QByteArray> m_saved;
};

} // namespace

TEST_F(FolderLayout, InstalledProgramsWriteOnlyIntoTheUsersFolders)
{
    // Builds the shared asset tree, then records the prefix so the final check can prove that none
    // of the calls wrote under it.
    QDir().mkpath(path(QStringLiteral("prefix/share/tessaryn/html/language")));
    const QStringList before = prefixListing();

    EXPECT_FALSE(IsPortableLayout());
    // Asset paths end in '/', and AssetFolder appends the name even though symbol was never
    // created.
    EXPECT_EQ(AssetRoot(), path(QStringLiteral("prefix/share/tessaryn/")));
    EXPECT_EQ(AssetFolder(QStringLiteral("symbol")), path(QStringLiteral("prefix/share/tessaryn/symbol/")));
    EXPECT_EQ(WritableConfigFolder(), path(QStringLiteral("xdg/config/tessaryn/")));
    EXPECT_EQ(WritableDataFolder(), path(QStringLiteral("xdg/data/tessaryn/")));
    EXPECT_EQ(WritableCacheFolder(), path(QStringLiteral("xdg/cache/tessaryn/")));
    // Unset, and set but not absolute: both mean the default under HOME.
    EXPECT_EQ(WritableStateFolder(), path(QStringLiteral("home/.local/state/tessaryn/")));
    // Set to a relative path, which must be treated the same way as unset.
    qputenv("XDG_STATE_HOME", "relative/state");
    EXPECT_EQ(WritableStateFolder(), path(QStringLiteral("home/.local/state/tessaryn/")));
    // Asking for config, data and cache creates those folders; the state folder is not required to
    // exist.
    for (const QString& folder : {WritableConfigFolder(), WritableDataFolder(), WritableCacheFolder()})
        EXPECT_TRUE(QDir(folder).exists()) << folder.toStdString();
    // Even where the shipped language folder could be written (as root).
    EXPECT_EQ(LanguageDatabasePath(), path(QStringLiteral("xdg/data/tessaryn/language.db")));
    // Everything created by the calls above went under xdg; the prefix listing is unchanged.
    EXPECT_EQ(prefixListing(), before);
}

TEST_F(FolderLayout, PortableMarkerKeepsEverythingInTheRoot)
{
    // The marker beside the program makes the layout portable. Assets then come straight from
    // prefix/ even though share/tessaryn/html exists, config stays in prefix/bin/, and data, cache
    // and state share prefix/.
    touch(QStringLiteral("prefix/bin/portable"));
    QDir().mkpath(path(QStringLiteral("prefix/share/tessaryn/html")));
    EXPECT_TRUE(IsPortableLayout());
    EXPECT_EQ(AssetFolder(QStringLiteral("html")), path(QStringLiteral("prefix/html/")));
    EXPECT_EQ(WritableConfigFolder(), path(QStringLiteral("prefix/bin/")));
    for (const QString& folder : {WritableDataFolder(), WritableCacheFolder(), WritableStateFolder()})
        EXPECT_EQ(folder, path(QStringLiteral("prefix/"))) << folder.toStdString();
    // No XDG folder is created in portable mode.
    EXPECT_FALSE(QDir(path(QStringLiteral("xdg"))).exists());
}

TEST_F(FolderLayout, OlderConfigBesideTheProgramIsCarriedOverOnce)
{
    touch(QStringLiteral("prefix/bin/config.ini"), "[Setting]\nlanguage=English\n");
    // The file beside the program is made owner-read-only, and the user's copy must still come out
    // writable by its owner.
    QFile::setPermissions(path(QStringLiteral("prefix/bin/config.ini")), QFile::ReadOwner);
    const QString carried = WritableConfigFolder() + QStringLiteral("config.ini");
    EXPECT_EQ(ReadTextFile(carried).value_or(QString()), QStringLiteral("[Setting]\nlanguage=English\n"));
    EXPECT_TRUE(QFile::permissions(carried) & QFile::WriteOwner);

    // From then on the user's copy is the one that counts.
    touch(QStringLiteral("xdg/config/tessaryn/config.ini"), "[Setting]\nlanguage=Chinese\n");
    // The source is made writable again only so touch can overwrite it. Its new content must not
    // replace the user's copy.
    QFile::setPermissions(path(QStringLiteral("prefix/bin/config.ini")), QFile::ReadOwner | QFile::WriteOwner);
    touch(QStringLiteral("prefix/bin/config.ini"), "[Setting]\nserialPort=/dev/ttyUSB9\n");
    EXPECT_EQ(ReadTextFile(WritableConfigFolder() + QStringLiteral("config.ini")).value_or(QString()),
              QStringLiteral("[Setting]\nlanguage=Chinese\n"));
}

TEST_F(FolderLayout, ConfinedProgramsWriteOnlyIntoTheirFolder)
{
    touch(QStringLiteral("prefix/bin/portable"));
    touch(QStringLiteral("prefix/bin/config.ini"), "[Setting]\n");
    // Confinement wins over the portable marker: IsPortableLayout turns false and all four
    // writable folders collapse into spool/. config.ini beside the program is not carried into
    // spool, while assets are still read from prefix/.
    ConfineWritableFolders(path(QStringLiteral("spool")));
    EXPECT_FALSE(IsPortableLayout());
    for (const QString& folder :
         {WritableConfigFolder(), WritableDataFolder(), WritableCacheFolder(), WritableStateFolder()})
        EXPECT_EQ(folder, path(QStringLiteral("spool/"))) << folder.toStdString();
    EXPECT_EQ(LanguageDatabasePath(), path(QStringLiteral("spool/language.db")));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("spool/config.ini"))));
    EXPECT_EQ(AssetFolder(QStringLiteral("box")), path(QStringLiteral("prefix/box/")));
}

TEST(Folders, SplitPathOnEitherSeparator)
{
    // Each row keeps its __LINE__ so a failure names the row. The folder keeps its trailing
    // separator, the extension is taken after the last dot of the final component only (the dot in
    // "b.c" is ignored), and it is empty when there is no dot.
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
    // Under a TempRoot, the program folder ends in /bin/, the installation root is its parent, the
    // writable data folder is that same root, and the temporary label cache exists once asked for.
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
    // MakeFolders takes backslashes as separators; the file below is opened through the same
    // folders written with '/'.
    ASSERT_TRUE(MakeFolders(folder));
    const QString file = root.path(QStringLiteral("x/y/z/a.txt"));
    ASSERT_TRUE(WriteTextFile(QStringLiteral("标签"), file, false));
    // true appends, so the file holds both texts in order.
    ASSERT_TRUE(WriteTextFile(QStringLiteral("-2"), file, true));
    EXPECT_EQ(ReadTextFile(file).value_or(QString()), QStringLiteral("标签-2"));
    EXPECT_FALSE(ReadTextFile(root.path(QStringLiteral("missing.txt"))).has_value());

    ASSERT_TRUE(CopyFileBytes(file, root.path(QStringLiteral("x/copy.txt"))));
    EXPECT_EQ(ReadTextFile(root.path(QStringLiteral("x/copy.txt"))).value_or(QString()), QStringLiteral("标签-2"));
    EXPECT_FALSE(CopyFileBytes(root.path(QStringLiteral("missing")), root.path(QStringLiteral("x/c2"))));

    // The read-only file must not stop EmptyFolder. With false the folder is kept but emptied;
    // with true the folder itself goes.
    QFile::setPermissions(file, QFile::ReadOwner);
    EmptyFolder(root.path(QStringLiteral("x")), false);
    EXPECT_TRUE(QDir(root.path(QStringLiteral("x"))).isEmpty());
    EmptyFolder(root.path(QStringLiteral("x")), true);
    EXPECT_FALSE(QDir(root.path(QStringLiteral("x"))).exists());
}
