#include "document/LabelFile.h"

#include "document/DataTable.h"
#include "document/LabelDatabase.h"
#include "document/LabelFileEncoding.h"
#include "platform/Folders.h"
#include "platform/SqliteStatement.h"

#include <QFile>

#include <sqlite3.h>

namespace tessaryn {

namespace {

const QString kResourceTable = QStringLiteral("label_resource");
const QString kPreviewName = QStringLiteral("label_image");

// Statements whose failure is expected (the table exists already, the table
// is missing) run through here and are ignored.
void tryExec(sqlite3* db, const char* sql)
{
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

bool run(SqliteStatement& statement, QString* error)
{
    statement.step();
    if (statement.isValid() && statement.lastResult() == SQLITE_DONE)
        return true;
    if (error)
        *error = statement.errorText();
    return false;
}

QStringList namesIn(sqlite3* db, StoredEncoding encoding)
{
    QStringList names;
    SqliteStatement query(db, "select name from label_resource", encoding);
    while (query.step())
        names << query.columnText(0);
    return names;
}

} // namespace

QStringList LabelFile::resourceNames(const QString& path)
{
    LabelDatabase db;
    if (!db.Open(path))
        return {};
    return namesIn(db.handle(), db.encoding());
}

bool LabelFile::save(const QString& path, const SaveRequest& request, QString* error)
{
    LabelDatabase db;
    if (!db.Open(path)) {
        if (error)
            *error = db.lastError();
        return false;
    }
    sqlite3* handle = db.handle();
    if (sqlite3_exec(handle, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        if (error)
            *error = QString::fromUtf8(sqlite3_errmsg(handle));
        return false;
    }
    const auto fail = [&](const QString& message) {
        if (error)
            *error = message;
        tryExec(handle, "ROLLBACK");
        return false;
    };

    // An older label file keeps its GBK text, so that its definition, data
    // and column names stay one encoding; every other file is UTF-8.
    const StoredEncoding encoding = db.encoding();
    if (encoding == StoredEncoding::Utf8)
        LabelFileEncoding::markUtf8(handle);
    const QStringList stored = namesIn(handle, encoding);
    tryExec(handle, "CREATE TABLE label_define(define text) ");
    SqliteStatement clear(handle, "delete from  label_define  ");
    if (!run(clear, error))
        return fail(error ? *error : QString());
    SqliteStatement insert(handle, "INSERT INTO  label_define (define ) VALUES (?)  ", encoding);
    insert.bind(1, request.definition);
    if (!run(insert, error))
        return fail(error ? *error : QString());

    // Pictures already in the file are not stored again; a picture whose
    // file has gone is skipped and the save goes on.
    QStringList keep;
    for (const Resource& picture : request.pictures) {
        keep << picture.name;
        if (!stored.contains(picture.name) && QFile::exists(NormalizeSeparators(picture.file)))
            db.PutResource(kResourceTable, picture.name, picture.file);
    }
    tryExec(handle, "CREATE TABLE label_resource(name  text , data  blob) ");
    QString placeholders;
    for (int i = 0; i < keep.size(); ++i)
        placeholders += QStringLiteral(",?");
    SqliteStatement prune(handle, QStringLiteral("delete from label_resource where name not in ( '' ")
                                      + placeholders + QStringLiteral(")"),
                          encoding);
    for (int i = 0; i < keep.size(); ++i)
        prune.bind(i + 1, keep[i]);
    if (!run(prune, error))
        return fail(error ? *error : QString());

    if (request.clearData)
        tryExec(handle, "delete from mirovel_data");
    DataTable::ensure(db);
    if (!request.previewFile.isEmpty() && QFile::exists(request.previewFile))
        db.PutResource(kResourceTable, kPreviewName, request.previewFile);

    if (sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail(QString::fromUtf8(sqlite3_errmsg(handle)));
    return true;
}

std::optional<QString> LabelFile::readDefinition(const QString& path)
{
    sqlite3* db = nullptr;
    // Read-only: opening must never create or change a file.
    if (sqlite3_open_v2(NormalizeSeparators(path).toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr)
        != SQLITE_OK) {
        sqlite3_close(db);
        return std::nullopt;
    }
    std::optional<QString> text;
    {
        SqliteStatement query(db, "SELECT define FROM  label_define ", LabelFileEncoding::detect(db));
        if (query.isValid()) {
            text = QString();
            if (query.columnCount() > 0 && query.step())
                text = query.columnText(0);
        }
    }
    sqlite3_close(db);
    return text;
}

} // namespace tessaryn
