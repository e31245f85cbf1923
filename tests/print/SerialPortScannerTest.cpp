/*
 * Checks two things the scanner decides: which entries of a sysfs-like tty class folder become
 * candidate device paths, and in what order, and which paths count as serial ports. The first test
 * builds a fake tree in a temporary folder with addPort and points the scanner at it with /dev as
 * the prefix. The second opens a real pseudo-terminal pair and checks a table of paths against the
 * static isSerialPort.
 */
#include "print/SerialPortScanner.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

using namespace tessaryn;

namespace {

// A /sys/class/tty look-alike: each port a folder whose "device" links to
// the bus it hangs on.
void addPort(const QTemporaryDir& root, const QString& name, const QString& bus, const char* type = nullptr)
{
    const QString entry = root.filePath(QStringLiteral("class/") + name);
    // mkpath also creates the class folder, so the first call sets up the tree.
    QDir().mkpath(entry);
    // An empty bus leaves the entry without a device link, as tty1 below is made.
    if (!bus.isEmpty()) {
        const QString device = root.filePath(QStringLiteral("devices/") + bus + QLatin1Char('/') + name);
        QDir().mkpath(device);
        QFile::link(device, entry + QStringLiteral("/device"));
    }
    // Only ports given a type get a type file; ttyS1's "0" stands for a serial port with no
    // hardware behind it.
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
    // USB-bus ports come first, with ttyUSB2 before ttyUSB10, then ttyS0. ttyS1, the two ports on
    // a bluetooth bus and tty1 without a device link are left out.
    EXPECT_EQ(scanner.candidates(), (QStringList{"/dev/ttyACM0", "/dev/ttyUSB2", "/dev/ttyUSB10", "/dev/ttyS0"}));
}

// A named port must be a terminal a printer can hang on: the slave side of a
// pseudo-terminal (the simulator's link) is one, the pty multiplexer (which
// every open turns into a fresh master nobody answers on) is not.
TEST(SerialPortScanner, OnlyTerminalsAPrinterCanHangOnArePorts)
{
    // The master stays open until the end, or the slave path from ptsname would vanish; grantpt
    // and unlockpt make the slave openable.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const QString slave = QString::fromLocal8Bit(::ptsname(master));
    QTemporaryDir dir;
    const QString link = dir.filePath(QStringLiteral("printer"));
    ASSERT_TRUE(QFile::link(slave, link));
    const QString toMultiplexer = dir.filePath(QStringLiteral("ptmx"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/pts/ptmx"), toMultiplexer));
    const QString plain = dir.filePath(QStringLiteral("plain"));
    QFile(plain).open(QIODevice::WriteOnly);

    // Each row carries its own __LINE__, so a failing expectation names the row.
    const struct {
        int line;
        QString path;
        bool port;
    } rows[] = {
        {__LINE__, slave, true},
        {__LINE__, link, true},
        {__LINE__, QStringLiteral("/dev/pts/ptmx"), false},
        {__LINE__, QStringLiteral("/dev/ptmx"), false},
        {__LINE__, toMultiplexer, false},
        {__LINE__, QStringLiteral("/dev/tty"), false},
        {__LINE__, QStringLiteral("/dev/null"), false},
        {__LINE__, plain, false},
        {__LINE__, dir.filePath(QStringLiteral("missing")), false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(SerialPortScanner::isSerialPort(row.path), row.port) << "row at line " << row.line;
    ::close(master);
}
