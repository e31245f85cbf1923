/*
 * Turns one worksheet of an .xlsx archive into an ImportedTable. readWorkbook() pairs each sheet
 * listed in the workbook part with its part path, taken from the relationships part. read() then
 * picks the sheet by exact name, then by name regardless of case, and loads the shared strings and
 * cell style formats. It walks the sheet's XML, converts each <c> by its type, and hands the text
 * to SheetRows, which applies the import bounds. All XML goes through SheetXmlReader, so deep
 * nesting stops with its own message, and every failure comes back as nullopt with a translated
 * message.
 */
#include "document/import/XlsxReader.h"

#include "document/import/CellFormat.h"
#include "document/import/SheetRows.h"
#include "document/import/SheetXmlReader.h"
#include "document/import/ZipEntryReader.h"
#include "platform/Translator.h"

#include <QHash>
#include <vector>

namespace tessaryn {

namespace {

// One sheet as the workbook lists it: its shown name and the archive path of its XML, which is
// empty when its relationship id was not found.
struct SheetEntry {
    QString name;
    QString part; // path inside the archive
};

// What read() needs from the workbook part: the sheets in listed order, and whether date serials
// count from 1904.
struct Workbook {
    std::vector<SheetEntry> sheets;
    // Stays false when workbookPr is absent, or when its date1904 attribute is neither "1" nor
    // "true".
    bool date1904 = false;
};

QString notWorkbook()
{
    return Translate(QStringLiteral("文件不是有效的 Excel 工作簿(.xlsx)"));
}

bool isOn(QStringView value)
{
    // Only these two spellings count as on; any other value, or no value, is off.
    return value == u"1" || value == u"true";
}

// A relationship target is relative to the workbook's folder unless it
// starts at the root.
QString partPath(const QString& target)
{
    // A rooted target drops its slash, so "/xl/worksheets/sheet1.xml" becomes
    // "xl/worksheets/sheet1.xml".
    if (target.startsWith(u'/'))
        return target.mid(1);
    QString path = QStringLiteral("xl/") + target;
    // "../" never leaves the archive's own folders.
    QStringList parts;
    // For example, "xl/worksheets/../sheet2.xml" gives "xl/sheet2.xml". A ".." with nothing left
    // to remove is dropped, so "../../a.xml" gives "a.xml".
    for (const QString& piece : path.split(u'/')) {
        if (piece == QLatin1String(".."))
            parts.isEmpty() ? void() : parts.removeLast();
        else if (piece != QLatin1String(".") && !piece.isEmpty())
            parts << piece;
    }
    return parts.join(u'/');
}

std::optional<Workbook> readWorkbook(ZipEntryReader& zip, QString* error)
{
    // The workbook part is read only when the relationships part was, and a failed read leaves its
    // message in `error`.
    const std::optional<QByteArray> rels = zip.read(QStringLiteral("xl/_rels/workbook.xml.rels"), error);
    const std::optional<QByteArray> book = rels ? zip.read(QStringLiteral("xl/workbook.xml"), error) : std::nullopt;
    if (!book)
        return std::nullopt;
    QHash<QString, QString> targets;
    SheetXmlReader relsXml(*rels);
    // Each relationship id maps to a part path; when an id appears twice, the last target wins.
    while (!relsXml.atEnd()) {
        relsXml.readNext();
        if (relsXml.isStartElement() && relsXml.name() == u"Relationship") {
            const QXmlStreamAttributes a = relsXml.attributes();
            targets.insert(a.value(QLatin1String("Id")).toString(), partPath(a.value(QLatin1String("Target")).toString()));
        }
    }
    Workbook workbook;
    SheetXmlReader xml(*book);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"workbookPr") {
            workbook.date1904 = isOn(xml.attributes().value(QLatin1String("date1904")));
        } else if (xml.name() == u"sheet") {
            const QXmlStreamAttributes a = xml.attributes();
            QString id;
            // The r:id attribute is matched by its local name, so it is found whatever prefix its
            // namespace has.
            for (const QXmlStreamAttribute& attribute : a) {
                if (attribute.name() == u"id")
                    id = attribute.value().toString();
            }
            // An id with no relationship gives an empty part path.
            workbook.sheets.push_back({a.value(QLatin1String("name")).toString(), targets.value(id)});
        }
    }
    // An error in either reader fails the whole workbook; nesting past the bound gets its own
    // message.
    if (xml.hasError() || relsXml.hasError()) {
        if (error)
            *error = xml.nestingExceeded() || relsXml.nestingExceeded() ? SheetXmlReader::nestingMessage()
                                                                         : notWorkbook();
        return std::nullopt;
    }
    return workbook;
}

// The text of an <si> or <is>: its <t> runs, without phonetic guides.
QString readRichText(SheetXmlReader& xml)
{
    QString text;
    // The element's own name ends the loop, so the same code serves <si> and <is>.
    const QString end = xml.name().toString();
    // Counts open <rPh> elements; any <t> inside one of them is phonetic text and is left out.
    int phonetic = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == u"rPh")
                ++phonetic;
            else if (xml.name() == u"t" && phonetic == 0)
                text += xml.readElementText();
        } else if (xml.isEndElement()) {
            if (xml.name() == u"rPh")
                --phonetic;
            else if (xml.name() == end)
                break;
        }
    }
    return text;
}

std::optional<QStringList> readSharedStrings(ZipEntryReader& zip, QString* error)
{
    QStringList strings;
    // A workbook without this part has no shared strings. Only a part that is present but fails to
    // read or parse gives nullopt.
    if (!zip.contains(QStringLiteral("xl/sharedStrings.xml")))
        return strings;
    const std::optional<QByteArray> bytes = zip.read(QStringLiteral("xl/sharedStrings.xml"), error);
    if (!bytes)
        return std::nullopt;
    SheetXmlReader xml(*bytes);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"si") {
            QString text = readRichText(xml);
            // Each string is checked here as it is read, before any cell refers to it.
            if (text.size() > ImportLimits::kMaxCellChars) {
                if (error)
                    *error = Translate(QStringLiteral("单元格内容超过上限 %1 个字符")).arg(ImportLimits::kMaxCellChars);
                return std::nullopt;
            }
            // A string's position in this list is the index that cells of type "s" refer to.
            strings << text;
        }
    }
    if (xml.hasError()) {
        if (error)
            *error = xml.nestingExceeded() ? SheetXmlReader::nestingMessage() : notWorkbook();
        return std::nullopt;
    }
    return strings;
}

// The number format code of each cell style ("s" attribute), by index.
QStringList readStyleFormats(ZipEntryReader& zip, QString* error)
{
    QStringList formats;
    if (!zip.contains(QStringLiteral("xl/styles.xml")))
        return formats;
    const std::optional<QByteArray> bytes = zip.read(QStringLiteral("xl/styles.xml"), error);
    // A styles part that fails to read gives no formats, and number cells then use an empty format
    // code.
    if (!bytes)
        return formats;
    // Custom formats by id; each replaces the built-in code of the same id.
    QHash<int, QString> custom;
    SheetXmlReader xml(*bytes);
    bool inCellXfs = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == u"numFmt") {
                // A missing numFmtId reads as 0.
                custom.insert(xml.attributes().value(QLatin1String("numFmtId")).toInt(),
                              xml.attributes().value(QLatin1String("formatCode")).toString());
            } else if (xml.name() == u"cellXfs") {
                inCellXfs = true;
            } else if (inCellXfs && xml.name() == u"xf") {
                const int id = xml.attributes().value(QLatin1String("numFmtId")).toInt();
                formats << custom.value(id, CellFormat::builtinCode(id));
            }
        } else if (xml.isEndElement() && xml.name() == u"cellXfs") {
            inCellXfs = false;
        }
    }
    return formats;
}

// "BC12" -> 54 (0-based column); -1 when there is no column.
int columnOf(QStringView reference)
{
    int column = 0;
    qsizetype i = 0;
    for (; i < reference.size() && reference[i].isLetter(); ++i) {
        column = column * 26 + (reference[i].toUpper().unicode() - u'A' + 1);
        // The cap keeps a long run of letters from overflowing int.
        if (column > 1 << 20)
            return 1 << 20;
    }
    // For "BC12": B gives 2, then 2*26+3 = 55, and minus 1 gives 54. A reference that begins with
    // a digit gives -1.
    return i == 0 ? -1 : column - 1;
}

} // namespace

QStringList XlsxReader::sheetNames(const QString& path)
{
    ZipEntryReader zip(path);
    QStringList names;
    QString error;
    // Any failure gives an empty list, and the message is dropped.
    if (const std::optional<Workbook> book = zip.isOpen() ? readWorkbook(zip, &error) : std::nullopt) {
        for (const SheetEntry& sheet : book->sheets)
            names << sheet.name;
    }
    return names;
}

std::optional<ImportedTable> XlsxReader::read(const QString& path, const QString& sheetName, QString* error)
{
    ZipEntryReader zip(path);
    return read(zip, sheetName, error);
}

std::optional<ImportedTable> XlsxReader::read(ZipEntryReader& zip, const QString& sheetName, QString* error)
{
    const auto fail = [error](const QString& message) -> std::optional<ImportedTable> {
        if (error)
            *error = message;
        return std::nullopt;
    };
    // Checked first, so a file that is not an archive, or an archive without a workbook part, gets
    // the workbook message rather than a missing-part one.
    if (!zip.isOpen() || !zip.contains(QStringLiteral("xl/workbook.xml")))
        return fail(notWorkbook());
    QString message;
    const std::optional<Workbook> book = readWorkbook(zip, &message);
    if (!book)
        return fail(message);
    const SheetEntry* chosen = nullptr;
    QStringList names;
    for (const SheetEntry& sheet : book->sheets) {
        names << sheet.name;
        // An exact name wins; with an empty name, the first sheet is taken.
        if (!chosen && (sheetName.isEmpty() || sheet.name == sheetName))
            chosen = &sheet;
    }
    // Only when no name matched exactly is the first case-insensitive match taken.
    if (!chosen && !sheetName.isEmpty()) {
        for (const SheetEntry& sheet : book->sheets) {
            if (!chosen && sheet.name.compare(sheetName, Qt::CaseInsensitive) == 0)
                chosen = &sheet;
        }
    }
    // An empty name with no sheet chosen means the workbook lists no sheets.
    if (!chosen && sheetName.isEmpty())
        return fail(Translate(QStringLiteral("工作簿中没有工作表")));
    if (!chosen)
        return fail(Translate(QStringLiteral("工作簿中没有名为“%1”的工作表，可选：%2")).arg(sheetName, names.join(QStringLiteral("、"))));

    const std::optional<QStringList> shared = readSharedStrings(zip, &message);
    if (!shared)
        return fail(message);
    // Failing to read the styles does not stop the import; numbers then go through the empty
    // format code.
    const QStringList formats = readStyleFormats(zip, &message);
    const std::optional<QByteArray> bytes = zip.read(chosen->part, &message);
    if (!bytes)
        return fail(message);

    SheetRows rows;
    SheetXmlReader xml(*bytes);
    // `nextColumn` places a cell without an "r" reference right after the previous cell, starting
    // from 0 at each <row>.
    int nextColumn = 0;
    bool inRow = false;
    while (!xml.atEnd()) {
        xml.readNext();
        // Each </row> ends the row in SheetRows; a row with no non-empty cells adds nothing.
        if (xml.isEndElement() && xml.name() == u"row") {
            if (!rows.endRow(1, &message))
                return fail(message);
            inRow = false;
            continue;
        }
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"row") {
            inRow = true;
            nextColumn = 0;
            continue;
        }
        // <c> elements outside a <row> are ignored.
        if (!inRow || xml.name() != u"c")
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        const int referenced = columnOf(a.value(QLatin1String("r")));
        const int column = referenced >= 0 ? referenced : nextColumn;
        nextColumn = column + 1;
        const QString type = a.value(QLatin1String("t")).toString();
        // A missing "s" attribute reads as style 0.
        const int style = a.value(QLatin1String("s")).toInt();
        QString raw;
        QString text;
        bool inlineText = false;
        // Reads to the cell's own end tag: <v> holds the raw value and <is> holds inline rich
        // text. A formula <f> is skipped, so only its cached result in <v> counts.
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isEndElement() && xml.name() == u"c")
                break;
            if (!xml.isStartElement())
                continue;
            if (xml.name() == u"v") {
                raw = xml.readElementText();
            } else if (xml.name() == u"is") {
                text = readRichText(xml);
                inlineText = true;
            } else if (xml.name() == u"f") {
                xml.skipCurrentElement();
            }
        }
        // Inline text is used whatever the type attribute says.
        if (inlineText) {
            // text already read
        } else if (type == u"s") {
            bool ok = false;
            const int index = raw.toInt(&ok);
            // A shared-string index outside the list fails the whole file, not just this cell.
            if (!ok || index < 0 || index >= shared->size())
                return fail(notWorkbook());
            text = shared->at(index);
        } else if (type == u"b") {
            // Any raw value other than "1" reads as FALSE, including an empty one.
            text = raw == u"1" ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        } else if (type == u"str" || type == u"e" || type == u"d") {
            // Formula strings, errors and date strings are shown as stored.
            text = raw;
        } else if (!raw.isEmpty()) {
            bool ok = false;
            const double value = raw.toDouble(&ok);
            const QString code = style >= 0 && style < formats.size() ? formats[style] : QString();
            text = ok ? CellFormat::format(value, code, book->date1904) : raw;
        }
        // put() drops empty text, so a cell with no value leaves a gap that later cells pad.
        if (!rows.put(column, text, &message))
            return fail(message);
    }
    // An error ends the loop through atEnd(), so it is checked only once, here.
    if (xml.hasError())
        return fail(xml.nestingExceeded() ? SheetXmlReader::nestingMessage() : notWorkbook());
    return rows.take();
}

} // namespace tessaryn
