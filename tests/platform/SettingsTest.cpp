/*
 * Checks the config store behind ReadConfig and WriteConfig under a TempRoot: defaults for missing
 * or empty keys, values read raw to the end of the line, files left by QSettings, and the config
 * file's permissions. It also covers picking the language from the locale, the GUID text format,
 * and how WriteFileAtomically and WritePrivateFile set file modes. modeOf and the scoped Umask are
 * used to observe those modes.
 */
#include "platform/FileHelpers.h"
#include "platform/Settings.h"
#include "support/TempRoot.h"

#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QSettings>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace tessaryn;

TEST(Settings, ConfigReadsDefaultsUntilWritten)
{
    test::TempRoot root;
    // The second argument is what comes back while the key is missing.
    EXPECT_EQ(ReadConfig(QStringLiteral("blockWidth"), QStringLiteral("1360")), QStringLiteral("1360"));
    ASSERT_TRUE(WriteConfig(QStringLiteral("blockWidth"), QStringLiteral("680")));
    EXPECT_EQ(ReadConfig(QStringLiteral("blockWidth"), QStringLiteral("1360")), QStringLiteral("680"));
    WriteConfig(QStringLiteral("fontlist"), QStringLiteral(";黑体;Arial"));
    EXPECT_EQ(ReadConfig(QStringLiteral("fontlist")), QStringLiteral(";黑体;Arial"));
    // An empty value counts as missing.
    WriteConfig(QStringLiteral("blockWidth"), QString());
    EXPECT_EQ(ReadConfig(QStringLiteral("blockWidth"), QStringLiteral("1360")), QStringLiteral("1360"));
}

namespace {

// Replaces the config file wholesale. ASSERT_TRUE here ends only this helper.
void writeConfigFile(const QByteArray& bytes)
{
    QFile file(ConfigFilePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

} // namespace

// Only the config section is read: fontlist under other is ignored. CRLF endings are accepted, and
// GBK bytes are converted. Keys match case-insensitively after trimming, so SPACED finds "  spaced
// ". A line starting with ';' is a comment, and for the repeated key semi the first copy wins.
// Quotes, backslashes, commas and braces come back exactly as stored.
TEST(Settings, ConfigValuesArePlainTextToTheEndOfTheLine)
{
    test::TempRoot root;
    // Written by hand or by an older installation (GBK bytes for 黑体).
    writeConfigFile("[other]\nfontlist=elsewhere\n"
                    "[config]\r\n"
                    "fontlist=;Arial;Tahoma;\xBA\xDA\xCC\xE5\r\n"
                    "semi=a;b\n"
                    "json={\"a\":[1,2],\"b\":\"x,y\"}\n"
                    "path=C:\\labels\\x.kql\n"
                    "unc=\\\\server\\share\n"
                    "  spaced  =  padded value  \n"
                    "; comment=ignored\n"
                    "semi=second copy\n");
    struct Row {
        int line;
        const char* key;
        QString expected;
    };
    // "none" is the default passed below, so it marks a key that must not be found, as with the
    // commented-out line.
    const Row rows[] = {
        {__LINE__, "fontlist", QStringLiteral(";Arial;Tahoma;黑体")},
        {__LINE__, "semi", QStringLiteral("a;b")},
        {__LINE__, "json", QStringLiteral(R"({"a":[1,2],"b":"x,y"})")},
        {__LINE__, "path", QStringLiteral("C:\\labels\\x.kql")},
        {__LINE__, "unc", QStringLiteral("\\\\server\\share")},
        {__LINE__, "SPACED", QStringLiteral("padded value")},
        {__LINE__, "comment", QStringLiteral("none")},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        EXPECT_EQ(ReadConfig(QString::fromLatin1(r.key), QStringLiteral("none")), r.expected);
    }

    // Writing keeps every other line and stores values as they are.
    ASSERT_TRUE(WriteConfig(QStringLiteral("path"), QStringLiteral("D:\\new\\y.kql")));
    ASSERT_TRUE(WriteConfig(QStringLiteral("quoted"), QStringLiteral("\"in quotes\" and \\\\ too")));
    // A newline inside a value is stored as a space, so the value reads back as "one two".
    ASSERT_TRUE(WriteConfig(QStringLiteral("multi"), QStringLiteral("one\ntwo")));
    // A key containing '=' is refused.
    EXPECT_FALSE(WriteConfig(QStringLiteral("a=b"), QStringLiteral("x")));
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        // path is skipped because it was just rewritten; every other row must read as before.
        if (QLatin1String(r.key) != QLatin1String("path")) {
            EXPECT_EQ(ReadConfig(QString::fromLatin1(r.key), QStringLiteral("none")), r.expected);
        }
    }
    EXPECT_EQ(ReadConfig(QStringLiteral("path")), QStringLiteral("D:\\new\\y.kql"));
    EXPECT_EQ(ReadConfig(QStringLiteral("quoted")), QStringLiteral("\"in quotes\" and \\\\ too"));
    EXPECT_EQ(ReadConfig(QStringLiteral("multi")), QStringLiteral("one two"));
    QFile file(ConfigFilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray stored = file.readAll();
    // The path line is replaced in place, and the other section survives byte for byte.
    EXPECT_TRUE(stored.contains("\npath=D:\\new\\y.kql\n")) << stored.toStdString();
    EXPECT_TRUE(stored.contains("[other]\nfontlist=elsewhere\n"));
}

TEST(Settings, ConfigWrittenByEarlierVersionsReadsAsStored)
{
    test::TempRoot root;
    const QString values[] = {
        QStringLiteral(";Arial;Tahoma;黑体"), QStringLiteral("a;b"), QStringLiteral(R"({"a":[1,2],"b":"x,y"})"),
        QStringLiteral("C:\\labels\\x.kql"), QStringLiteral("say \"hi\""), QStringLiteral("@home"),
        QStringLiteral("a=b"), QStringLiteral("500"),
    };
    {
        // QSettings stores these values in its own escaped form under config/kN, and ReadConfig
        // must still return each one as it was given.
        QSettings earlier(ConfigFilePath(), QSettings::IniFormat);
        int i = 0;
        for (const QString& v : values)
            earlier.setValue(QStringLiteral("config/k%1").arg(i++), v);
    }
    auto expectAll = [&] {
        int i = 0;
        for (const QString& v : values)
            EXPECT_EQ(ReadConfig(QStringLiteral("k%1").arg(i++)), v);
    };
    expectAll();
    // The first write turns the whole file into plain values.
    ASSERT_TRUE(WriteConfig(QStringLiteral("blockWidth"), QStringLiteral("680")));
    expectAll();
    QFile file(ConfigFilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("k3=C:\\labels\\x.kql\n"));
}

TEST(Settings, LanguageDefaultsToChinese)
{
    // An empty language clears the stored one, and GetLanguage then falls back to Chinese. The
    // language is cleared again at the end so later tests start with none stored.
    SetLanguage(QString());
    EXPECT_EQ(GetLanguage(), QStringLiteral("Chinese"));
    SetLanguage(QStringLiteral("English"));
    EXPECT_EQ(GetLanguage(), QStringLiteral("English"));
    SetLanguage(QString());
}

TEST(Settings, StartupLanguageFollowsTheLocaleUntilOneIsStored)
{
    // Any zh locale maps to Chinese, and every other one, including C, maps to English.
    // StartupLanguage uses the locale only while no language is stored.
    EXPECT_EQ(LanguageForLocale(QStringLiteral("zh_CN")), QStringLiteral("Chinese"));
    EXPECT_EQ(LanguageForLocale(QStringLiteral("zh_TW")), QStringLiteral("Chinese"));
    EXPECT_EQ(LanguageForLocale(QStringLiteral("en_US")), QStringLiteral("English"));
    EXPECT_EQ(LanguageForLocale(QStringLiteral("C")), QStringLiteral("English"));
    SetLanguage(QString());
    EXPECT_EQ(StartupLanguage(), LanguageForLocale(QLocale::system().name()));
    SetLanguage(QStringLiteral("Chinese"));
    EXPECT_EQ(StartupLanguage(), QStringLiteral("Chinese"));
    SetLanguage(QString());
}

TEST(Settings, GuidTextIsUpperCaseInGroups)
{
    const QString a = NewGuidText();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"))
                    .match(a)
                    .hasMatch())
        << a.toStdString();
    // Two calls give different texts.
    EXPECT_NE(a, NewGuidText());
}

namespace {

int modeOf(const QString& path)
{
    struct stat info {};
    // Keeps the permission bits, including setuid, setgid and sticky, and returns -1 when stat
    // fails so a missing file never matches an expected mode.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

// Sets the umask for one test and puts back the one before.
class Umask {
public:
    // ::umask returns the previous mask, which the destructor puts back.
    explicit Umask(mode_t mask) : m_saved(::umask(mask)) {}
    ~Umask() { ::umask(m_saved); }

private:
    mode_t m_saved;
};

} // namespace

// Settings name ports, folders and data sources: the user's own whatever
// the umask, and a file left open to others before is closed on the next
// write. Other files keep following the umask.
TEST(Settings, ConfigFileIsTheUsersOwnWhateverTheUmask)
{
    test::TempRoot root;
    // Each mask, including 0, must still give 0600. The file is removed first so every pass
    // creates it afresh.
    for (const mode_t mask : {mode_t(022), mode_t(0), mode_t(077)}) {
        const Umask umask(mask);
        QFile::remove(ConfigFilePath());
        ASSERT_TRUE(WriteConfig(QStringLiteral("blockWidth"), QStringLiteral("680")));
        EXPECT_EQ(modeOf(ConfigFilePath()), 0600) << "umask " << mask;
    }
    const Umask umask(022);
    // Widened by hand to 0644; the next write must narrow it back to 0600.
    ASSERT_TRUE(QFile::setPermissions(ConfigFilePath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                                            | QFile::ReadOther));
    ASSERT_TRUE(WriteConfig(QStringLiteral("blockWidth"), QStringLiteral("1360")));
    EXPECT_EQ(modeOf(ConfigFilePath()), 0600);
    EXPECT_EQ(ReadConfig(QStringLiteral("blockWidth")), QStringLiteral("1360"));

    const QString shared = root.path(QStringLiteral("shared.txt"));
    // Without an access argument the mode follows the umask: 0666 & ~022 = 0644.
    ASSERT_TRUE(WriteFileAtomically(shared, "text"));
    EXPECT_EQ(modeOf(shared), 0644);
    const QString own = root.path(QStringLiteral("own.bin"));
    ASSERT_TRUE(WriteFileAtomically(own, "old", FileAccess::OwnerOnly));
    ASSERT_TRUE(QFile::setPermissions(own, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
    // WritePrivateFile both narrows the widened file back to 0600 and replaces its contents.
    ASSERT_TRUE(WritePrivateFile(own, "new"));
    EXPECT_EQ(modeOf(own), 0600);
    QFile written(own);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray("new"));
    // Never through a link at the path.
    const QString link = root.path(QStringLiteral("link.bin"));
    ASSERT_TRUE(QFile::link(shared, link));
    // The path is a symlink, so the write is refused and the target keeps its text.
    EXPECT_FALSE(WritePrivateFile(link, "into the link"));
    QFile target(shared);
    ASSERT_TRUE(target.open(QIODevice::ReadOnly));
    EXPECT_EQ(target.readAll(), QByteArray("text"));
}
