#include "platform/Translator.h"

#include "platform/Folders.h"
#include "platform/Settings.h"
#include "platform/SqliteConnection.h"
#include "platform/SqliteStatement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

namespace tessaryn {

namespace {

const QString kChinese = QStringLiteral("Chinese");
const QString kEnglish = QStringLiteral("English");
// Menu entries from this id on are the window framework's own commands.
constexpr int kFirstFrameworkCommand = 57617;

QMutex g_mutex;
QHash<QString, QString> g_map;
bool g_shippedOnly = false;

QString lookupKey(const QString& group, const QString& resourceId, const QString& text,
                  const QString& language)
{
    const bool useId = !resourceId.isEmpty() && resourceId != QStringLiteral("-1");
    return group + QLatin1Char(':') + (useId ? resourceId : text) + QLatin1Char(':') + language;
}

SqliteConnection openDatabase()
{
    const QString path = LanguageDatabasePath();
    MakeFolders(QFileInfo(path).absolutePath());
    SqliteConnection db(path, SqliteConnection::Mode::Create);
    // Fails harmlessly once the table is there.
    db.exec("CREATE TABLE language ( session text not null, resourceid text null, str  text not null, "
            "Chinese text  null, English text null )");
    return db;
}

// In the shipped rows a backslash followed by n, r or t stands for a line
// break, a carriage return or a tab; followed by any other character, for
// that character.
QString unescaped(const QString& field)
{
    QString out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == QLatin1Char('\\') && i + 1 < field.size()) {
            const QChar next = field[++i];
            out += next == QLatin1Char('n') ? QChar(QLatin1Char('\n'))
                 : next == QLatin1Char('r') ? QChar(QLatin1Char('\r'))
                 : next == QLatin1Char('t') ? QChar(QLatin1Char('\t'))
                                            : next;
        } else {
            out += field[i];
        }
    }
    return out;
}

// The English rows that ship with the program: one row a line, session,
// resource id, Chinese text and English text separated by tabs.
void loadShippedRows()
{
    QFile file(AssetFolder(QStringLiteral("html")) + QStringLiteral("language/english.tsv"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList f = line.split(QLatin1Char('\t'));
        if (f.size() != 4 || f[2].isEmpty())
            continue;
        const QString str = unescaped(f[2]);
        g_map.insert(lookupKey(f[0], f[1], str, kChinese), str);
        g_map.insert(lookupKey(f[0], f[1], str, kEnglish), unescaped(f[3]));
    }
}

// The user's rows: texts met without a shipped row, and a translator's own
// English, which wins over the shipped one.
void loadAll(const SqliteConnection& db)
{
    SqliteStatement rows(db.handle(), "select * from language");
    while (rows.step()) {
        const QString group = rows.columnText("session");
        const QString id = rows.columnText("resourceid");
        const QString str = rows.columnText("str");
        const QString english = rows.columnText("English");
        const QString englishKey = lookupKey(group, id, str, kEnglish);
        if (!english.isEmpty() || !g_map.contains(englishKey)) {
            g_map.insert(lookupKey(group, id, str, kChinese), rows.columnText("Chinese"));
            g_map.insert(englishKey, english);
        }
    }
}

bool isFrameworkMenuCommand(const QString& group, const QString& resourceId)
{
    if (group != QStringLiteral("菜单") || resourceId == QStringLiteral("-1"))
        return false;
    bool ok = false;
    const int id = resourceId.toInt(&ok);
    return ok && id >= kFirstFrameworkCommand;
}

} // namespace

QString LanguageDatabasePath()
{
    const QString html = AssetFolder(QStringLiteral("html"));
    // An installation is never written to: the rows a run adds go to the
    // user's data folder. A build tree links html/ to the sources: what a
    // run adds stays in the build tree and the sources stay as they were
    // checked out.
    if (!IsPortableLayout() || QFileInfo(QDir::cleanPath(html)).isSymLink())
        return WritableDataFolder() + QStringLiteral("language.db");
    const QString shipped = html + QStringLiteral("language/language.db");
    const QFileInfo info(shipped);
    if (info.exists() ? info.isWritable() : QFileInfo(info.absolutePath()).isWritable())
        return shipped;
    return WritableDataFolder() + QStringLiteral("html/language/language.db");
}

QString Translate(const QString& text)
{
    return LookupString(QStringLiteral("static"), QString(), text, CurrentLanguage());
}

QString LookupString(const QString& group, const QString& resourceId, const QString& text,
                     const QString& language)
{
    QMutexLocker lock(&g_mutex);
    if (g_map.isEmpty() && language == kChinese)
        return text;

    SqliteConnection db;
    if (g_map.isEmpty()) {
        loadShippedRows();
        if (g_shippedOnly) {
            g_map.insert(QString(), QString()); // loaded, even when nothing shipped
        } else {
            db = openDatabase();
            if (db.isOpen())
                loadAll(db);
        }
    }

    const QString key = lookupKey(group, resourceId, text, language);
    const auto found = g_map.constFind(key);
    if (found != g_map.constEnd())
        return found->isEmpty() ? text : *found;

    if (!g_shippedOnly && !isFrameworkMenuCommand(group, resourceId)) {
        if (!db.isOpen())
            db = openDatabase();
        if (db.isOpen()) {
            SqliteStatement insert(db.handle(), "insert into language (session, resourceid,str ,Chinese , English) "
                                                "values (?, ?, ?, ?, '')");
            insert.bind(1, group);
            insert.bind(2, resourceId);
            insert.bind(3, text);
            insert.bind(4, text);
            insert.step();
        }
        g_map.insert(key, text);
    }
    return text;
}

void UseShippedTranslationsOnly()
{
    QMutexLocker lock(&g_mutex);
    g_shippedOnly = true;
    g_map.clear();
}

void ClearTranslations()
{
    QMutexLocker lock(&g_mutex);
    g_map.clear();
}

} // namespace tessaryn
