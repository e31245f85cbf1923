/*
 * Finds out what kind of data file a path names and hands it to the matching reader. The suffix
 * decides first. Only an unknown suffix makes kindByContent look at the first 16 bytes. There a
 * zip archive is an Excel workbook if it holds xl/workbook.xml and goes to the ODS reader
 * otherwise, SqliteTableReader tells an SQLite database from a label file, and anything
 * unrecognised is read as delimited text. kindName reports only the suffix-based kind, while
 * hasSheets and readFile also use the content.
 */
#include "document/import/ImportSource.h"

#include "document/import/CsvReader.h"
#include "document/import/OdsReader.h"
#include "document/import/SqliteTableReader.h"
#include "document/import/XlsxReader.h"
#include "document/import/ZipEntryReader.h"
#include "platform/Translator.h"

#include <QFile>
#include <QFileInfo>

namespace tessaryn {

namespace {

enum class Kind { Text, Xlsx, Ods, Label, Sqlite, OldExcel, Unknown };

Kind kindByName(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"csv" || suffix == u"tsv" || suffix == u"txt" || suffix == u"tab")
        return Kind::Text;
    if (suffix == u"xlsx" || suffix == u"xlsm")
        return Kind::Xlsx;
    if (suffix == u"ods")
        return Kind::Ods;
    if (suffix == u"kql")
        return Kind::Label;
    if (suffix == u"db" || suffix == u"sqlite" || suffix == u"sqlite3" || suffix == u"db3")
        return Kind::Sqlite;
    if (suffix == u"xls")
        return Kind::OldExcel;
    return Kind::Unknown;
}

Kind kindByContent(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Kind::Text; // the text reader says why it cannot be read
    const QByteArray head = file.read(16);
    file.close();
    if (head.startsWith("PK\x03\x04")) {
        ZipEntryReader zip(path);
        if (zip.contains(QStringLiteral("xl/workbook.xml")))
            return Kind::Xlsx;
        // Any other zip is left to OdsReader, which refuses it with its own message unless it
        // carries the spreadsheet mimetype entry.
        return Kind::Ods;
    }
    // The whole 16-byte header, including its terminating zero, must match, so a file shorter than
    // 16 bytes never counts as SQLite.
    if (head == QByteArray("SQLite format 3\0", 16))
        return SqliteTableReader::isLabelFile(path) ? Kind::Label : Kind::Sqlite;
    if (head.startsWith("\xD0\xCF\x11\xE0"))
        return Kind::OldExcel;
    return Kind::Text;
}

} // namespace

QString ImportSource::kindName(const QString& path)
{
    switch (kindByName(path)) {
    case Kind::Text: return QStringLiteral("text");
    case Kind::Xlsx: return QStringLiteral("excel");
    case Kind::Ods: return QStringLiteral("ods");
    case Kind::Label: return QStringLiteral("label");
    case Kind::Sqlite: return QStringLiteral("sqlite");
    case Kind::OldExcel:
    case Kind::Unknown: break;
    }
    return {};
}

bool ImportSource::hasSheets(const QString& path)
{
    // Example: "export.dat" has no known suffix, so an SQLite header inside it makes it Sqlite and
    // it offers tables, while a label file found the same way offers none.
    const Kind kind = kindByName(path) == Kind::Unknown ? kindByContent(path) : kindByName(path);
    return kind == Kind::Xlsx || kind == Kind::Ods || kind == Kind::Sqlite;
}

std::optional<ImportedTable> ImportSource::readFile(const QString& path, const QString& sheet, QString* error)
{
    const QFileInfo info(path);
    // Directories and missing paths are turned away before any reader opens them.
    if (!info.isFile()) {
        if (error)
            *error = Translate(QStringLiteral("指定的文件不存在")) + QLatin1Char('\n') + path;
        return std::nullopt;
    }
    Kind kind = kindByName(path);
    if (kind == Kind::Unknown)
        kind = kindByContent(path);
    switch (kind) {
    case Kind::Xlsx:
        return XlsxReader::read(path, sheet, error);
    case Kind::Ods:
        return OdsReader::read(path, sheet, error);
    case Kind::Label:
        return SqliteTableReader::readLabelData(path, error);
    case Kind::Sqlite:
        return SqliteTableReader::read(path, sheet, error);
    case Kind::OldExcel:
        if (error)
            *error = Translate(QStringLiteral("不支持旧版 Excel 文件(.xls)，请另存为 .xlsx 后再导入"));
        return std::nullopt;
    case Kind::Text:
    case Kind::Unknown:
        break;
    }
    return CsvReader::readFile(path, error);
}

} // namespace tessaryn
