#include "print/SerialPortScanner.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace tessaryn;

namespace {

// A /sys/class/tty look-alike: each port a folder whose "device" links to
// the bus it hangs on.
void addPort(const QTemporaryDir& root, const QString& name, const QString& bus, const char* type = nullptr)
{
    const QString entry = root.filePath(QStringLiteral("class/") + name);
    QDir().mkpath(entry);
    if (!bus.isEmpty()) {
        const QString device = root.filePath(QStringLiteral("devices/") + bus + QLatin1Char('/') + name);
        QDir().mkpath(device);
        QFile::link(device, entry + QStringLiteral("/device"));
    }
    if (type) {
        QFile file(entry + QStringLiteral("/type"));
        file.open(QIODevice::WriteOnly);
        file.write(type);
    }
}

} // namespace

TEST(SerialPortScanner, UsbFirstThenRealPortsNeverBluetooth)
{
    QTemporaryDir root;
    addPort(root, QStringLiteral("ttyS0"), QStringLiteral("platform/serial8250"), "4");
    addPort(root, QStringLiteral("ttyS1"), QStringLiteral("platform/serial8250"), "0"); // no hardware
    addPort(root, QStringLiteral("ttyUSB10"), QStringLiteral("pci0/usb1/1-1"));
    addPort(root, QStringLiteral("ttyUSB2"), QStringLiteral("pci0/usb1/1-2"));
    addPort(root, QStringLiteral("ttyACM0"), QStringLiteral("pci0/usb1/1-3"));
    addPort(root, QStringLiteral("rfcomm0"), QStringLiteral("virtual/bluetooth/hci0"));
    addPort(root, QStringLiteral("ttyBT0"), QStringLiteral("pci0/bluetooth/x"));
    addPort(root, QStringLiteral("tty1"), QString()); // a virtual terminal

    const SerialPortScanner scanner(root.filePath(QStringLiteral("class")), QStringLiteral("/dev"));
    EXPECT_EQ(scanner.candidates(), (QStringList{"/dev/ttyACM0", "/dev/ttyUSB2", "/dev/ttyUSB10", "/dev/ttyS0"}));
}
