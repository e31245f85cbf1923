/*
 * Compares the printer type exactly, with case, against the serial printer's type name.
 */
#include "print/PrintLabelSettings.h"

namespace tessaryn {

bool PrintLabelSettings::isSerialPrinter() const
{
    return printerType == QLatin1String(kSerialPrinterType);
}

} // namespace tessaryn
