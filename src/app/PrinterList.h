#pragma once

#include <QString>
#include <QStringList>

namespace tessaryn {

// The printers the pages may offer, as a JSON array of objects with at least
// "name": the serial label printer "RM6420" and every printer of the system
// (CUPS queues, local and shared). An administrator's printer.cfg narrows
// that to its own entries whose name is "RM6420" or an installed printer,
// handing the pages the entries' other members as they stand.
class PrinterList {
public:
    // Styled JSON array text; empty (after a message) when printer.cfg is
    // there but not a JSON array.
    static QString AllPrinterNames();
    static QString AllPrinterNames(const QStringList& installedPrinters);
    static QString configPath();
};

// Names of the ODBC data sources of the user and then of the machine, each
// preceded by ";".
QString OdbcSourceNames();
// The files they are read from: the user's ~/.odbc.ini, then /etc/odbc.ini.
QStringList OdbcIniFiles();

} // namespace tessaryn
