#pragma once

#include <QByteArray>
#include <QString>
#include <sqlite3.h>

namespace tessaryn::test {

// Runs statements given as raw bytes, so a test can store GBK text exactly
// as older label files hold it.
inline bool execRawSql(const QString& file, const QByteArray& sql)
{
    sqlite3* db = nullptr;
    sqlite3_open(file.toUtf8().constData(), &db);
    const bool ok = sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// GBK bytes of the texts the older data label uses.
inline const QByteArray kGbkColumn("\xCF\xDF\xBA\xC5"); // 线号
inline const QByteArray kGbkMoney("\xC7\xAE");          // 钱, also valid UTF-8 (Ǯ)
inline const QByteArray kGbkLandRoute("\xC2\xBD\xC2\xB7"); // 陆路, also valid UTF-8 (½·)
inline const QByteArray kGbkSelect("\xD1\xA1\xD4\xF1"); // 选择

// An older label file with data, all text in GBK: a text object bound to the
// column 线号 with prefix "P-", records 陆路 (r1) and 钱 (r2), and the
// ordering " 线号 desc".
inline bool writeOlderDataLabel(const QString& file)
{
    const QByteArray define = QByteArray(R"({"printerType":"RM6420","dpi":8,"direction":0,"autoWidth":-1,)")
                              + R"("define":[{"shape":2,"textType":4,"prefix":"P-","value":"","dbcol":")"
                              + kGbkColumn + R"("}]})";
    const QByteArray metadata = QByteArray(R"([{"name":"mirovel_selected","label":")") + kGbkSelect
                                + R"(","datatype":"boolean","editable":true},{"name":")" + kGbkColumn
                                + R"(","label":")" + kGbkColumn + R"(","datatype":"string","editable":true}])";
    return execRawSql(file,
                      "CREATE TABLE label_define(define text);"
                      "insert into label_define values ('" + define + "');"
                      "create table mirovel_config ( key text not null, value text null );"
                      "insert into mirovel_config values ('metadata', '" + metadata + "');"
                      "insert into mirovel_config values ('dataOrderBy', ' " + kGbkColumn + " desc');"
                      "CREATE TABLE mirovel_data ( mirovel_id varchar(40) not null, mirovel_selected varchar(10) null, "
                      + kGbkColumn + " text null);"
                      "insert into mirovel_data values ('r1', '1', '" + kGbkLandRoute + "');"
                      "insert into mirovel_data values ('r2', '1', '" + kGbkMoney + "');");
}

} // namespace tessaryn::test
