// The printer application as IPP clients see it: a server on 127.0.0.1 with
// a private state folder, printers on the simulator's link, documents sent
// with ipptool and the program's own subcommands, and every printed label
// read back from the simulator's pictures.

#include "PrinterAppServer.h"
#include "cups/PrivateCupsServer.h"
#include "print/SimulatorProcess.h"
#include "support/ZxingDecode.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <cups/raster.h>

#include <fcntl.h>
#include <memory>
#include <sqlite3.h>
#include <unistd.h>

using namespace tessaryn;

namespace {

PrinterAppServer* s_server = nullptr;

class PrinterApp : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_server = new PrinterAppServer; }
    static void TearDownTestSuite()
    {
        delete s_server;
        s_server = nullptr;
    }

    void SetUp() override { ASSERT_TRUE(s_server && s_server->isReady()); }

    // A printer on a fresh simulator, added the way a person adds one.
    std::unique_ptr<SimulatorProcess> addPrinter(const QString& name, const QStringList& simulatorArgs = {})
    {
        auto printer = std::make_unique<SimulatorProcess>(simulatorArgs);
        if (!printer->isReady())
            return nullptr;
        const PrinterAppServer::Run add = s_server->app(
            {QStringLiteral("add"), QStringLiteral("-d"), name, QStringLiteral("-v"),
             QStringLiteral("tessaryn:") + printer->linkPath(), QStringLiteral("-m"), QStringLiteral("auto")});
        if (add.code != 0) {
            ADD_FAILURE() << "add: " << add.err.toStdString();
            return nullptr;
        }
        return printer;
    }

    QString file(const QString& name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
};

// Waits for `count` printed pieces (written when the tape is fed out).
QStringList waitForPieces(const SimulatorProcess& printer, int count)
{
    const QDeadlineTimer deadline(10000);
    while (printer.pieces().size() < count && !deadline.hasExpired())
        QThread::msleep(50);
    return printer.pieces();
}

int countOf(const QStringList& commands, const QString& prefix)
{
    int n = 0;
    for (const QString& command : commands)
        n += command.startsWith(prefix);
    return n;
}

// A 40 × 12 mm label page at 203 dpi (the page's width runs along the tape)
// with a QR code in its middle.
QImage qrPage(const QString& text, const QString& folder, int width = 320, int height = 96)
{
    const QString symbol = folder + QStringLiteral("/symbol.png");
    QProcess cli;
    cli.start(QStringLiteral(TESSARYN_CLI),
              {QStringLiteral("barcode"), QStringLiteral("QR"), text, QStringLiteral("--out"), symbol,
               QStringLiteral("--module"), QStringLiteral("2")});
    if (!cli.waitForFinished(30000) || cli.exitCode() != 0)
        return {};
    QImage page(width, height, QImage::Format_Grayscale8);
    page.fill(255);
    const QImage qr = QImage(symbol).convertToFormat(QImage::Format_Grayscale8);
    QPainter painter(&page);
    painter.drawImage((width - qr.width()) / 2, (height - qr.height()) / 2, qr);
    painter.end();
    page.setDotsPerMeterX(7992); // 203 dpi
    page.setDotsPerMeterY(7992);
    return page;
}

// The page as PWG raster, 8-bit grey, as a driverless client sends it.
bool writePwg(const QString& path, const QString& text, const QString& folder)
{
    cups_page_header2_t header;
    if (!cupsRasterInitPWGHeader(&header, pwgMediaForPWG("custom_40x12mm_40x12mm"), "sgray_8", 203, 203,
                                 "one-sided", nullptr))
        return false;
    const QImage page = qrPage(text, folder, int(header.cupsWidth), int(header.cupsHeight));
    if (page.isNull())
        return false;
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    cups_raster_t* raster = cupsRasterOpen(fd, CUPS_RASTER_WRITE_PWG);
    bool written = raster && cupsRasterWriteHeader2(raster, &header);
    for (int y = 0; written && y < page.height(); ++y)
        written = cupsRasterWritePixels(raster, const_cast<uchar*>(page.constScanLine(y)), header.cupsBytesPerLine)
                  == header.cupsBytesPerLine;
    if (raster)
        cupsRasterClose(raster);
    ::close(fd);
    return written;
}

// A 40 × 12 mm PDF page with the QR code 10 mm high in its middle.
bool writePdf(const QString& path, const QString& text, const QString& folder)
{
    const QImage page = qrPage(text, folder);
    if (page.isNull())
        return false;
    QPdfWriter pdf(path);
    pdf.setPageSize(QPageSize(QSizeF(40, 12), QPageSize::Millimeter));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    pdf.setResolution(203);
    QPainter painter(&pdf);
    const QImage qr = page.copy((page.width() - page.height()) / 2, 0, page.height(), page.height());
    painter.drawImage(QRect((319 - 80) / 2, (95 - 80) / 2, 80, 80), qr);
    return painter.end();
}

// The sample label file with three of its data records.
bool writeThreeRecordLabel(const QString& path)
{
    if (!QFile::copy(QStringLiteral(TESSARYN_SOURCE_DIR "/samples/cable-marking.kql"), path))
        return false;
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    const bool done = sqlite3_exec(db, "delete from mirovel_data where mirovel_id = '4'", nullptr, nullptr, nullptr) == SQLITE_OK
                      && sqlite3_changes(db) == 1;
    sqlite3_close(db);
    return done;
}

// Every symbol of the printed piece, a label `labelDots` long at a time.
QStringList decodeLabels(const QString& piece, int labelDots, ZXing::BarcodeFormats formats)
{
    const QImage strip = QImage(piece).convertToFormat(QImage::Format_Grayscale8);
    QStringList texts;
    for (int x = 0; x + labelDots <= strip.width(); x += labelDots) {
        const QImage label = strip.copy(x, 0, labelDots, strip.height());
        const auto decoded = test::decodeGrey(label.constBits(), label.width(), label.height(),
                                              int(label.bytesPerLine()), formats, false);
        texts << (decoded ? QString::fromStdString(decoded->text) : QString());
    }
    return texts;
}

} // namespace

TEST_F(PrinterApp, AddedPrinterIsADriverlessLabelPrinter)
{
    const auto printer = addPrinter(QStringLiteral("described"));
    ASSERT_TRUE(printer);
    EXPECT_TRUE(s_server->app({QStringLiteral("printers")}).out.split(QLatin1Char('\n')).contains(QStringLiteral("described")));
    const PrinterAppServer::Run devices = s_server->app({QStringLiteral("devices")});
    EXPECT_EQ(devices.code, 0);
    EXPECT_TRUE(devices.out.contains(QStringLiteral("tessaryn://auto"))) << devices.out.toStdString();

    const PrinterAppServer::Attributes attributes = s_server->printerAttributes(QStringLiteral("described"));
    const struct {
        int line;
        const char* name;
        const char* value;
    } rows[] = {
        {__LINE__, "printer-uri-supported", "/ipp/print/described"},
        {__LINE__, "printer-resolution-supported", "203dpi"},
        {__LINE__, "document-format-supported", "image/pwg-raster"},
        {__LINE__, "document-format-supported", "image/urf"},
        {__LINE__, "document-format-supported", "image/png"},
        {__LINE__, "document-format-supported", "image/jpeg"},
        {__LINE__, "document-format-supported", "application/vnd.tessaryn-label"},
        {__LINE__, "document-format-supported", "application/pdf"},
        {__LINE__, "media-type-supported", "heat-shrink-tube"},
        {__LINE__, "media-supported", "custom_40x12mm_40x12mm"},
        {__LINE__, "media-supported", "custom_min_5x6mm"},
        {__LINE__, "finishings-supported", "trim"},
        {__LINE__, "tessaryn-mirror-supported", "true"},
        {__LINE__, "tessaryn-cut-supported", "true"},
        {__LINE__, "printer-kind", "label"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.line);
        const QStringList values = attributes.value(QString::fromLatin1(row.name));
        EXPECT_TRUE(values.join(QLatin1Char('|')).contains(QString::fromLatin1(row.value)))
            << row.name << " = " << values.join(QLatin1Char(',')).toStdString();
    }

    // A device URI of another scheme or a relative path is refused, also
    // when the driver is named.
    const QString folder = file(QStringLiteral("spill"));
    QDir().mkpath(folder);
    for (const QString& uri : {QStringLiteral("tessaryn:relative/path"), QStringLiteral("tessaryn:/dev/../etc/passwd"),
                               QStringLiteral("file://") + folder, QStringLiteral("socket://127.0.0.1:9")}) {
        for (const QString& driver : {QStringLiteral("auto"), QStringLiteral("tessaryn")}) {
            SCOPED_TRACE((uri + QLatin1Char(' ') + driver).toStdString());
            const PrinterAppServer::Run add = s_server->app(
                {QStringLiteral("add"), QStringLiteral("-d"), QStringLiteral("refused"), QStringLiteral("-v"), uri,
                 QStringLiteral("-m"), driver});
            EXPECT_NE(add.code, 0);
        }
    }
    EXPECT_FALSE(s_server->app({QStringLiteral("printers")}).out.contains(QStringLiteral("refused")));
}

TEST_F(PrinterApp, MediaReadyAndReasonsFollowTheCassette)
{
    const auto printer = addPrinter(QStringLiteral("cassette"));
    ASSERT_TRUE(printer);
    const struct {
        int line;
        const char* control; // sent to the simulator first, if any
        const char* ready;   // media-ready, empty for none
        const char* supply;  // in printer-supply-description
        QStringList reasons;
    } rows[] = {
        {__LINE__, nullptr, "custom_40x12mm_40x12mm", "12 mm tape", {QStringLiteral("none")}},
        {__LINE__, "no-cassette", "", "", {QStringLiteral("media-empty"), QStringLiteral("media-needed")}},
        {__LINE__, "clear", "custom_40x12mm_40x12mm", "12 mm tape", {QStringLiteral("none")}},
        {__LINE__, "width-code 6", "custom_40x24mm_40x24mm", "24 mm tape", {QStringLiteral("none")}},
        {__LINE__, "invalid-cassette", "", "", {QStringLiteral("media-needed")}},
        {__LINE__, "silent", "", "", {QStringLiteral("offline")}}, // a printer that does not answer
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.line);
        if (row.control) {
            ASSERT_TRUE(printer->control(QString::fromLatin1(row.control)));
        }
        // The printer is asked again at most once a second.
        QThread::msleep(2100);
        const PrinterAppServer::Attributes attributes = s_server->printerAttributes(QStringLiteral("cassette"));
        const QStringList ready = attributes.value(QStringLiteral("media-ready"));
        if (*row.ready) {
            EXPECT_EQ(ready, QStringList{QString::fromLatin1(row.ready)});
            EXPECT_TRUE(attributes.value(QStringLiteral("media-col-ready")).value(0).contains(QString::fromLatin1(row.ready)));
        } else {
            EXPECT_TRUE(ready.isEmpty() || ready == QStringList{QStringLiteral("none")}) << ready.join(QLatin1Char(',')).toStdString();
        }
        EXPECT_TRUE(attributes.value(QStringLiteral("printer-supply-description")).join(QLatin1Char(',')).contains(QString::fromLatin1(row.supply)));
        QStringList reasons = attributes.value(QStringLiteral("printer-state-reasons"));
        reasons.sort();
        EXPECT_EQ(reasons, row.reasons);
    }

    // A printer that is not there is offline.
    const PrinterAppServer::Run add = s_server->app(
        {QStringLiteral("add"), QStringLiteral("-d"), QStringLiteral("unplugged"), QStringLiteral("-v"),
         QStringLiteral("tessaryn:") + file(QStringLiteral("no-printer-here")), QStringLiteral("-m"), QStringLiteral("auto")});
    ASSERT_EQ(add.code, 0) << add.err.toStdString();
    EXPECT_TRUE(s_server->printerAttributes(QStringLiteral("unplugged")).value(QStringLiteral("printer-state-reasons")).contains(QStringLiteral("offline")));
}

TEST_F(PrinterApp, PngPwgRasterPdfAndLabelFilesPrintAndDecode)
{
    const auto printer = addPrinter(QStringLiteral("labels"));
    ASSERT_TRUE(printer);
    const QString png = file(QStringLiteral("qr.png"));
    ASSERT_TRUE(qrPage(QStringLiteral("TUBE-PNG-01"), m_dir.path()).save(png));
    const QString pwg = file(QStringLiteral("qr.pwg"));
    ASSERT_TRUE(writePwg(pwg, QStringLiteral("TUBE-PWG-02"), m_dir.path()));
    const QString kql = file(QStringLiteral("three.kql"));
    ASSERT_TRUE(writeThreeRecordLabel(kql));
    const QString pdf = file(QStringLiteral("qr.pdf"));
    ASSERT_TRUE(writePdf(pdf, QStringLiteral("TUBE-PDF-03"), m_dir.path()));

    const struct {
        int line;
        QString file;
        QString format;
        ZXing::BarcodeFormats symbols;
        QStringList texts;
    } rows[] = {
        {__LINE__, png, QStringLiteral("image/png"), ZXing::BarcodeFormat::QRCode, {QStringLiteral("TUBE-PNG-01")}},
        {__LINE__, pwg, QStringLiteral("image/pwg-raster"), ZXing::BarcodeFormat::QRCode, {QStringLiteral("TUBE-PWG-02")}},
        {__LINE__, pdf, QStringLiteral("application/pdf"), ZXing::BarcodeFormat::QRCode, {QStringLiteral("TUBE-PDF-03")}},
        // Sent without a format: the server recognises the label file.
        {__LINE__, kql, QStringLiteral("application/octet-stream"), ZXing::BarcodeFormat::QRCode,
         {QStringLiteral("PWR-L1-01"), QStringLiteral("PWR-L2-02"), QStringLiteral("NET-CAT6-03")}},
    };
    int pieces = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.line);
        const int id = s_server->printJob(QStringLiteral("labels"), row.file, row.format);
        ASSERT_GT(id, 0);
        ASSERT_TRUE(s_server->waitForJob(QStringLiteral("labels"), id, {QStringLiteral("completed")}))
            << s_server->job(QStringLiteral("labels"), id).value(QStringLiteral("job-state-message")).join(QLatin1Char(',')).toStdString();
        const QStringList printed = waitForPieces(*printer, ++pieces);
        ASSERT_EQ(printed.size(), pieces);
        EXPECT_EQ(decodeLabels(printed.last(), 320, row.symbols), row.texts);
    }

    // The program's own submit command prints the same way.
    const PrinterAppServer::Run submit =
        s_server->app({QStringLiteral("submit"), QStringLiteral("-d"), QStringLiteral("labels"), png});
    ASSERT_EQ(submit.code, 0) << submit.err.toStdString();
    const QStringList printed = waitForPieces(*printer, ++pieces);
    ASSERT_EQ(printed.size(), pieces);
    EXPECT_EQ(decodeLabels(printed.last(), 320, ZXing::BarcodeFormat::QRCode), QStringList{QStringLiteral("TUBE-PNG-01")});
}

TEST_F(PrinterApp, CutterHeatShrinkAndMirrorFollowTheJob)
{
    const auto printer = addPrinter(QStringLiteral("options"));
    ASSERT_TRUE(printer);
    const QString png = file(QStringLiteral("qr.png"));
    ASSERT_TRUE(qrPage(QStringLiteral("TUBE-OPTIONS"), m_dir.path()).save(png));
    const struct {
        int line;
        const char* attributes;
        const char* block; // every label block starts so (the cutter's blank feed aside)
        bool cut;
        bool mirrored;
    } rows[] = {
        {__LINE__, "", "SG 0 112 ", false, false},
        {__LINE__, "ATTR enum finishings 11", "SG 0 112 ", true, false}, // trim
        {__LINE__, "ATTR boolean tessaryn-cut true", "SG 0 112 ", true, false},
        {__LINE__, "ATTR boolean tessaryn-mirror true", "SG 0 112 ", false, true},
        // Tube marking: every dot followed by a blank one, twice the dots a line.
        {__LINE__, "ATTR collection media-col { MEMBER keyword media-type heat-shrink-tube }", "SG 0 224 ", false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.line);
        const int before = int(printer->commands().size());
        const int pieces = int(printer->pieces().size());
        const int id = s_server->printJob(QStringLiteral("options"), png, QStringLiteral("image/png"), 1,
                                          QString::fromLatin1(row.attributes));
        ASSERT_GT(id, 0);
        ASSERT_TRUE(s_server->waitForJob(QStringLiteral("options"), id, {QStringLiteral("completed")}));
        const QStringList commands = printer->commands().mid(before);
        for (const QString& command : commands) {
            if (command.startsWith(QStringLiteral("SG 0 "))) {
                EXPECT_TRUE(command.startsWith(QString::fromLatin1(row.block))) << command.toStdString();
            }
        }
        EXPECT_GT(countOf(commands, QString::fromLatin1(row.block)), 0) << commands.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(countOf(commands, QStringLiteral("XT")) > 0, row.cut) << commands.join(QLatin1Char('|')).toStdString();
        const QStringList printed = waitForPieces(*printer, pieces + 1);
        ASSERT_EQ(printed.size(), pieces + 1);
        if (row.block[5] == '1') { // tube pictures are twice as high
            const QString turned = file(QStringLiteral("turned.png"));
            ASSERT_TRUE(QImage(printed.last()).mirrored(row.mirrored, false).save(turned));
            EXPECT_EQ(decodeLabels(turned, 320, ZXing::BarcodeFormat::QRCode), QStringList{QStringLiteral("TUBE-OPTIONS")});
        }
    }
}

TEST_F(PrinterApp, JobThatNeedsAPersonWaitsAndGoesOn)
{
    const auto printer = addPrinter(QStringLiteral("waiting"));
    ASSERT_TRUE(printer);
    const QString png = file(QStringLiteral("qr.png"));
    ASSERT_TRUE(qrPage(QStringLiteral("AFTER-WAIT"), m_dir.path()).save(png));
    const struct {
        int line;
        const char* fault; // what the person must see to
        const char* fix;
    } rows[] = {
        {__LINE__, "no-cassette", "clear"},
        {__LINE__, "tape 300", "tape 240000"},             // too little tape for the label
        {__LINE__, "width-code 0", "width-code 2"},        // a 6 mm cassette for a 12 mm label
    };
    int pieces = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.line);
        ASSERT_TRUE(printer->control(QString::fromLatin1(row.fault)));
        const int id = s_server->printJob(QStringLiteral("waiting"), png, QStringLiteral("image/png"));
        ASSERT_GT(id, 0);

        // The job waits, saying why, and the printer says what it needs.
        const QDeadlineTimer deadline(20000);
        bool waiting = false;
        while (!waiting && !deadline.hasExpired()) {
            const PrinterAppServer::Attributes job = s_server->job(QStringLiteral("waiting"), id);
            const PrinterAppServer::Attributes printerState = s_server->printerAttributes(QStringLiteral("waiting"));
            waiting = job.value(QStringLiteral("job-state")) == QStringList{QStringLiteral("processing")}
                      && printerState.value(QStringLiteral("printer-state-reasons")).contains(QStringLiteral("media-needed"))
                      && !job.value(QStringLiteral("job-state-message")).join(QString()).isEmpty();
            if (!waiting)
                QThread::msleep(250);
        }
        ASSERT_TRUE(waiting);
        EXPECT_EQ(printer->pieces().size(), pieces);

        ASSERT_TRUE(printer->control(QString::fromLatin1(row.fix)));
        ASSERT_TRUE(s_server->waitForJob(QStringLiteral("waiting"), id, {QStringLiteral("completed")}));
        const QStringList printed = waitForPieces(*printer, ++pieces);
        ASSERT_EQ(printed.size(), pieces);
        EXPECT_EQ(decodeLabels(printed.last(), 320, ZXing::BarcodeFormat::QRCode), QStringList{QStringLiteral("AFTER-WAIT")});
    }
}

TEST_F(PrinterApp, CancelPullingThePrinterAndATapeFaultStopTheJob)
{
    const QString kql = file(QStringLiteral("three.kql"));
    ASSERT_TRUE(writeThreeRecordLabel(kql));
    const QString png = file(QStringLiteral("qr.png"));
    ASSERT_TRUE(qrPage(QStringLiteral("NEXT-JOB"), m_dir.path()).save(png));
    enum class Stop { Cancel, Pull, Cutter };
    const struct {
        int line;
        Stop stop;
        const char* state;
        const char* reason; // in printer-state-reasons afterwards, if any
    } rows[] = {
        {__LINE__, Stop::Cancel, "canceled", nullptr},
        // Unplugged at the next block (it comes back a moment later, so the
        // printer is no longer offline by the time it is asked).
        {__LINE__, Stop::Pull, "aborted", nullptr},
        // The cutter pressed in the middle of the tape.
        {__LINE__, Stop::Cutter, "aborted", "media-jam"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.line);
        const QString name = QStringLiteral("stopped%1").arg(row.line);
        // Slow replies make the job long enough to stop half way.
        auto printer = addPrinter(name, {QStringLiteral("--delay"), QStringLiteral("150")});
        ASSERT_TRUE(printer);
        if (row.stop == Stop::Cutter) {
            ASSERT_TRUE(printer->control(QStringLiteral("cutter 2")));
        }
        const int id = s_server->printJob(name, kql, QStringLiteral("application/vnd.tessaryn-label"), 10);
        ASSERT_GT(id, 0);
        const QDeadlineTimer deadline(30000);
        while (countOf(printer->commands(), QStringLiteral("SG")) < 2 && !deadline.hasExpired())
            QThread::msleep(50);
        ASSERT_GE(countOf(printer->commands(), QStringLiteral("SG")), 2);
        if (row.stop == Stop::Pull) {
            ASSERT_TRUE(printer->control(QStringLiteral("disconnect")));
        } else if (row.stop == Stop::Cancel) {
            ASSERT_TRUE(s_server->cancelJob(name, id));
        }
        ASSERT_TRUE(s_server->waitForJob(name, id, {QString::fromLatin1(row.state)}, 30000))
            << s_server->job(name, id).value(QStringLiteral("job-state")).join(QLatin1Char(',')).toStdString();
        EXPECT_LT(countOf(printer->commands(), QStringLiteral("SG")), 30); // ten copies of three labels were asked for
        if (row.stop != Stop::Cancel) {
            // Why it stopped.
            EXPECT_FALSE(s_server->job(name, id).value(QStringLiteral("job-state-message")).join(QString()).isEmpty());
        }
        if (row.reason) {
            EXPECT_TRUE(s_server->printerAttributes(name).value(QStringLiteral("printer-state-reasons")).contains(QString::fromLatin1(row.reason)));
        }
        if (row.stop == Stop::Cancel) {
            // The port is free again: the next job prints.
            const int next = s_server->printJob(name, png, QStringLiteral("image/png"));
            ASSERT_TRUE(s_server->waitForJob(name, next, {QStringLiteral("completed")}));
            const QStringList printed = waitForPieces(*printer, 1);
            ASSERT_FALSE(printed.isEmpty());
            EXPECT_EQ(decodeLabels(printed.last(), 320, ZXing::BarcodeFormat::QRCode), QStringList{QStringLiteral("NEXT-JOB")});
        }
    }
}

// CUPS without our driver: a driverless queue made from what the printer
// application answers, printing through CUPS's own IPP backend.
TEST_F(PrinterApp, PrintsThroughADriverlessCupsQueue)
{
    const auto printer = addPrinter(QStringLiteral("everywhere"));
    ASSERT_TRUE(printer);
    PrivateCupsServer cups;
    const QString problem = cups.start();
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    // The scheduler's own IPP backend, beside ours.
    const QString ipp = cups.root() + QStringLiteral("/lib/cups/backend/ipp");
    ASSERT_TRUE(QFile::copy(QStringLiteral("/usr/lib/cups/backend/ipp"), ipp));
    QFile::setPermissions(ipp, QFile::permissions(QStringLiteral("/usr/lib/cups/backend/ipp")));

    const PrivateCupsServer::Output added = cups.client(
        QStringLiteral("lpadmin"),
        {QStringLiteral("-p"), QStringLiteral("tube"), QStringLiteral("-E"), QStringLiteral("-v"),
         s_server->printerUri(QStringLiteral("everywhere")), QStringLiteral("-m"), QStringLiteral("everywhere")});
    ASSERT_EQ(added.code, 0) << added.text.toStdString();

    const QString png = file(QStringLiteral("qr.png"));
    ASSERT_TRUE(qrPage(QStringLiteral("VIA-CUPS-01"), m_dir.path()).save(png));
    const int id = cups.print(QStringLiteral("tube"), png);
    ASSERT_GT(id, 0);
    ASSERT_TRUE(cups.waitForJob(id, {QStringLiteral("completed")}, 90000)) << cups.job(id).message.toStdString();
    const QStringList printed = waitForPieces(*printer, 1);
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(decodeLabels(printed.first(), 320, ZXing::BarcodeFormat::QRCode), QStringList{QStringLiteral("VIA-CUPS-01")});
}
