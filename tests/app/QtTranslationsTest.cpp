#include "app/QtTranslations.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace tessaryn;

// Qt's own buttons and choosers follow the program's language.
TEST(QtTranslations, QtsOwnTextsFollowTheLanguage)
{
    const auto cancel = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel"); };
    QtTranslations texts;
    ASSERT_TRUE(texts.apply(QStringLiteral("Chinese")));
    EXPECT_EQ(cancel(), QStringLiteral("取消"));
    ASSERT_TRUE(texts.apply(QStringLiteral("English")));
    EXPECT_EQ(cancel(), QStringLiteral("Cancel"));
}
