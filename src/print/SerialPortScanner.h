#pragma once

#include <QString>
#include <QStringList>

namespace tessaryn {

// Lists the serial ports a label printer may hang on, most likely first:
// USB serial adapters (ttyUSB*, ttyACM*, anything on a USB bus), then other
// real ports. Bluetooth ports are never offered: probing them starts a
// pairing or a slow connection attempt. Legacy 8250 slots without hardware
// (type 0) are skipped, since each would cost a full handshake time-out.
class SerialPortScanner {
public:
    explicit SerialPortScanner(QString sysClassTty = QStringLiteral("/sys/class/tty"),
                               QString deviceFolder = QStringLiteral("/dev"));

    QStringList candidates() const;

    // Whether `path` (a link is followed) is a terminal device a printer can
    // hang on: a serial port, a Bluetooth serial port or the slave side of a
    // pseudo-terminal (the printer simulator's link). The pseudo-terminal
    // multiplexer and pty masters, the controlling terminal, the console and
    // the virtual consoles are refused: none of them is a printer, and a
    // job opened on one would wait forever for a reply.
    static bool isSerialPort(const QString& path);

private:
    QString m_sysClassTty;
    QString m_deviceFolder;
};

} // namespace tessaryn
