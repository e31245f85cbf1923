/*
 * Lists the USB serial ports a printer may be attached to, from a sysfs tty folder and a device
 * folder, both passed to the constructor. find() first maps the udev by-id links to the nodes they
 * point at. It then walks each tty entry and keeps those whose device lies under USB and whose
 * node exists, giving each a stable name and the product and manufacturer texts of the USB device.
 * deviceLines turns these results into CUPS device lines, giving a full model only to ports whose
 * manufacturer reads Tessaryn.
 */
#include "cups/DeviceDiscovery.h"

#include "cups/DeviceUri.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace tessaryn {

namespace {

// Texts inside the quoted fields of a device line: no quotes, no control
// characters.
QString quotedField(const QString& text)
{
    QString clean;
    // Quotes, backslashes and characters below 0x20 are dropped: the text Foo "X" followed by a
    // newline becomes Foo X after trimming.
    for (const QChar c : text) {
        if (c != QLatin1Char('"') && c != QLatin1Char('\\') && c.unicode() >= 0x20)
            clean += c;
    }
    return clean.trimmed();
}

QString readLine(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // At most 256 bytes are read and only the first line is kept; a file that cannot be opened
    // gives an empty string.
    return QString::fromUtf8(file.read(256)).section(QLatin1Char('\n'), 0, 0).trimmed();
}

// The USB device a tty hangs on: the nearest folder above its device that
// holds a vendor id; empty for ports not on USB.
QString usbDeviceFolder(const QString& ttyEntry)
{
    // canonicalFilePath resolves the device link and is empty when the link does not exist; a path
    // without "/usb" is not a USB port.
    const QString device = QFileInfo(ttyEntry + QStringLiteral("/device")).canonicalFilePath();
    if (device.isEmpty() || !device.contains(QLatin1String("/usb")))
        return {};
    QDir dir(device);
    // The device folder and up to three of its parents are tried. When none holds idVendor, the
    // device folder itself is returned, so a USB port is never dropped for lacking one.
    for (int up = 0; up < 4; ++up) {
        if (QFileInfo::exists(dir.filePath(QStringLiteral("idVendor"))))
            return dir.path();
        if (!dir.cdUp())
            break;
    }
    return device;
}

} // namespace

DeviceDiscovery::DeviceDiscovery(QString sysClassTty, QString deviceFolder)
    : m_sysClassTty(std::move(sysClassTty))
    , m_deviceFolder(std::move(deviceFolder))
{
}

QList<DeviceDiscovery::Found> DeviceDiscovery::find() const
{
    // udev's stable names, by what they point at.
    QHash<QString, QString> stableNames;
    const QDir byId(m_deviceFolder + QStringLiteral("/serial/by-id"));
    // Links are taken in name order, and when several point at the same node the first one wins.
    for (const QFileInfo& link : byId.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString target = link.canonicalFilePath();
        if (!target.isEmpty() && !stableNames.contains(target))
            stableNames.insert(target, link.absoluteFilePath());
    }

    QList<Found> found;
    const QDir classTty(m_sysClassTty);
    for (const QString& name : classTty.entryList(QDir::Dirs | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString usb = usbDeviceFolder(classTty.filePath(name));
        if (usb.isEmpty())
            continue;
        // The node is named after the tty entry: ttyUSB0 gives <device folder>/ttyUSB0, and a tty
        // with no node is skipped.
        const QString node = m_deviceFolder + QLatin1Char('/') + name;
        if (!QFileInfo::exists(node))
            continue;
        Found port;
        // The node's by-id link is used when one points at it; otherwise the plain node path is
        // used.
        port.port = stableNames.value(QFileInfo(node).canonicalFilePath(), node);
        port.description = quotedField(readLine(usb + QStringLiteral("/product")));
        // Only a manufacturer of Tessaryn (in any case) fills in the model; other adapters keep an
        // empty model and are listed generically.
        if (readLine(usb + QStringLiteral("/manufacturer")).compare(QLatin1String("Tessaryn"), Qt::CaseInsensitive) == 0)
            port.model = port.description;
        found.append(port);
    }
    return found;
}

QStringList DeviceDiscovery::deviceLines(const QList<Found>& found)
{
    QStringList lines;
    for (const Found& printer : found) {
        // The quoted copies are only for the text fields; the URI is built from the port as found.
        const QString port = quotedField(printer.port);
        const QString model = quotedField(printer.model);
        if (!model.isEmpty()) {
            // The fields are class, URI, make and model, info, device id and an empty location;
            // multi-argument arg() fills both places of %2 with the model.
            lines << QStringLiteral("direct %1 \"Tessaryn %2\" \"Tessaryn %2 (%3)\" \"MFG:Tessaryn;MDL:%2;CMD:TESSARYN;\" \"\"")
                         .arg(DeviceUri::forPort(printer.port), model, port);
        } else {
            // An adapter that may hold the printer: offered by name only.
            const QString what = printer.description.isEmpty() ? QStringLiteral("USB serial port")
                                                               : quotedField(printer.description);
            // A port without a model gets no device id, so the scheduler can offer it only by its
            // name.
            lines << QStringLiteral("direct %1 \"Tessaryn label printer\" \"Tessaryn label printer on %2 (%3)\" \"\" \"\"")
                         .arg(DeviceUri::forPort(printer.port), what, port);
        }
    }
    return lines;
}

} // namespace tessaryn
