#pragma once

#include <QString>
#include <QStringList>

namespace tessaryn {

// The printers the pages may offer: the entries of printer.cfg whose name is
// the serial printer "RM6420" or a printer installed on this machine.
class PrinterList {
public:
    // Styled JSON array text; empty (after a message) when printer.cfg is
    // missing or not JSON.
    static QString AllPrinterNames();
    static QString AllPrinterNames(const QStringList& installedPrinters);
    static QString configPath();
};

// Names of the ODBC data sources of the user and then of the machine, each
// preceded by ";".
QString OdbcSourceNames();

} // namespace tessaryn
