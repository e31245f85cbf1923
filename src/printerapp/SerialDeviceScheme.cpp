/*
 * Registers the printers' device scheme with PAPPL and supplies its callbacks. Listing asks
 * DeviceDiscovery for the serial printers and hands each to PAPPL's callback with a readable
 * description, a URI from DeviceUri::forPort and a device ID, then offers the "auto" entry.
 * Opening only parses the URI. Reads and writes fail with -1, and status reports no reason,
 * because the job code reaches the printer on its own.
 */
#include "printerapp/SerialDeviceScheme.h"

#include "cups/DeviceDiscovery.h"
#include "cups/DeviceUri.h"

#include <pappl/pappl.h>

namespace tessaryn {

namespace {

DeviceDiscovery discoveryFromEnvironment()
{
    // Environment variables can point discovery at other folders; an unset or empty variable falls
    // back to /sys/class/tty and /dev.
    const QByteArray sysTty = qgetenv("TESSARYN_SYSFS_TTY");
    const QByteArray devices = qgetenv("TESSARYN_DEV_FOLDER");
    return DeviceDiscovery(sysTty.isEmpty() ? QStringLiteral("/sys/class/tty") : QString::fromLocal8Bit(sysTty),
                           devices.isEmpty() ? QStringLiteral("/dev") : QString::fromLocal8Bit(devices));
}

bool listDevices(pappl_device_cb_t cb, void* data, pappl_deverror_cb_t, void*)
{
    for (const DeviceDiscovery::Found& found : discoveryFromEnvironment().find()) {
        QString info = found.model.isEmpty() ? QStringLiteral("Tessaryn label printer") : QStringLiteral("Tessaryn ") + found.model;
        if (!found.description.isEmpty())
            info += QStringLiteral(" (") + found.description + QLatin1Char(')');
        // PAPPL's callback answers true to stop the listing; the true is passed straight back, so
        // later devices and the auto entry are not offered.
        if (cb(info.toUtf8().constData(), DeviceUri::forPort(found.port).toUtf8().constData(),
               SerialDeviceScheme::deviceId(found.model).toUtf8().constData(), data))
            return true;
    }
    // Offered last, after every found port. The empty model makes deviceId fall back to its
    // default model.
    return cb("Tessaryn label printer (first one found)", "tessaryn://auto",
              SerialDeviceScheme::deviceId(QString()).toUtf8().constData(), data);
}

bool openDevice(pappl_device_t* device, const char* uri, const char*)
{
    if (!DeviceUri::parse(QString::fromUtf8(uri))) {
        papplDeviceError(device, "Not a printer address: %s", uri);
        return false;
    }
    return true;
}

void closeDevice(pappl_device_t*)
{
}

ssize_t readDevice(pappl_device_t*, void*, size_t)
{
    return -1; // the job code talks to the printer itself
}

ssize_t writeDevice(pappl_device_t*, const void*, size_t)
{
    return -1;
}

pappl_preason_t deviceStatus(pappl_device_t*)
{
    return PAPPL_PREASON_NONE;
}

} // namespace

void SerialDeviceScheme::registerScheme()
{
    papplDeviceAddScheme(DeviceUri::kScheme, PAPPL_DEVTYPE_CUSTOM_LOCAL, &listDevices, &openDevice, &closeDevice,
                         &readDevice, &writeDevice, &deviceStatus, nullptr);
}

QString SerialDeviceScheme::deviceId(const QString& model)
{
    // Example: an empty model gives "MFG:Tessaryn;MDL:RM6420;CMD:TESSARYN;", and "X1" gives
    // "MFG:Tessaryn;MDL:X1;CMD:TESSARYN;".
    return QStringLiteral("MFG:Tessaryn;MDL:%1;CMD:TESSARYN;")
        .arg(model.isEmpty() ? QStringLiteral("RM6420") : model);
}

} // namespace tessaryn
