/*
 * Runs an import that a JSON data-source definition describes, and answers the import dialog's
 * listing questions. run reads the table through read, then makes sure the label has a file. It
 * passes the table to DataImporter together with the header and replace choices, and finally
 * stores the definition without its password. read picks a file reader or an ODBC reader from the
 * "type" member. headerMode turns the "header" member into a mode, and sheetNames lists the sheets
 * or tables that a file offers.
 */
#include "document/import/DataSourceImport.h"

#include "document/CTessarynDoc.h"
#include "document/import/ImportSource.h"
#include "document/import/OdbcReader.h"
#include "document/import/OdsReader.h"
#include "document/import/SqliteTableReader.h"
#include "document/import/XlsxReader.h"
#include "platform/Folders.h"
#include "platform/Translator.h"

#include <QFileInfo>

namespace tessaryn {

namespace {

QString text(const Json::Value& define, const char* key)
{
    const Json::Value& value = define[key];
    // Missing or non-string members read as an empty string.
    return value.isString() ? QString::fromStdString(value.asString()) : QString();
}

} // namespace

bool DataSourceImport::run(CTessarynDoc& document, const Json::Value& define, ImportSummary* summary, QString* error)
{
    const auto fail = [error](const QString& message) {
        if (error)
            *error = message;
        return false;
    };
    QString message;
    const std::optional<ImportedTable> table = read(define, &message);
    if (!table)
        return fail(message);

    // Records live in the label file: a label never saved gets a temporary one.
    if (document.PathName().isEmpty() && document.TempSave().isEmpty())
        return fail(Translate(QStringLiteral("无法保存标签文件")));
    ImportOptions options;
    options.header = headerMode(define);
    // Only a JSON boolean true asks for replacement; any other value adds to the existing records.
    options.replace = define["replace"].isBool() && define["replace"].asBool();
    if (!DataImporter::importInto(document.PathName(), *table, options, summary, &message))
        return fail(message);

    // The password served the connection; the label never stores it.
    Json::Value kept = define;
    kept.removeMember("password");
    document.setDataSourceDefine(kept);
    // The data file name is the label's base name with ".json"; for example, "box.lbl" gives
    // "box.json".
    document.settings().datafile = QFileInfo(document.PathName()).completeBaseName() + QStringLiteral(".json");
    document.recordChange(QStringLiteral("导入数据"));
    return true;
}

std::optional<ImportedTable> DataSourceImport::read(const Json::Value& define, QString* error)
{
    // A definition that is not an object, or that has an unknown type, ends with the format error
    // below.
    const QString type = define.isObject() ? text(define, "type") : QString();
    QString message;
    std::optional<ImportedTable> table;
    if (type == QLatin1String("file")) {
        table = ImportSource::readFile(NormalizeSeparators(text(define, "file")), text(define, "sheet"), &message);
    } else if (type == QLatin1String("odbc")) {
        OdbcReader::Source source;
        source.dsn = text(define, "dsn");
        source.user = text(define, "user");
        source.password = text(define, "password");
        source.table = text(define, "table");
        table = OdbcReader::read(source, &message);
    } else {
        message = Translate(QStringLiteral("数据源定义格式错误"));
    }
    // The error is written only when no table was read.
    if (!table && error)
        *error = message;
    return table;
}

HeaderMode DataSourceImport::headerMode(const Json::Value& define)
{
    const Json::Value& value = define.isObject() ? define["header"] : Json::Value::nullSingleton();
    if (value.isBool())
        return value.asBool() ? HeaderMode::Present : HeaderMode::Absent;
    return HeaderMode::Detect;
}

QStringList DataSourceImport::sheetNames(const QString& path)
{
    // The suffix is lowercased, so "Book.XLSX" is also read as a workbook.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("xlsx") || suffix == QLatin1String("xlsm"))
        return XlsxReader::sheetNames(path);
    if (suffix == QLatin1String("ods"))
        return OdsReader::sheetNames(path);
    // Any other file is treated as an SQLite database. A label file lists no tables, and a file
    // that cannot be read gives an empty list.
    if (SqliteTableReader::isLabelFile(path))
        return {};
    return SqliteTableReader::tableNames(path).value_or(QStringList());
}

QStringList DataSourceImport::OdbcSourceNames()
{
    return OdbcReader::sourceNames();
}

} // namespace tessaryn
