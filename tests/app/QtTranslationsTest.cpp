#include "app/QtTranslations.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace tessaryn;

// Qt's own buttons and choosers follow the program's language.
TEST(QtTranslations, QtsOwnTextsFollowTheLanguage)
{
    const auto cancel = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel"); };
    // The kind the file chooser lists beside a folder, which the system's
    // catalogue lacks.
    const auto folder = [] {
        return QCoreApplication::translate("QAbstractFileIconProvider", "Folder", "All other platforms");
    };
    QtTranslations texts;
    ASSERT_TRUE(texts.apply(QStringLiteral("Chinese")));
    EXPECT_EQ(cancel(), QStringLiteral("取消"));
    EXPECT_EQ(folder(), QStringLiteral("文件夹"));
    ASSERT_TRUE(texts.apply(QStringLiteral("English")));
    EXPECT_EQ(cancel(), QStringLiteral("Cancel"));
    EXPECT_EQ(folder(), QStringLiteral("Folder"));
}
