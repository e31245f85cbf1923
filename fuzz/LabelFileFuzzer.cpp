// The bytes of a label file: opened, its records read and drawn for the
// printer as a user's "print" would. The file is held in memory. What a
// label file adds to its definition is in the database (records, stored
// text encodings, orderings); the raster encoder meets the same bitmaps as
// from a definition, and the definition target encodes those.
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
    fuzz::printEveryWay(document, false);
    return 0;
}
