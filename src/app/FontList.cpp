/*
 * Builds the ";"-separated font list the pages offer and records when fonts are used. The list is
 * kept in three places: a process-wide string guarded by a mutex, the fontlist config value, and a
 * system_fonts table in appCache.db that holds each name with a group (1 Chinese, 2 the rest) and
 * the time it was last applied. AllFontNames returns the cached string when it is not empty and
 * otherwise rebuilds it from the table, filling the table from QFontDatabase when it is empty.
 * MarkFontUsed only stamps the table, so its effect on the order shows once the list is rebuilt.
 */
#include "app/FontList.h"

#include "document/LabelDatabase.h"
#include "platform/Folders.h"
#include "platform/Settings.h"
#include "platform/SqliteStatement.h"
#include "platform/SqliteTransaction.h"

#include <QCollator>
#include <QDateTime>
#include <QFontDatabase>
#include <QHash>
#include <QMutex>

#include <sqlite3.h>

namespace tessaryn {

namespace {

// Guards the two globals below; AllFontNames holds it for the whole build, database work included.
QMutex g_mutex;
QString g_cachedList;
// The config value is read only on the first call; after that the string in memory is used.
bool g_cacheLoaded = false;

const char* const kChineseDefaults[] = {"黑体", "宋体", "楷体", "隶书", "新宋体", "微软雅黑", "华文宋体", "华文楷体"};
const char* const kLatinDefaults[] = {"Arial",  "Batang", "Courier New", "Impact", "Microsoft Sans Serif",
                                      "MS Reference Sans Serif", "Tahoma", "Verdana"};

void insertFont(sqlite3* db, const QString& name, int order)
{
    // lastdate starts as '', which sorts after any timestamp.
    SqliteStatement insert(db, "insert into system_fonts ( name , charsetorder , lastdate) values (?, ?, '')");
    insert.bind(1, name);
    insert.bind(2, QString::number(order));
    insert.step();
}

// Fonts used last come first, then Chinese fonts, then the rest. Within a
// group names sort as people read them: Chinese names by pinyin, Latin names
// alphabetically whatever their letter case.
QStringList queryNames(LabelDatabase& db)
{
    struct Row {
        QString name;
        int order;
        QString lastdate;
    };
    // When the select fails because there is no table yet, rows stay empty and the caller creates
    // the table.
    std::vector<Row> rows;
    if (db.Execute(QStringLiteral("select name, charsetorder, lastdate from system_fonts"))) {
        for (int r = 0; r < db.RowCount(); ++r)
            rows.push_back({db.Value(r, QStringLiteral("name")), db.Value(r, QStringLiteral("charsetorder")).toInt(),
                            db.Value(r, QStringLiteral("lastdate"))});
    }
    QCollator collator(QLocale(QLocale::Chinese, QLocale::China));
    std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
        if (a.lastdate != b.lastdate)
            return a.lastdate > b.lastdate; // "YYYY-MM-DD hh:mm:ss" sorts as text; never used ("") last
        if (a.order != b.order)
            return a.order < b.order;
        // Names the collator finds equal fall back to code-unit order, so equal readings still get
        // a fixed order.
        const int byReading = collator.compare(a.name, b.name);
        return byReading != 0 ? byReading < 0 : a.name < b.name;
    });
    QStringList names;
    for (const Row& row : rows)
        names << row.name;
    return names;
}

// When each font was last applied, for the fonts that have been.
QHash<QString, QString> usageOf(LabelDatabase& db)
{
    QHash<QString, QString> used;
    if (db.Execute(QStringLiteral("select name, lastdate from system_fonts where lastdate <> ''"))) {
        for (int r = 0; r < db.RowCount(); ++r)
            used.insert(db.Value(r, QStringLiteral("name")), db.Value(r, QStringLiteral("lastdate")));
    }
    return used;
}

} // namespace

QString FontList::cachePath()
{
    return WritableCacheFolder() + QStringLiteral("appCache.db");
}

QString FontList::AllFontNames(bool forceRefresh)
{
    QMutexLocker lock(&g_mutex);
    if (!g_cacheLoaded) {
        g_cachedList = ReadConfig(QStringLiteral("fontlist"));
        g_cacheLoaded = true;
    }
    // Clearing after the load makes a forced call always reach the database.
    if (forceRefresh)
        g_cachedList.clear();
    if (!g_cachedList.isEmpty())
        return g_cachedList;

    LabelDatabase db;
    QStringList names;
    if (db.Open(cachePath())) {
        // A refresh finds the installed fonts again but keeps which of
        // them were used last.
        QHash<QString, QString> used;
        // The usage is read before the drop, which loses it; the select on the missing table then
        // yields no names, so the rebuild runs.
        if (forceRefresh) {
            used = usageOf(db);
            db.Execute(QStringLiteral("drop table system_fonts"));
        }
        names = queryNames(db);
        // When the create fails, names stay empty and the list holds only the refresh entry.
        if (names.isEmpty()
            && db.Execute(QStringLiteral(
                " create table system_fonts ( name varchar(200)  , charsetorder int , lastdate varchar(20 ))"))) {
            // All inserts and usage restores go into one transaction, which is committed before
            // the sorted names are read back.
            SqliteTransaction transaction(db.handle());
            for (const QString& family : QFontDatabase::families()) {
                // Names beginning with a non-ASCII character (Chinese fonts)
                // are listed first.
                const bool chinese = !family.isEmpty() && family.front().unicode() >= 0x80;
                insertFont(db.handle(), family, chinese ? 1 : 2);
            }
            // The default names are inserted whether or not they are installed, and the Chinese
            // ones only when the interface is Chinese.
            if (CurrentLanguage() == QStringLiteral("Chinese")) {
                for (const char* name : kChineseDefaults)
                    insertFont(db.handle(), QString::fromUtf8(name), 1);
            }
            for (const char* name : kLatinDefaults)
                insertFont(db.handle(), QString::fromUtf8(name), 2);
            // The old times are restored by name, so a used font that is no longer installed
            // matches no row and its time is lost.
            for (auto it = used.cbegin(); it != used.cend(); ++it) {
                SqliteStatement keep(db.handle(), "update  system_fonts  set   lastdate =?  where  name=?");
                keep.bind(1, it.value());
                keep.bind(2, it.key());
                keep.step();
            }
            transaction.commit();
            names = queryNames(db);
        }
    }
    QString list;
    for (const QString& name : names)
        list += QLatin1Char(';') + name;
    list += CurrentLanguage() == QStringLiteral("Chinese") ? QStringLiteral(";【刷新系统字体】")
                                                           : QStringLiteral(";[refresh font list]");
    g_cachedList = list;
    // The list is saved even when the database did not open, and it then holds only the refresh
    // entry.
    WriteConfig(QStringLiteral("fontlist"), list);
    return list;
}

void FontList::MarkFontUsed(const QString& name)
{
    LabelDatabase db;
    if (!db.Open(cachePath()))
        return;
    SqliteStatement update(db.handle(), "update  system_fonts  set   lastdate =?  where  name=?");
    // This format sorts as text in time order, which the lastdate comparison in queryNames relies
    // on.
    update.bind(1, QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    update.bind(2, name);
    update.step();
}

} // namespace tessaryn
