/*
 * Reads one sheet of an OpenDocument spreadsheet from its content.xml into rows of displayed text.
 * The archive must hold content.xml and a mimetype entry that names a spreadsheet. read scans
 * content.xml twice. A first pass collects table names to resolve the wanted sheet's index. A
 * second pass walks only that table, tracking element depth to know where it ends, gathering each
 * cell's paragraphs and handing filled cells and row ends, with their repeat counts, to SheetRows.
 */
#include "document/import/OdsReader.h"

#include "document/import/SheetRows.h"
#include "document/import/SheetXmlReader.h"
#include "document/import/ZipEntryReader.h"
#include "platform/Translator.h"


namespace tessaryn {

namespace {

const QString kTableNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
const QString kTextNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");

QString notSpreadsheet()
{
    return Translate(QStringLiteral("文件不是有效的 OpenDocument 电子表格(.ods)"));
}

bool isSpreadsheet(ZipEntryReader& zip)
{
    if (!zip.isOpen() || !zip.contains(QStringLiteral("content.xml")))
        return false;
    QString ignored;
    const std::optional<QByteArray> mimetype = zip.read(QStringLiteral("mimetype"), &ignored);
    return mimetype && mimetype->trimmed() == "application/vnd.oasis.opendocument.spreadsheet";
}

int repeatOf(const QXmlStreamReader& xml, const QString& attribute)
{
    // A missing, unparsable, zero or negative count means the element appears once.
    const int n = xml.attributes().value(kTableNs, attribute).toInt();
    return n > 0 ? n : 1;
}

// The shown text of one paragraph: spans, links, spaces (text:s), tabs and
// line breaks, without annotations.
void appendParagraph(SheetXmlReader& xml, QString& text)
{
    // Depth starts at one for the paragraph whose start the caller has already read, and the loop
    // stops after its matching end, leaving the reader just past the paragraph.
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        xml.readNext();
        if (xml.isCharacters()) {
            text += xml.text();
        } else if (xml.isStartElement()) {
            ++depth;
            if (xml.name() == u"annotation" || xml.name() == u"note") {
                // skipCurrentElement also consumes the element's end, so the depth raised above is
                // lowered here instead of by an end token.
                xml.skipCurrentElement();
                --depth;
            } else if (xml.name() == u"s") {
                // A missing or zero count still gives one space, and a large count gives at most
                // 1000; names inside a paragraph are matched by local name only.
                const int count = xml.attributes().value(kTextNs, QStringLiteral("c")).toInt();
                text += QString(std::clamp(count, 1, 1000), u' ');
            } else if (xml.name() == u"tab") {
                text += u'\t';
            } else if (xml.name() == u"line-break") {
                text += u'\n';
            }
        } else if (xml.isEndElement()) {
            --depth;
        }
    }
}

} // namespace

QStringList OdsReader::sheetNames(const QString& path)
{
    ZipEntryReader zip(path);
    QStringList names;
    QString error;
    // Any failure here yields an empty list and no reason.
    if (!isSpreadsheet(zip))
        return names;
    const std::optional<QByteArray> content = zip.read(QStringLiteral("content.xml"), &error);
    if (!content)
        return names;
    SheetXmlReader xml(*content);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.namespaceUri() == kTableNs && xml.name() == u"table")
            names << xml.attributes().value(kTableNs, QStringLiteral("name")).toString();
    }
    return names;
}

std::optional<ImportedTable> OdsReader::read(const QString& path, const QString& sheetName, QString* error)
{
    ZipEntryReader zip(path);
    return read(zip, sheetName, error);
}

std::optional<ImportedTable> OdsReader::read(ZipEntryReader& zip, const QString& sheetName, QString* error)
{
    const auto fail = [error](const QString& message) -> std::optional<ImportedTable> {
        if (error)
            *error = message;
        return std::nullopt;
    };
    if (!isSpreadsheet(zip))
        return fail(notSpreadsheet());
    QString message;
    const std::optional<QByteArray> content = zip.read(QStringLiteral("content.xml"), &message);
    if (!content)
        return fail(message);

    // Find the sheet: by name, or the first; a name given in another case
    // is taken when no sheet matches exactly.
    QStringList names;
    {
        SheetXmlReader scan(*content);
        while (!scan.atEnd()) {
            scan.readNext();
            if (scan.isStartElement() && scan.namespaceUri() == kTableNs && scan.name() == u"table")
                names << scan.attributes().value(kTableNs, QStringLiteral("name")).toString();
        }
        if (scan.hasError())
            return fail(scan.nestingExceeded() ? SheetXmlReader::nestingMessage() : notSpreadsheet());
    }
    if (names.isEmpty())
        return fail(Translate(QStringLiteral("工作簿中没有工作表")));
    // Example: with sheets "Data" and "data", the name "DATA" picks index 0, the first match
    // without regard to case; an empty name also picks index 0.
    qsizetype wanted = 0;
    if (!sheetName.isEmpty()) {
        wanted = names.indexOf(sheetName);
        for (qsizetype i = 0; wanted < 0 && i < names.size(); ++i) {
            if (names[i].compare(sheetName, Qt::CaseInsensitive) == 0)
                wanted = i;
        }
        if (wanted < 0)
            return fail(Translate(QStringLiteral("工作簿中没有名为“%1”的工作表，可选：%2"))
                            .arg(sheetName, names.join(QStringLiteral("、"))));
    }

    SheetRows rows;
    SheetXmlReader xml(*content);
    qsizetype tableIndex = -1;
    int tableDepth = 0; // > 0 inside the chosen table
    int column = 0;
    int rowRepeat = 1;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement()) {
            if (tableDepth > 0) {
                --tableDepth;
                if (xml.namespaceUri() == kTableNs && xml.name() == u"table-row") {
                    // endRow receives the row's repeat count, and a failure there stops the import
                    // with its message.
                    if (!rows.endRow(rowRepeat, &message))
                        return fail(message);
                }
                // Reading stops at the chosen table's end, so later sheets are never parsed.
                if (tableDepth == 0)
                    break;
            }
            continue;
        }
        if (!xml.isStartElement())
            continue;
        const bool table = xml.namespaceUri() == kTableNs;
        if (tableDepth == 0) {
            // Tables are counted in document order, as in the first pass, so this index lands on
            // the same table found there.
            if (table && xml.name() == u"table" && ++tableIndex == wanted)
                tableDepth = 1;
            continue;
        }
        ++tableDepth;
        if (table && xml.name() == u"table-row") {
            column = 0;
            rowRepeat = repeatOf(xml, QStringLiteral("number-rows-repeated"));
        } else if (table && (xml.name() == u"table-cell" || xml.name() == u"covered-table-cell")) {
            const int repeat = repeatOf(xml, QStringLiteral("number-columns-repeated"));
            QString text;
            int paragraphs = 0;
            // Every child start element is consumed through its end by appendParagraph or
            // skipCurrentElement, so the first end element met here is the cell's own.
            while (!xml.atEnd()) {
                xml.readNext();
                if (xml.isEndElement())
                    break; // the cell ends
                if (!xml.isStartElement())
                    continue;
                if (xml.namespaceUri() == kTextNs && xml.name() == u"p") {
                    // Each paragraph after the first is preceded by a line break.
                    if (paragraphs++ > 0)
                        text += u'\n';
                    appendParagraph(xml, text);
                } else {
                    xml.skipCurrentElement(); // annotations, drawings
                }
            }
            // Blank cells repeated to the sheet's edge cost nothing; filled
            // ones are placed one by one and stop at the column bound.
            if (!text.isEmpty()) {
                for (int i = 0; i < repeat; ++i) {
                    if (!rows.put(column + i, text, &message))
                        return fail(message);
                }
            }
            // Capping the column at 2^24 keeps the int from overflowing when many repeated blank
            // cells follow one another.
            column = int(std::min<qint64>(qint64(column) + repeat, 1 << 24));
            --tableDepth; // the cell's end was read above
        }
    }
    // A malformed or too deeply nested part is reported only after the loop, because atEnd also
    // turns true on an XML error.
    if (xml.hasError())
        return fail(xml.nestingExceeded() ? SheetXmlReader::nestingMessage() : notSpreadsheet());
    return rows.take();
}

} // namespace tessaryn
