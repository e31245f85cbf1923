#include "app/FontList.h"

#include "document/LabelDatabase.h"
#include "platform/Folders.h"
#include "platform/Settings.h"
#include "platform/SqliteStatement.h"

#include <QDateTime>
#include <QFontDatabase>
#include <QMutex>

#include <sqlite3.h>

namespace tessaryn {

namespace {

QMutex g_mutex;
QString g_cachedList;
bool g_cacheLoaded = false;

const char* const kChineseDefaults[] = {"黑体", "宋体", "楷体", "隶书", "新宋体", "微软雅黑", "华文宋体", "华文楷体"};
const char* const kLatinDefaults[] = {"Arial",  "Batang", "Courier New", "Impact", "Microsoft Sans Serif",
                                      "MS Reference Sans Serif", "Tahoma", "Verdana"};

void insertFont(sqlite3* db, const QString& name, int order)
{
    SqliteStatement insert(db, "insert into system_fonts ( name , charsetorder , lastdate) values (?, ?, '')");
    insert.bind(1, name);
    insert.bind(2, QString::number(order));
    insert.step();
}

QStringList queryNames(LabelDatabase& db)
{
    QStringList names;
    if (db.Execute(QStringLiteral("select name from system_fonts order by  lastdate desc , charsetorder asc , name asc"))) {
        for (int r = 0; r < db.RowCount(); ++r)
            names << db.Value(r, QStringLiteral("name"));
    }
    return names;
}

} // namespace

QString FontList::cachePath()
{
    return WritableConfigFolder() + QStringLiteral("appCache.db");
}

QString FontList::AllFontNames(bool forceRefresh)
{
    QMutexLocker lock(&g_mutex);
    if (!g_cacheLoaded) {
        g_cachedList = ReadConfig(QStringLiteral("fontlist"));
        g_cacheLoaded = true;
    }
    if (forceRefresh)
        g_cachedList.clear();
    if (!g_cachedList.isEmpty())
        return g_cachedList;

    LabelDatabase db;
    QStringList names;
    if (db.Open(cachePath())) {
        if (forceRefresh)
            db.Execute(QStringLiteral("drop table system_fonts"));
        names = queryNames(db);
        if (names.isEmpty()
            && db.Execute(QStringLiteral(
                " create table system_fonts ( name varchar(200)  , charsetorder int , lastdate varchar(20 ))"))) {
            sqlite3_exec(db.handle(), "BEGIN", nullptr, nullptr, nullptr);
            for (const QString& family : QFontDatabase::families()) {
                // Names beginning with a non-ASCII character (Chinese fonts)
                // sort after "z" in byte order and are listed first.
                insertFont(db.handle(), family, family.toUtf8() > QByteArray("z") ? 1 : 2);
            }
            if (CurrentLanguage() == QStringLiteral("Chinese")) {
                for (const char* name : kChineseDefaults)
                    insertFont(db.handle(), QString::fromUtf8(name), 1);
            }
            for (const char* name : kLatinDefaults)
                insertFont(db.handle(), QString::fromUtf8(name), 2);
            sqlite3_exec(db.handle(), "COMMIT", nullptr, nullptr, nullptr);
            names = queryNames(db);
        }
    }
    QString list;
    for (const QString& name : names)
        list += QLatin1Char(';') + name;
    list += CurrentLanguage() == QStringLiteral("Chinese") ? QStringLiteral(";【刷新系统字体】")
                                                           : QStringLiteral(";[refresh font list]");
    g_cachedList = list;
    WriteConfig(QStringLiteral("fontlist"), list);
    return list;
}

void FontList::MarkFontUsed(const QString& name)
{
    LabelDatabase db;
    if (!db.Open(cachePath()))
        return;
    SqliteStatement update(db.handle(), "update  system_fonts  set   lastdate =?  where  name=?");
    update.bind(1, QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    update.bind(2, name);
    update.step();
}

} // namespace tessaryn
