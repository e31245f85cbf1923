// The bytes of a label file: opened, its records read, drawn and encoded
// for the printer as a user's "print" would. The file is held in memory.
#include "FuzzSupport.h"

using namespace tessaryn;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::setUp();
    fuzz::MemoryLabelFile& file = fuzz::MemoryLabelFile::instance();
    file.assign(data, size);
    CTessarynDoc document;
    if (!document.OpenLabel(file.path()))
        return 0;
    loadDataRecords(document, file.path());
    fuzz::printEveryWay(document);
    return 0;
}
