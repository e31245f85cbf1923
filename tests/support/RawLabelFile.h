#pragma once

#include <QByteArray>
#include <QString>
#include <sqlite3.h>

namespace tessaryn::test {

// Writes a label file holding nothing but a definition with exactly these
// bytes, the way older label files store GBK text.
inline void writeRawDefinition(const QString& file, const QByteArray& definition)
{
    sqlite3* db = nullptr;
    sqlite3_open(file.toUtf8().constData(), &db);
    sqlite3_exec(db, "CREATE TABLE label_define(define text)", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "insert into label_define values (?)", -1, &insert, nullptr);
    sqlite3_bind_text(insert, 1, definition.constData(), int(definition.size()), SQLITE_TRANSIENT);
    sqlite3_step(insert);
    sqlite3_finalize(insert);
    sqlite3_close(db);
}

} // namespace tessaryn::test
