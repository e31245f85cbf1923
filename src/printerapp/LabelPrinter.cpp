#include "printerapp/LabelPrinter.h"

#include "cups/DeviceUri.h"
#include "cups/QueueJobSource.h"
#include "print/PrintJobState.h"
#include "print/PrinterConnection.h"
#include "printerapp/LabelMedia.h"

#include <QFileInfo>
#include <algorithm>

namespace tessaryn {

namespace {

constexpr int kDotsPerMm = 8;

SerialPortScanner scannerFromEnvironment()
{
    // Test runs point the scanner at folders of their own.
    const QByteArray sysTty = qgetenv("TESSARYN_SYSFS_TTY");
    const QByteArray devices = qgetenv("TESSARYN_DEV_FOLDER");
    return SerialPortScanner(sysTty.isEmpty() ? QStringLiteral("/sys/class/tty") : QString::fromLocal8Bit(sysTty),
                             devices.isEmpty() ? QStringLiteral("/dev") : QString::fromLocal8Bit(devices));
}

} // namespace

LabelPrinter::LabelPrinter(QString deviceUri)
    : m_deviceUri(std::move(deviceUri))
    , m_scanner(scannerFromEnvironment())
{
}

LabelPrinter* LabelPrinter::of(pappl_printer_t* printer)
{
    pappl_pr_driver_data_t data;
    if (!papplPrinterGetDriverData(printer, &data))
        return nullptr;
    return static_cast<LabelPrinter*>(data.extension);
}

void LabelPrinter::deleteExtension(pappl_printer_t*, pappl_pr_driver_data_t* data)
{
    delete static_cast<LabelPrinter*>(data->extension);
    data->extension = nullptr;
}

CassetteReport LabelPrinter::queryCassette()
{
    const std::optional<DeviceUri> uri = DeviceUri::parse(m_deviceUri);
    // A named path that is there but no serial port is never opened: no
    // printer answers there.
    if (!uri || (!uri->automatic && QFileInfo::exists(uri->port) && !SerialPortScanner::isSerialPort(uri->port)))
        return CassetteReport::from(CassetteInfo{}, false, kDotsPerMm);
    PrintJobState state;
    // A client waits for this answer: one short try, not the patience a
    // job has with a printer that is slow to wake.
    PrintTimings timings;
    timings.cassettePause = 0;
    timings.cassetteTries = 1;
    timings.cassetteWait = 1500;
    PrinterConnection connection(state, timings);
    connection.onDisconnected = [] {};
    connection.setRememberedPort(uri->automatic ? QString() : uri->port);
    connection.setScanner(m_scanner);
    QueueJobSource source(0, kDotsPerMm, 0);
    PrinterProtocol protocol(connection, state, source);
    CassetteInfo info;
    bool connected = false;
    {
        std::lock_guard exchange(connection.printLock());
        connected = connection.ensureOpen();
        if (connected)
            info = protocol.queryCassette(true);
        connected = connected && !connection.lost();
        connection.close();
    }
    if (connected) {
        // Another width, or more tape than before, is another cassette.
        if (info.width != m_seenWidth || info.length > m_mostSeenDots) {
            m_seenWidth = info.width;
            m_mostSeenDots = std::max(0, info.length);
        }
    }
    return CassetteReport::from(info, connected, kDotsPerMm, m_mostSeenDots);
}

bool LabelPrinter::statusCallback(pappl_printer_t* printer)
{
    LabelPrinter* self = of(printer);
    if (!self)
        return false;
    std::unique_lock port(self->m_portMutex, std::try_to_lock);
    if (!port.owns_lock())
        return true; // a job has the printer and reports for itself
    apply(printer, self->queryCassette());
    return true;
}

void LabelPrinter::apply(pappl_printer_t* printer, const CassetteReport& report)
{
    pappl_preason_t add = PAPPL_PREASON_NONE;
    pappl_preason_t remove =
        PAPPL_PREASON_OFFLINE | PAPPL_PREASON_MEDIA_EMPTY | PAPPL_PREASON_MEDIA_NEEDED | PAPPL_PREASON_MEDIA_LOW;
    if (report.offline)
        add |= PAPPL_PREASON_OFFLINE;
    if (report.mediaEmpty)
        add |= PAPPL_PREASON_MEDIA_EMPTY;
    if (report.mediaNeeded)
        add |= PAPPL_PREASON_MEDIA_NEEDED;
    if (report.mediaLow)
        add |= PAPPL_PREASON_MEDIA_LOW;
    if (report.widthMm > 0)
        remove |= PAPPL_PREASON_MEDIA_JAM; // a printer that answers again has been seen to
    papplPrinterSetReasons(printer, add, remove & ~add);
    if (report.offline)
        return; // what was loaded when it last answered is the best guess

    pappl_pr_driver_data_t data;
    papplPrinterGetDriverData(printer, &data);
    if (report.widthMm <= 0) {
        // Nothing loaded: an entry without a size (and without a source,
        // so the default media stays as it was).
        pappl_media_col_t none{};
        papplPrinterSetReadyMedia(printer, 1, &none);
        papplPrinterSetSupplies(printer, 0, nullptr);
        return;
    }
    // The cassette holds tape of its width; the label length is the one the
    // printer was last set to.
    int lengthMm = data.media_default.size_width / 100;
    if (lengthMm < LabelMedia::kShortestLabelMm)
        lengthMm = LabelMedia::kDefaultLengthMm;
    pappl_media_col_t ready = data.media_default;
    const QByteArray name = LabelMedia::sizeName(lengthMm, report.widthMm).toLatin1();
    papplCopyString(ready.size_name, name.constData(), sizeof ready.size_name);
    ready.size_width = lengthMm * 100;
    ready.size_length = report.widthMm * 100;
    papplCopyString(ready.source, LabelMedia::kSource, sizeof ready.source);
    if (!ready.type[0])
        papplCopyString(ready.type, LabelMedia::kTypeTape, sizeof ready.type);
    // The default media follows it: a client that asks for no media gets
    // labels of the cassette that is in.
    papplPrinterSetReadyMedia(printer, 1, &ready);

    pappl_supply_t supply{};
    supply.color = PAPPL_SUPPLY_COLOR_NO_COLOR;
    papplCopyString(supply.description, report.supplyDescription.toUtf8().constData(), sizeof supply.description);
    supply.is_consumed = true;
    supply.level = report.supplyLevel;
    supply.type = PAPPL_SUPPLY_TYPE_OTHER;
    papplPrinterSetSupplies(printer, 1, &supply);
}

} // namespace tessaryn
