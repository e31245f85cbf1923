#pragma once

#include <QString>
#include <optional>

namespace tessaryn {

// The device URI of a tessaryn queue: "tessaryn://auto" finds the printer on
// the serial ports, "tessaryn:/dev/ttyUSB0" (or "tessaryn:///dev/ttyUSB0")
// names its port.
struct DeviceUri {
    static constexpr const char* kScheme = "tessaryn";

    bool automatic = false;
    QString port; // absolute device path unless automatic

    // Nothing for a URI of another scheme or form.
    static std::optional<DeviceUri> parse(const QString& uri);
    static QString forPort(const QString& port);
};

} // namespace tessaryn
