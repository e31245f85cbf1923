#pragma once

#include "print/SerialPortScanner.h"
#include "printerapp/CassetteReport.h"

#include <pappl/pappl.h>

#include <QString>
#include <mutex>

namespace tessaryn {

// One printer of the printer application: its device URI and the lock that
// gives one job at a time the printer's port, and the cassette query that
// keeps the printer's IPP state (ready media, tape supply, state reasons)
// in step with the real printer. Lives as the driver's extension data.
class LabelPrinter {
public:
    explicit LabelPrinter(QString deviceUri);

    static LabelPrinter* of(pappl_printer_t* printer);
    static void deleteExtension(pappl_printer_t* printer, pappl_pr_driver_data_t* data);

    const QString& deviceUri() const { return m_deviceUri; }
    // Where the "auto" device looks for the printer.
    const SerialPortScanner& scanner() const { return m_scanner; }
    // Held by a job for its whole run; a status query only tries it.
    std::mutex& portMutex() { return m_portMutex; }

    // The status callback: asks the printer for its cassette unless a job
    // has the port, and shows what it said.
    static bool statusCallback(pappl_printer_t* printer);
    // Asks the printer (the caller holds portMutex).
    CassetteReport queryCassette();
    static void apply(pappl_printer_t* printer, const CassetteReport& report);

private:
    QString m_deviceUri;
    SerialPortScanner m_scanner;
    std::mutex m_portMutex;
    // The cassette last seen and the most tape it had: what its level is
    // measured against (under m_portMutex).
    int m_seenWidth = 0;
    qint64 m_mostSeenDots = 0;
};

} // namespace tessaryn
