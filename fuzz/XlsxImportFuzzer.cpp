// The parts of an Excel workbook to import, given unpacked: the input is the
// worksheet's XML, then, each after a NUL byte, the shared strings, the
// styles, the workbook and the workbook's relationships. A part left out is
// a plain one that points at the worksheet (the shared strings and styles:
// none). The rows read are imported into a new label (one input in four, see
// ImportSupport.h).
#include "ImportSupport.h"

#include "document/import/XlsxReader.h"
#include "document/import/ZipEntryReader.h"

#include <QHash>

using namespace tessaryn;

namespace {

const char kWorkbook[] = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets></workbook>)";

const char kRelationships[] = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/></Relationships>)";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::setUp();
    const QList<QByteArray> pieces =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)).split('\0');
    const auto piece = [&](qsizetype i) { return i < pieces.size() ? std::optional(pieces[i]) : std::nullopt; };

    QHash<QString, QByteArray> parts;
    parts.insert(QStringLiteral("xl/worksheets/sheet1.xml"), pieces.value(0));
    if (const auto shared = piece(1))
        parts.insert(QStringLiteral("xl/sharedStrings.xml"), *shared);
    if (const auto styles = piece(2))
        parts.insert(QStringLiteral("xl/styles.xml"), *styles);
    parts.insert(QStringLiteral("xl/workbook.xml"), piece(3).value_or(QByteArray(kWorkbook)));
    parts.insert(QStringLiteral("xl/_rels/workbook.xml.rels"), piece(4).value_or(QByteArray(kRelationships)));

    ZipEntryReader archive(std::move(parts));
    QString error;
    const std::optional<ImportedTable> table = XlsxReader::read(archive, QString(), &error);
    if (table && fuzz::importsIntoLabel(data, size))
        fuzz::importIntoNewLabel(*table);
    return 0;
}
