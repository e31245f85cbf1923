#include "document/LabelFile.h"

#include "document/DataTable.h"
#include "document/LabelDatabase.h"
#include "document/LabelFileEncoding.h"
#include "platform/Folders.h"
#include "platform/SqliteConnection.h"
#include "platform/SqliteGuard.h"
#include "platform/SqliteRows.h"
#include "platform/SqliteStatement.h"
#include "platform/SqliteTransaction.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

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
    SqliteStatement query(db, "select name from label_resource", encoding);
    // No table yet means no pictures yet.
    return SqliteRows::firstColumn(query).value_or(QStringList());
}

} // namespace

bool LabelFile::isPictureFile(const QString& file)
{
    QImageReader reader(NormalizeSeparators(file));
    reader.setDecideFormatFromContent(true);
    return reader.canRead() && !reader.read().isNull();
}

QStringList LabelFile::resourceNames(const QString& path)
{
    // Only reads: asking what a file holds never creates one.
    const SqliteConnection db(path, SqliteConnection::Mode::ReadOnly);
    if (!db.isOpen())
        return {};
    return namesIn(db.handle(), LabelFileEncoding::detect(db.handle()));
}

bool LabelFile::copy(const QString& from, const QString& to, QString* error)
{
    const SqliteConnection source(from, SqliteConnection::Mode::ReadOnly);
    if (!source.isOpen()) {
        if (error)
            *error = source.errorText();
        return false;
    }
    if (QFileInfo::exists(NormalizeSeparators(to))) {
        if (error)
            *error = QStringLiteral("file exists");
        return false;
    }
    const SqliteConnection target(to, SqliteConnection::Mode::Create);
    if (!target.isOpen()) {
        if (error)
            *error = target.errorText();
        return false;
    }
    sqlite3_backup* backup = sqlite3_backup_init(target.handle(), "main", source.handle(), "main");
    if (!backup) {
        if (error)
            *error = QString::fromUtf8(sqlite3_errmsg(target.handle()));
        return false;
    }
    const int stepped = sqlite3_backup_step(backup, -1);
    const int finished = sqlite3_backup_finish(backup);
    if (stepped != SQLITE_DONE || finished != SQLITE_OK) {
        if (error)
            *error = QString::fromUtf8(sqlite3_errstr(stepped != SQLITE_DONE ? stepped : finished));
        return false;
    }
    return true;
}

bool LabelFile::save(const QString& path, const SaveRequest& request, QString* error)
{
    LabelDatabase db;
    if (!db.Open(path)) {
        if (error)
            *error = db.lastError();
        return false;
    }
    return write(db, request, error);
}

std::optional<QByteArray> LabelFile::saveImage(const QByteArray& start, const SaveRequest& request, QString* error)
{
    LabelDatabase db;
    if (!db.OpenImage(start)) {
        if (error)
            *error = db.lastError();
        return std::nullopt;
    }
    // Nothing else sees this database, so it keeps no journal.
    tryExec(db.handle(), "PRAGMA journal_mode = OFF");
    if (!write(db, request, error))
        return std::nullopt;
    QByteArray bytes = db.image();
    if (bytes.isEmpty()) {
        if (error)
            *error = QString::fromUtf8(sqlite3_errstr(SQLITE_NOMEM));
        return std::nullopt;
    }
    return bytes;
}

bool LabelFile::write(LabelDatabase& db, const SaveRequest& request, QString* error)
{
    sqlite3* handle = db.handle();
    SqliteTransaction transaction(handle);
    if (!transaction.isOpen()) {
        if (error)
            *error = transaction.errorText();
        return false;
    }
    const auto fail = [&](const QString& message) {
        if (error)
            *error = message;
        transaction.rollback();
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
        if (!stored.contains(picture.name) && QFile::exists(NormalizeSeparators(picture.file))
            && isPictureFile(picture.file))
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
    if (!request.preview.isEmpty())
        db.PutResourceBytes(kResourceTable, kPreviewName, request.preview);

    if (!transaction.commit())
        return fail(transaction.errorText());
    return true;
}

namespace {

enum class ReadOutcome { Read, NoDefinition, NeedsRollback, NotPlain };

ReadOutcome readDefinitionFrom(const QString& path, SqliteConnection::Mode mode, QString* text, QString* error)
{
    const SqliteConnection db(path, mode);
    if (!db.isOpen())
        return ReadOutcome::NoDefinition;
    if (!SqliteGuard::labelTablesArePlain(db.handle()))
        return ReadOutcome::NotPlain;
    ReadOutcome outcome = ReadOutcome::NoDefinition;
    SqliteStatement query(db.handle(), "SELECT define FROM  label_define ", LabelFileEncoding::detect(db.handle()));
    if (query.isValid()) {
        outcome = ReadOutcome::Read;
        text->clear();
        if (query.columnCount() > 0 && query.step())
            *text = query.columnText(0);
        else if (query.lastResult() != SQLITE_DONE && query.lastResult() != 0)
            outcome = ReadOutcome::NoDefinition;
        if (SqliteGuard::timedOut(query.lastResult()) && error)
            *error = SqliteGuard::timeoutMessage();
    }
    // A read-only connection cannot roll back the journal an interrupted
    // save left beside the file, so SQLite refuses to read it at all.
    if (outcome != ReadOutcome::Read && db.extendedErrorCode() == SQLITE_READONLY_ROLLBACK)
        outcome = ReadOutcome::NeedsRollback;
    return outcome;
}

} // namespace

std::optional<QString> LabelFile::readDefinition(const QString& path, QString* error)
{
    // Only a regular file can be a label; a pipe or a device would block
    // the open or read without end.
    if (const QFileInfo file(NormalizeSeparators(path)); file.exists() && !file.isFile()) {
        if (error)
            *error = QStringLiteral("不是标签文件");
        return std::nullopt;
    }
    QString text;
    // Read-only first: opening must never create or change a file.
    ReadOutcome outcome = readDefinitionFrom(path, SqliteConnection::Mode::ReadOnly, &text, error);
    if (outcome == ReadOutcome::NeedsRollback) {
        const QFileInfo file(NormalizeSeparators(path));
        const QFileInfo folder(file.absolutePath());
        // The journal holds the contents before the interrupted save; rolling
        // it back restores them and removes the journal.
        if (file.isWritable() && folder.isWritable())
            outcome = readDefinitionFrom(path, SqliteConnection::Mode::ReadWrite, &text, error);
        if (outcome == ReadOutcome::NeedsRollback && error)
            *error = QStringLiteral("上次保存这个标签文件时被中断，需要恢复后才能打开。"
                                    "请让该文件和它所在的文件夹可以写入，然后重新打开它。");
    }
    if (outcome == ReadOutcome::NotPlain && error)
        *error = SqliteGuard::notPlainMessage();
    if (outcome != ReadOutcome::Read)
        return std::nullopt;
    return text;
}

} // namespace tessaryn
