/*
 * Finds which printer already uses the serial port of a device URI, either among the running
 * server's printers or in the text of its saved state. Both searches compare ports through portOf,
 * which reduces a URI to one key per physical port. sharedMessage words the refusal.
 */
#include "printerapp/PrinterPorts.h"

#include "cups/DeviceUri.h"
#include "platform/Translator.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace tessaryn {

namespace {

struct Search {
    QString port;
    QString found;
};

// Iteration callback: it keeps the first printer whose port matches and ignores the rest, as the
// framework visits every printer regardless.
void compare(pappl_printer_t* printer, void* data)
{
    auto* search = static_cast<Search*>(data);
    if (!search->found.isEmpty())
        return;
    const char* uri = papplPrinterGetDeviceURI(printer);
    if (uri && PrinterPorts::portOf(QString::fromUtf8(uri)) == search->port)
        search->found = QString::fromUtf8(papplPrinterGetName(printer));
}

} // namespace

QString PrinterPorts::portOf(const QString& deviceUri)
{
    const std::optional<DeviceUri> uri = DeviceUri::parse(deviceUri);
    if (!uri)
        return QString();
    if (uri->automatic)
        return QStringLiteral("auto");
    // /dev/serial/by-id/... and the /dev/ttyUSB0 it points at are one port.
    const QString canonical = QFileInfo(uri->port).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(uri->port) : canonical;
}

QString PrinterPorts::printerOn(pappl_system_t* system, const QString& deviceUri)
{
    Search search;
    search.port = portOf(deviceUri);
    if (search.port.isEmpty() || !system)
        return QString();
    papplSystemIteratePrinters(system, &compare, &search);
    return search.found;
}

QString PrinterPorts::printerInState(const QByteArray& stateText, const QString& deviceUri)
{
    const QString port = portOf(deviceUri);
    if (port.isEmpty())
        return QString();
    // <Printer name="NAME" uri="URI" ...>, values with backslashes before
    // their quotes and backslashes.
    static const QRegularExpression field(QStringLiteral("\\b(name|uri)=\"((?:[^\"\\\\]|\\\\.)*)\""));
    const auto unescaped = [](QString value) {
        static const QRegularExpression escape(QStringLiteral("\\\\(.)"));
        return value.replace(escape, QStringLiteral("\\1"));
    };
    for (const QByteArray& line : stateText.split('\n')) {
        if (!line.startsWith("<Printer "))
            continue;
        QString name;
        QString uri;
        for (const QRegularExpressionMatch& match : field.globalMatch(QString::fromUtf8(line))) {
            if (match.captured(1) == QLatin1String("name"))
                name = unescaped(match.captured(2));
            else
                uri = unescaped(match.captured(2));
        }
        // port is non-empty here, so a Printer line without a uri never matches.
        if (!name.isEmpty() && portOf(uri) == port)
            return name;
    }
    return QString();
}

QString PrinterPorts::sharedMessage(const QString& deviceUri, const QString& printer)
{
    return Translate(QStringLiteral("打印机“%1”已使用 %2，一个端口只能添加一台打印机")).arg(printer, deviceUri);
}

} // namespace tessaryn
