#pragma once

#include "print/SerialPortScanner.h"

#include <QString>
#include <QStringList>

namespace tessaryn {

// The printers a "lpinfo -v" run finds: every serial port candidate that
// answers the identify command, in CUPS's device-discovery line format.
class DeviceDiscovery {
public:
    struct Found {
        QString port;
        QString model;
    };

    explicit DeviceDiscovery(SerialPortScanner scanner = SerialPortScanner()) : m_scanner(std::move(scanner)) {}

    QList<Found> find(int identifyWaitMs = 1500) const;
    // One line per printer, then "tessaryn://auto" when any was found.
    static QStringList deviceLines(const QList<Found>& found);

private:
    SerialPortScanner m_scanner;
};

} // namespace tessaryn
