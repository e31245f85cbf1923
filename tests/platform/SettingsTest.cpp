#include "platform/Settings.h"
#include "support/TempRoot.h"

#include <QLocale>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace tessaryn;

TEST(Settings, ConfigReadsDefaultsUntilWritten)
{
    test::TempRoot root;
    EXPECT_EQ(ReadConfig(QStringLiteral("blockWidth"), QStringLiteral("1360")), QStringLiteral("1360"));
    ASSERT_TRUE(WriteConfig(QStringLiteral("blockWidth"), QStringLiteral("680")));
    EXPECT_EQ(ReadConfig(QStringLiteral("blockWidth"), QStringLiteral("1360")), QStringLiteral("680"));
    WriteConfig(QStringLiteral("fontlist"), QStringLiteral(";黑体;Arial"));
    EXPECT_EQ(ReadConfig(QStringLiteral("fontlist")), QStringLiteral(";黑体;Arial"));
    // An empty value counts as missing.
    WriteConfig(QStringLiteral("blockWidth"), QString());
    EXPECT_EQ(ReadConfig(QStringLiteral("blockWidth"), QStringLiteral("1360")), QStringLiteral("1360"));
}

TEST(Settings, LanguageDefaultsToChinese)
{
    SetLanguage(QString());
    EXPECT_EQ(GetLanguage(), QStringLiteral("Chinese"));
    SetLanguage(QStringLiteral("English"));
    EXPECT_EQ(GetLanguage(), QStringLiteral("English"));
    SetLanguage(QString());
}

TEST(Settings, StartupLanguageFollowsTheLocaleUntilOneIsStored)
{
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
    EXPECT_NE(a, NewGuidText());
}
