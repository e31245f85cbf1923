#pragma once

#include <QString>
#include <QStringList>

namespace tessaryn {

// The printers a "lpinfo -v" run lists: the USB serial adapters the system
// knows (from /sys), without opening or writing to any port. Each is named
// by its /dev/serial/by-id link where udev made one, so a queue finds its
// printer again after re-plugging, whatever ttyUSB number it gets. A
// printer whose own USB interface says it is a Tessaryn gives its model.
class DeviceDiscovery {
public:
    struct Found {
        QString port;
        QString model;       // the printer's model; empty when unknown
        QString description; // the adapter's product text, if any
    };

    explicit DeviceDiscovery(QString sysClassTty = QStringLiteral("/sys/class/tty"),
                             QString deviceFolder = QStringLiteral("/dev"));

    QList<Found> find() const;
    // One line per port in CUPS's device-discovery format.
    static QStringList deviceLines(const QList<Found>& found);

private:
    QString m_sysClassTty;
    QString m_deviceFolder;
};

} // namespace tessaryn
