// A label definition's JSON text, read as a file's definition and then
// drawn and encoded for the printer.
#include "FuzzSupport.h"

using namespace tessaryn;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::setUp();
    CTessarynDoc document;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    if (!document.ParseDefinition(text, true, true))
        return 0;
    document.RecalcAutoWidth(true);
    if (!document.settings().withinLimits())
        __builtin_trap(); // auto width must keep the label within what a file may ask for
    fuzz::printEveryWay(document);
    (void)document.definitionText(0);
    return 0;
}
