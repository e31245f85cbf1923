#include "document/LabelFileEncoding.h"

#include <sqlite3.h>

namespace tessaryn {

namespace {

// Stored in the SQLite header ("application_id"): the texts of this label
// file are UTF-8. Older label files leave it 0.
constexpr int kUtf8Mark = 0x54535259;

// Every text value the statement returns, as stored bytes.
void collect(sqlite3* db, const char* sql, StoredEncodingEvidence& evidence, int rowLimit)
{
    if (evidence.isSettled())
        return;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return;
    }
    const int columns = sqlite3_column_count(stmt);
    for (int row = 0; row < rowLimit && !evidence.isSettled() && sqlite3_step(stmt) == SQLITE_ROW; ++row) {
        for (int c = 0; c < columns; ++c) {
            if (sqlite3_column_type(stmt, c) != SQLITE_TEXT)
                continue;
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
            if (text)
                evidence.add(QByteArrayView(text, sqlite3_column_bytes(stmt, c)));
        }
    }
    sqlite3_finalize(stmt);
}

int applicationId(sqlite3* db)
{
    sqlite3_stmt* stmt = nullptr;
    int id = 0;
    if (sqlite3_prepare_v2(db, "PRAGMA application_id", -1, &stmt, nullptr) == SQLITE_OK
        && sqlite3_step(stmt) == SQLITE_ROW)
        id = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    return id;
}

} // namespace

StoredEncoding LabelFileEncoding::detect(sqlite3* db)
{
    if (!db)
        return StoredEncoding::Utf8;
    StoredEncodingEvidence evidence;
    // The definition is rewritten by every save, so it shows whether a
    // program writing GBK has saved the file since we marked it.
    collect(db, "select define from label_define", evidence, 1);
    if (evidence.isSettled())
        return evidence.decide();
    if (applicationId(db) == kUtf8Mark)
        return StoredEncoding::Utf8;
    collect(db, "select sql from sqlite_master where type='table' and name='mirovel_data'", evidence, 1);
    collect(db, "select key, value from mirovel_config", evidence, 1000);
    // Data values last; a bounded sample keeps opening a large file quick.
    collect(db, "select * from mirovel_data", evidence, 5000);
    return evidence.decide();
}

void LabelFileEncoding::markUtf8(sqlite3* db)
{
    if (db && applicationId(db) != kUtf8Mark)
        sqlite3_exec(db, "PRAGMA application_id = 1414746713", nullptr, nullptr, nullptr);
}

} // namespace tessaryn
