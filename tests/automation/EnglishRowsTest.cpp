// Every Chinese text the program or a page shows has its English row, so a
// user who switched to English never meets one in Chinese. The sources are
// read as they stand: C++ string literals of src/ (comments left out,
// adjacent literals joined as the compiler joins them) need a row of the
// program's texts; texts of the pages (markup, attribute values and script
// strings of html/) need a row of the session the page translates in. The command line keeps
// its own table of English, which covers the texts of src/cli.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

const QString kRoot = QStringLiteral(TESSARYN_SOURCE_DIR);

// Texts that are data, not messages: they are stored in label files or
// settings, name fonts, or are measured rather than shown.
const QSet<QString> kDataTexts = {
    // font family names offered and stored as they are
    QStringLiteral("黑体"), QStringLiteral("微软雅黑"), QStringLiteral("宋体"), QStringLiteral("新宋体"),
    QStringLiteral("华文宋体"), QStringLiteral("楷体"), QStringLiteral("华文楷体"), QStringLiteral("隶书"),
    // the character a text measures an empty line with
    QStringLiteral("工"),
    // the translation store's own session name for menus
    QStringLiteral("菜单"),
    // the language menu names each language in that language
    QStringLiteral("简单中文"),
    // colour modes stored in label files
    QStringLiteral("白底黑字"), QStringLiteral("黑底白字"),
    // date and time formats: stored in label files, their letters are fields
    QStringLiteral("YYYY年MM月DD日"), QStringLiteral("hh时mm分"), QStringLiteral("hh时mm分ss秒"),
};

QString readText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

bool hasChinese(const QString& text)
{
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if ((u >= 0x3400 && u <= 0x9fff) || (u >= 0xf900 && u <= 0xfaff))
            return true;
    }
    return false;
}

QChar escaped(QChar next)
{
    switch (next.unicode()) {
    case 'n': return QLatin1Char('\n');
    case 'r': return QLatin1Char('\r');
    case 't': return QLatin1Char('\t');
    case '0': return QChar(0);
    default: return next;
    }
}

// The string literals of a C++ source, comments and character literals
// left out; literals with only white space between them are one text.
QStringList cppLiterals(const QString& text)
{
    QStringList out;
    QString pending;
    bool havePending = false;
    qsizetype i = 0;
    const qsizetype n = text.size();
    const auto flush = [&] {
        if (havePending)
            out << pending;
        pending.clear();
        havePending = false;
    };
    while (i < n) {
        const QChar c = text[i];
        if (text.mid(i, 2) == QLatin1String("//")) {
            const qsizetype end = text.indexOf(QLatin1Char('\n'), i);
            i = end < 0 ? n : end;
            continue;
        }
        if (text.mid(i, 2) == QLatin1String("/*")) {
            const qsizetype end = text.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
            continue;
        }
        if (c == QLatin1Char('\'')) {
            qsizetype j = i + 1;
            while (j < n && text[j] != QLatin1Char('\''))
                j += text[j] == QLatin1Char('\\') ? 2 : 1;
            i = j + 1;
            continue;
        }
        // Raw strings: R"delimiter( ... )delimiter", with any prefix.
        if (c == QLatin1Char('R') && i + 1 < n && text[i + 1] == QLatin1Char('"')
            && (i == 0 || !(text[i - 1].isLetterOrNumber() || text[i - 1] == QLatin1Char('_'))
                || text.mid(i - 2, 2) == QLatin1String("u8") || text[i - 1] == QLatin1Char('u')
                || text[i - 1] == QLatin1Char('U') || text[i - 1] == QLatin1Char('L'))) {
            const qsizetype open = text.indexOf(QLatin1Char('('), i + 2);
            const QString delimiter = text.mid(i + 2, open - i - 2);
            const qsizetype close = text.indexOf(QLatin1Char(')') + delimiter + QLatin1Char('"'), open);
            if (open < 0 || close < 0)
                break;
            flush();
            pending = text.mid(open + 1, close - open - 1);
            havePending = true;
            i = close + delimiter.size() + 2;
            continue;
        }
        if (c == QLatin1Char('"')) {
            QString literal;
            qsizetype j = i + 1;
            while (j < n && text[j] != QLatin1Char('"')) {
                if (text[j] == QLatin1Char('\\') && j + 1 < n) {
                    literal += escaped(text[j + 1]);
                    j += 2;
                } else {
                    literal += text[j++];
                }
            }
            if (havePending)
                pending += literal;
            else
                pending = literal;
            havePending = true;
            i = j + 1;
            continue;
        }
        // Anything but white space or a literal's prefix ends a run of
        // joined literals.
        if (!c.isSpace() && havePending && c != QLatin1Char('u') && c != QLatin1Char('U') && c != QLatin1Char('L')
            && c != QLatin1Char('8'))
            flush();
        ++i;
    }
    flush();
    return out;
}

// The string literals of a script: quoted strings and the text parts of
// template strings; comments and regular expressions left out.
QStringList jsLiterals(const QString& text)
{
    QStringList out;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const QChar c = text[i];
        if (text.mid(i, 2) == QLatin1String("//") && (i == 0 || text[i - 1] != QLatin1Char(':'))) {
            const qsizetype end = text.indexOf(QLatin1Char('\n'), i);
            i = end < 0 ? n : end;
            continue;
        }
        if (text.mid(i, 2) == QLatin1String("/*")) {
            const qsizetype end = text.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            QString part;
            qsizetype j = i + 1;
            while (j < n && text[j] != c) {
                if (text[j] == QLatin1Char('\\') && j + 1 < n) {
                    part += escaped(text[j + 1]);
                    j += 2;
                } else if (c == QLatin1Char('`') && text.mid(j, 2) == QLatin1String("${")) {
                    out << part;
                    part.clear();
                    int depth = 1;
                    j += 2;
                    while (j < n && depth > 0) {
                        depth += text[j] == QLatin1Char('{') ? 1 : text[j] == QLatin1Char('}') ? -1 : 0;
                        ++j;
                    }
                } else {
                    part += text[j++];
                }
            }
            out << part;
            i = j + 1;
            continue;
        }
        if (c == QLatin1Char('/')) {
            // A slash after an operator or an opening bracket starts a
            // regular expression.
            qsizetype k = i - 1;
            while (k >= 0 && text[k].isSpace())
                --k;
            if (k < 0 || QStringLiteral("(,=:!&|?{};[").contains(text[k])) {
                qsizetype j = i + 1;
                while (j < n && text[j] != QLatin1Char('/') && text[j] != QLatin1Char('\n')) {
                    if (text[j] == QLatin1Char('\\'))
                        ++j;
                    else if (text[j] == QLatin1Char('['))
                        while (j < n && text[j] != QLatin1Char(']'))
                            ++j;
                    ++j;
                }
                i = j + 1;
                continue;
            }
        }
        ++i;
    }
    return out;
}

// The texts of a page: its scripts' strings, its text between tags and its
// attribute values.
QStringList pageTexts(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("<!--.*?-->"), QRegularExpression::DotMatchesEverythingOption));
    QStringList out;
    const QRegularExpression script(QStringLiteral("<script[^>]*>(.*?)</script>"),
                                    QRegularExpression::DotMatchesEverythingOption);
    for (auto it = script.globalMatch(text); it.hasNext();)
        out << jsLiterals(it.next().captured(1));
    text.remove(QRegularExpression(QStringLiteral("<(script|style)[^>]*>.*?</\\1>"),
                                   QRegularExpression::DotMatchesEverythingOption));
    for (auto it = QRegularExpression(QStringLiteral(">([^<]+)<")).globalMatch(text); it.hasNext();)
        out << it.next().captured(1);
    for (auto it = QRegularExpression(QStringLiteral("=\\s*\"([^\"]*)\"")).globalMatch(text); it.hasNext();)
        out << it.next().captured(1);
    return out;
}

// The shipped rows: session → Chinese texts.
QHash<QString, QSet<QString>> shippedRows()
{
    QHash<QString, QSet<QString>> rows;
    const QStringList lines = readText(kRoot + QStringLiteral("/html/language/english.tsv")).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList f = line.split(QLatin1Char('\t'));
        if (f.size() != 4 || f[3].isEmpty())
            continue;
        QString chinese;
        for (qsizetype i = 0; i < f[2].size(); ++i)
            chinese += f[2][i] == QLatin1Char('\\') && i + 1 < f[2].size() ? escaped(f[2][++i]) : f[2][i];
        rows[f[0]].insert(chinese);
    }
    return rows;
}

QStringList filesUnder(const QString& folder, const QStringList& patterns)
{
    QStringList files;
    QDirIterator it(kRoot + QLatin1Char('/') + folder, patterns, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

TEST(EnglishRows, TheScannersFindWhatTheCompilerAndThePageShow)
{
    // Comments are no texts; joined literals are one; escapes are decoded.
    EXPECT_EQ(cppLiterals(QStringLiteral("// \"注释\"\n/* \"注释\" */ f(\"甲\" \"乙\\n\", '\"', \"丙\");")),
              (QStringList{QStringLiteral("甲乙\n"), QStringLiteral("丙")}));
    EXPECT_EQ(cppLiterals(QStringLiteral("QStringLiteral(R\"(\"引\")\") + u8\"丁\"")),
              (QStringList{QStringLiteral("\"引\""), QStringLiteral("丁")}));
    EXPECT_EQ(jsLiterals(QStringLiteral("// '注释'\nvar a = /[\"']/.test(x) ? '甲' : `乙${b + '丙'}丁`;")),
              (QStringList{QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丁")}));
    const QStringList page = pageTexts(QStringLiteral(
        "<!-- 注释 --><button title=\"提示\">确定</button><script>ui.t(ctl, '消息');</script>"));
    EXPECT_TRUE(page.contains(QStringLiteral("确定")));
    EXPECT_TRUE(page.contains(QStringLiteral("提示")));
    EXPECT_TRUE(page.contains(QStringLiteral("消息")));
    EXPECT_FALSE(page.join(QString()).contains(QStringLiteral("注释")));
}

TEST(EnglishRows, EveryChineseTextShownHasItsEnglishRow)
{
    const QHash<QString, QSet<QString>> rows = shippedRows();
    ASSERT_FALSE(rows.isEmpty()) << "no english.tsv under " << kRoot.toStdString();
    QSet<QString> programRows = rows.value(QStringLiteral("static")) + rows.value(QStringLiteral("菜单"));
    // A page translates in its own session ("html" through js/ui.js, the
    // data pages in one named after them).
    const auto pageRows = [&rows](const QString& source) {
        QStringList sessions;
        const QRegularExpression call(QStringLiteral("getLanguageStrings?\\(\\s*'([^']+)'"));
        for (auto it = call.globalMatch(source); it.hasNext();)
            sessions << it.next().captured(1);
        if (sessions.isEmpty() || source.contains(QLatin1String("js/ui.js")))
            sessions << QStringLiteral("html");
        QSet<QString> texts;
        for (const QString& session : sessions)
            for (const QString& text : rows.value(session))
                texts.insert(text.trimmed());
        return texts;
    };

    QSet<QString> cliRows;
    const QString cliTable = kRoot + QStringLiteral("/src/cli/CliText.cpp");
    for (const QString& text : cppLiterals(readText(cliTable)))
        cliRows.insert(text);

    QStringList missing;
    for (const QString& file : filesUnder(QStringLiteral("src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")})) {
        if (file == cliTable)
            continue;
        const bool cli = file.contains(QStringLiteral("/src/cli/"));
        for (const QString& text : cppLiterals(readText(file))) {
            if (!hasChinese(text) || kDataTexts.contains(text.trimmed()) || programRows.contains(text)
                || (cli && cliRows.contains(text)))
                continue;
            missing << QDir(kRoot).relativeFilePath(file) + QStringLiteral(": ") + text;
        }
    }
    for (const QString& file : filesUnder(QStringLiteral("html"), {QStringLiteral("*.htm"), QStringLiteral("*.js")})) {
        const QString source = readText(file);
        const QSet<QString> shipped = pageRows(source);
        const QStringList texts = file.endsWith(QLatin1String(".js")) ? jsLiterals(source) : pageTexts(source);
        for (const QString& text : texts) {
            const QString shown = text.trimmed();
            if (!hasChinese(shown) || kDataTexts.contains(shown) || shipped.contains(shown))
                continue;
            missing << QDir(kRoot).relativeFilePath(file) + QStringLiteral(": ") + shown;
        }
    }
    missing.removeDuplicates();
    EXPECT_TRUE(missing.isEmpty()) << "texts without an English row in html/language/english.tsv:\n"
                                   << missing.join(QLatin1Char('\n')).toStdString();
}

// The colour modes name the colour of the text first in Chinese and last in
// English: "白底黑字" is black text on white.
TEST(EnglishRows, ColourModesSayWhatPrints)
{
    const QStringList lines = readText(kRoot + QStringLiteral("/html/language/english.tsv")).split(QLatin1Char('\n'));
    QHash<QString, QString> english; // session + Chinese -> English
    for (const QString& line : lines) {
        const QStringList f = line.split(QLatin1Char('\t'));
        if (f.size() == 4)
            english.insert(f[0] + QLatin1Char('|') + f[2], f[3]);
    }
    for (const QString& session : {QStringLiteral("static"), QStringLiteral("html")}) {
        SCOPED_TRACE(session.toStdString());
        EXPECT_EQ(english.value(session + QStringLiteral("|白底黑字")), QStringLiteral("black on white"));
        EXPECT_EQ(english.value(session + QStringLiteral("|黑底白字")), QStringLiteral("white on black"));
    }
}

} // namespace
