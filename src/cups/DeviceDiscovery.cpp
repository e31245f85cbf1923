#include "cups/DeviceDiscovery.h"

#include "cups/DeviceUri.h"
#include "print/PrintJobState.h"
#include "print/PrinterConnection.h"

namespace tessaryn {

namespace {

// Texts inside the quoted fields of a device line: no quotes, no control
// characters.
QString quotedField(const QString& text)
{
    QString clean;
    for (const QChar c : text) {
        if (c != QLatin1Char('"') && c != QLatin1Char('\\') && c.unicode() >= 0x20)
            clean += c;
    }
    return clean;
}

} // namespace

QList<DeviceDiscovery::Found> DeviceDiscovery::find(int identifyWaitMs) const
{
    QList<Found> found;
    for (const QString& port : m_scanner.candidates()) {
        PrintJobState state;
        PrintTimings timings;
        timings.identifyWait = identifyWaitMs;
        timings.discoverySettle = 0;
        PrinterConnection connection(state, timings);
        connection.onDisconnected = [] {};
        connection.setRememberedPort(port);
        if (!connection.ensureOpen())
            continue;
        std::lock_guard printing(connection.printLock());
        const QString model = connection.identify();
        if (!model.isEmpty())
            found.append({port, model});
        connection.close();
    }
    return found;
}

QStringList DeviceDiscovery::deviceLines(const QList<Found>& found)
{
    QStringList lines;
    for (const Found& printer : found) {
        const QString model = quotedField(printer.model);
        const QString port = quotedField(printer.port);
        lines << QStringLiteral("direct %1 \"Tessaryn %2\" \"Tessaryn %2 (%3)\" \"MFG:Tessaryn;MDL:%2;CMD:TESSARYN;\" \"\"")
                     .arg(DeviceUri::forPort(printer.port), model, port);
    }
    // The automatic URI finds the first printer: its model is the one the
    // queue's driver is chosen for.
    if (!found.isEmpty())
        lines << QStringLiteral("direct tessaryn://auto \"Tessaryn label printer\" "
                                "\"Tessaryn label printer (first one found)\" \"MFG:Tessaryn;MDL:%1;CMD:TESSARYN;\" \"\"")
                     .arg(quotedField(found.front().model));
    return lines;
}

} // namespace tessaryn
