// What our pages cost and show while they start. Every page stays unlaid
// out until its words are in the user's language, and the panes the window
// opens with draw every symbol of theirs from the pane's own font. A symbol only some other font has makes the page process
// search the desktop's fonts and load the ones it tries (on Debian a serif
// font and a CJK font, several MiB) and shows the icon in a different style
// from its neighbours. Chinese words are left out: an English interface
// never lays them out, a Chinese one has its CJK font anyway.
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QRawFont>
#include <QString>
#include <gtest/gtest.h>

namespace {

const QString kRoot = QStringLiteral(TESSARYN_SOURCE_DIR);

// The sources of the panes shown at start: the tool bar, the property pane,
// the status bar and the tab strips.
const char* const kStartPanes[] = {
    "html/toolbar.htm",   "html/js/toolbar.js",  "html/property.htm", "html/js/property.js",
    "html/statusbar.htm", "html/dockBar.htm",    "html/js/dockbar.js", "html/js/ui.js",
    "html/css/pane.css",  "html/css/dockbar.css",
};

bool isChinese(char32_t c)
{
    return (c >= 0x2e80 && c <= 0x9fff) || (c >= 0xf900 && c <= 0xfaff) || (c >= 0xfe30 && c <= 0xfe4f)
           || (c >= 0xff00 && c <= 0xffef);
}

TEST(PageStart, StartPanesNeedNoSecondFont)
{
    // The pages ask for the desktop's sans-serif font; on Debian that is
    // DejaVu Sans, which the README's packages install.
    if (!QFontDatabase::families().contains(QStringLiteral("DejaVu Sans")))
        GTEST_SKIP() << "DejaVu Sans is not installed";
    QFont sans(QStringLiteral("DejaVu Sans"));
    const QRawFont font = QRawFont::fromFont(sans);
    ASSERT_TRUE(font.isValid());

    for (const char* name : kStartPanes) {
        QFile file(kRoot + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        const QString text = QString::fromUtf8(file.readAll());
        for (const char32_t c : text.toUcs4()) {
            if (c < 0x80 || isChinese(c))
                continue;
            EXPECT_TRUE(font.supportsCharacter(uint(c)))
                << name << ": U+" << QString::number(uint(c), 16).toUpper().toStdString() << " is not in DejaVu Sans";
        }
    }
}

// The rule that keeps a page's body unlaid out until ui.js marks it shown
// is in every page's head before its first style sheet: the engine may lay
// a page out before its style sheets have loaded, and an English window
// then laid out (and loaded a CJK font for) the Chinese the page is written
// in.
TEST(PageStart, EveryPageHidesItsBodyBeforeItsStyleSheets)
{
    const QString rule = QStringLiteral("<style>html:not([data-shown]) body { display: none; }</style>");
    const QStringList pages = QDir(kRoot + QStringLiteral("/html")).entryList({QStringLiteral("*.htm")}, QDir::Files);
    ASSERT_FALSE(pages.isEmpty());
    for (const QString& name : pages) {
        QFile file(kRoot + QStringLiteral("/html/") + name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        const QString text = QString::fromUtf8(file.readAll());
        const qsizetype hidden = text.indexOf(rule);
        const qsizetype sheet = text.indexOf(QStringLiteral("<link rel=\"stylesheet\""));
        EXPECT_GE(hidden, 0) << name.toStdString() << " never hides its body";
        EXPECT_TRUE(sheet < 0 || hidden < sheet) << name.toStdString() << " hides its body only after a style sheet";
    }
}

} // namespace
