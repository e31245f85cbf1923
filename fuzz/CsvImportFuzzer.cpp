// A delimited text file to import: decoded (UTF-8, UTF-16, GB18030), its
// dialect detected and its records split, as a comma and as a tab file,
// then imported into a new label (one input in four, see ImportSupport.h).
#include "ImportSupport.h"

#include "document/import/CsvReader.h"
#include "document/import/TextFileDecoder.h"

using namespace tessaryn;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::setUp();
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QString error;
    const std::optional<QString> text = TextFileDecoder::decode(bytes, &error);
    if (!text)
        return 0;
    for (const bool preferTab : {false, true}) {
        const std::optional<ImportedTable> table = CsvReader::parse(*text, preferTab, &error);
        if (!table)
            continue;
        if (!preferTab && fuzz::importsIntoLabel(data, size))
            fuzz::importIntoNewLabel(*table);
    }
    return 0;
}
