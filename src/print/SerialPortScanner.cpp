/*
 * Finds serial ports by walking the tty entries of a sysfs-style folder and mapping each name into
 * the device folder; both folders can be given to the constructor. candidates returns two
 * naturally sorted groups, USB first. isSerialPort checks a single path against device naming and
 * Linux device numbers.
 */
#include "print/SerialPortScanner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace tessaryn {

SerialPortScanner::SerialPortScanner(QString sysClassTty, QString deviceFolder)
    : m_sysClassTty(std::move(sysClassTty))
    , m_deviceFolder(std::move(deviceFolder))
{
}

QStringList SerialPortScanner::candidates() const
{
    QStringList usb;
    QStringList other;
    const QDir ttys(m_sysClassTty);
    for (const QString& name : ttys.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System)) {
        const QString entry = ttys.filePath(name);
        const QFileInfo device(entry + QStringLiteral("/device"));
        if (!device.exists())
            continue; // virtual terminals, pseudo-terminals, consoles
        const QString devicePath = device.canonicalFilePath().toLower();
        const QString lowerName = name.toLower();
        if (lowerName.startsWith(QLatin1String("rfcomm")) || devicePath.contains(QLatin1String("bluetooth"))
            || devicePath.contains(QLatin1String("bthmodem")))
            continue;
        // The returned path is built from the device folder, not from the sysfs entry.
        const QString path = m_deviceFolder + QLatin1Char('/') + name;
        if (lowerName.startsWith(QLatin1String("ttyusb")) || lowerName.startsWith(QLatin1String("ttyacm"))
            || devicePath.contains(QLatin1String("/usb"))) {
            usb << path;
            continue;
        }
        QFile type(entry + QStringLiteral("/type"));
        // A type file that is missing or unreadable keeps the port.
        if (type.open(QIODevice::ReadOnly) && type.readAll().trimmed() == "0")
            continue;
        other << path;
    }
    // ttyUSB2 before ttyUSB10: by name, then by the number at the end.
    const auto naturalLess = [](const QString& a, const QString& b) {
        // Trailing digits are split off and compared as a number after the prefix: "ttyUSB10"
        // becomes ("ttyUSB", 10), and a name without digits gets 0.
        const auto split = [](const QString& s) {
            qsizetype digits = s.size();
            while (digits > 0 && s[digits - 1].isDigit())
                --digits;
            return std::make_pair(s.left(digits), s.mid(digits).toLongLong());
        };
        return split(a) < split(b);
    };
    std::sort(usb.begin(), usb.end(), naturalLess);
    std::sort(other.begin(), other.end(), naturalLess);
    return usb + other;
}

bool SerialPortScanner::isSerialPort(const QString& path)
{
    // A path that does not exist gives an empty canonical path, which fails the name test.
    const QString device = QFileInfo(path).canonicalFilePath();
    const bool named = device.startsWith(QLatin1String("/dev/tty")) || device.startsWith(QLatin1String("/dev/pts/"))
                       || device.startsWith(QLatin1String("/dev/rfcomm"));
    struct stat info {};
    // Only character devices under the accepted names go on to the device-number check.
    if (!named || ::stat(QFile::encodeName(device).constData(), &info) != 0 || !S_ISCHR(info.st_mode))
        return false;
    // Linux's fixed device numbers (Documentation/admin-guide/devices.txt):
    // 5 is /dev/tty, /dev/console and the pty multiplexer /dev/ptmx (also
    // reached as /dev/pts/ptmx); 2 and 128-135 are pty masters; 4 below 64
    // are the virtual consoles (4 from 64 on are the ttyS ports).
    const unsigned major = ::major(info.st_rdev);
    const unsigned minor = ::minor(info.st_rdev);
    if (major == 5 || major == 2 || (major >= 128 && major <= 135) || (major == 4 && minor < 64))
        return false;
    return true;
}

} // namespace tessaryn
