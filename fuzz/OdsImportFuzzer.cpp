// The content of an OpenDocument spreadsheet to import, given unpacked: the
// input is content.xml, optionally followed by a NUL byte and the name of
// the sheet to read (the first sheet without one). The rows read are
// imported into a new label (one input in four, see ImportSupport.h).
#include "ImportSupport.h"

#include "document/import/OdsReader.h"
#include "document/import/ZipEntryReader.h"

#include <QHash>

using namespace tessaryn;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::setUp();
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype split = input.indexOf('\0');
    QHash<QString, QByteArray> parts;
    parts.insert(QStringLiteral("mimetype"), QByteArrayLiteral("application/vnd.oasis.opendocument.spreadsheet"));
    parts.insert(QStringLiteral("content.xml"), split < 0 ? input : input.left(split));
    const QString sheet = split < 0 ? QString() : QString::fromUtf8(input.mid(split + 1));

    ZipEntryReader archive(std::move(parts));
    QString error;
    const std::optional<ImportedTable> table = OdsReader::read(archive, sheet, &error);
    if (table && fuzz::importsIntoLabel(data, size))
        fuzz::importIntoNewLabel(*table);
    return 0;
}
