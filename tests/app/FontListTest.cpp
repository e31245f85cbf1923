#include "app/FontList.h"
#include "document/LabelDatabase.h"
#include "support/TempRoot.h"

#include <gtest/gtest.h>

using namespace tessaryn;

TEST(FontList, DefaultsThenRecentlyUsedFirst)
{
    test::TempRoot root(QStringLiteral("Chinese"));
    const QStringList first = FontList::AllFontNames(true).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    ASSERT_GE(first.size(), 17);
    EXPECT_EQ(first.last(), QStringLiteral("【刷新系统字体】"));
    // Chinese names (charsetorder 1) come before Latin ones, each sorted.
    EXPECT_LT(first.indexOf(QStringLiteral("宋体")), first.indexOf(QStringLiteral("Arial")));
    EXPECT_LT(first.indexOf(QStringLiteral("Arial")), first.indexOf(QStringLiteral("Verdana")));
    EXPECT_EQ(ReadConfig(QStringLiteral("fontlist")), first.join(QLatin1Char(';')).prepend(QLatin1Char(';')));

    FontList::MarkFontUsed(QStringLiteral("Verdana"));
    // The cached list shows the new order only after a refresh.
    EXPECT_EQ(FontList::AllFontNames(false).split(QLatin1Char(';'), Qt::SkipEmptyParts), first);
    // The table itself now lists the used font first.
    LabelDatabase db;
    ASSERT_TRUE(db.Open(FontList::cachePath()));
    ASSERT_TRUE(db.Execute(QStringLiteral(
        "select name, lastdate from system_fonts order by  lastdate desc , charsetorder asc , name asc")));
    EXPECT_EQ(db.Value(0, QStringLiteral("name")), QStringLiteral("Verdana"));
    EXPECT_EQ(db.Value(0, QStringLiteral("lastdate")).size(), 19);
}

TEST(FontList, RefreshKeepsUsageAndNamesSortAsRead)
{
    test::TempRoot root(QStringLiteral("Chinese"));
    FontList::AllFontNames(true);
    FontList::MarkFontUsed(QStringLiteral("Tahoma"));
    {
        // Tahoma was used long ago.
        LabelDatabase db;
        ASSERT_TRUE(db.Open(FontList::cachePath()));
        ASSERT_TRUE(db.Execute(QStringLiteral(
            "update system_fonts set lastdate = '2001-02-03 04:05:06' where name = 'Tahoma'")));
    }
    FontList::MarkFontUsed(QStringLiteral("宋体"));
    const QStringList names = FontList::AllFontNames(true).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    ASSERT_GE(names.size(), 3);
    // The fonts used last stay first across the refresh, latest first.
    EXPECT_EQ(names[0], QStringLiteral("宋体"));
    EXPECT_EQ(names[1], QStringLiteral("Tahoma"));
    // Chinese names by pinyin: hei, hua wen kai, hua wen song, kai, li, wei, xin.
    const QStringList pinyin = {QStringLiteral("黑体"), QStringLiteral("华文楷体"), QStringLiteral("华文宋体"),
                                QStringLiteral("楷体"), QStringLiteral("隶书"),   QStringLiteral("微软雅黑"),
                                QStringLiteral("新宋体")};
    for (int i = 1; i < pinyin.size(); ++i)
        EXPECT_LT(names.indexOf(pinyin[i - 1]), names.indexOf(pinyin[i])) << pinyin[i].toStdString();
    // Every Chinese name comes before the Latin ones.
    EXPECT_LT(names.indexOf(QStringLiteral("新宋体")), names.indexOf(QStringLiteral("Arial")));
}

TEST(FontList, EnglishListsNoChineseDefaults)
{
    test::TempRoot root(QStringLiteral("English"));
    const QString list = FontList::AllFontNames(true);
    EXPECT_FALSE(list.contains(QStringLiteral(";楷体;")));
    EXPECT_TRUE(list.endsWith(QStringLiteral(";[refresh font list]")));
}
