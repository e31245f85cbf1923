#pragma once

#include <QString>

namespace tessaryn {

// The printers' own device scheme, as on the print queue: "tessaryn://auto"
// finds the printer on the serial ports, "tessaryn:/dev/serial/by-id/..."
// names one. Listing opens no port; opening a device only checks its URI —
// the job code opens the port itself, with the lock that keeps other
// programs off it.
class SerialDeviceScheme {
public:
    static void registerScheme();
    // The device ID a found printer is listed with.
    static QString deviceId(const QString& model);
};

} // namespace tessaryn
