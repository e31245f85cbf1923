// The bytes of a label file: opened, its records read, drawn and encoded
// for the printer as a user's "print" would.
#include "FuzzSupport.h"

#include <QFile>

using namespace tessaryn;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString folder = fuzz::setUp();
    const QString file = folder + QStringLiteral("input.kql");
    QFile::remove(file);
    QFile::remove(file + QStringLiteral("-journal"));
    {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly))
            return 0;
        out.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    CTessarynDoc document;
    if (!document.OpenLabel(file))
        return 0;
    loadDataRecords(document, file);
    fuzz::printEveryWay(document);
    return 0;
}
