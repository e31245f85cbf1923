// The printer application as IPP clients see it: a server on 127.0.0.1 with
// a private state folder, printers on the simulator's link, documents sent
// with ipptool and the program's own subcommands, and every printed label
// read back from the simulator's pictures.

#include "PrinterAppServer.h"
#include "cups/PrivateCupsServer.h"
#include "printerapp/PrinterIcon.h"
#include "print/SimulatorProcess.h"
#include "support/ZxingDecode.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <cups/raster.h>

#include <cstring>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <utility>
#include <vector>
#include <sqlite3.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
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

// The page as PWG raster, 8-bit grey, as a driverless client sends it;
// `wider` and `taller` make it larger than the 40 × 12 mm label by dots.
bool writePwg(const QString& path, const QString& text, const QString& folder, unsigned wider = 0,
              unsigned taller = 0)
{
    cups_page_header2_t header;
    if (!cupsRasterInitPWGHeader(&header, pwgMediaForPWG("custom_40x12mm_40x12mm"), "sgray_8", 203, 203,
                                 "one-sided", nullptr))
        return false;
    header.cupsWidth += wider;
    header.cupsHeight += taller;
    header.cupsBytesPerLine = header.cupsWidth;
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

// `grey` as a 1-bit greyscale PNG (a bit set is white), written by hand:
// Qt writes such pictures with a palette.
bool writeOneBitGreyPng(const QString& path, const QImage& grey)
{
    const auto crc = [](const QByteArray& bytes) {
        quint32 c = 0xffffffffu;
        for (const char byte : bytes) {
            c ^= quint8(byte);
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
        }
        return c ^ 0xffffffffu;
    };
    const auto be32 = [](quint32 v) {
        const char bytes[] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
        return QByteArray(bytes, 4);
    };
    const auto chunk = [&](const char* type, const QByteArray& data) {
        const QByteArray body = QByteArray(type) + data;
        return be32(quint32(data.size())) + body + be32(crc(body));
    };
    QByteArray header = be32(quint32(grey.width())) + be32(quint32(grey.height()));
    header += QByteArray("\x01\x00\x00\x00\x00", 5); // 1 bit, grey, deflate, no filter, no interlace
    QByteArray rows;
    for (int y = 0; y < grey.height(); ++y) {
        rows += char(0);
        QByteArray line((grey.width() + 7) / 8, 0);
        for (int x = 0; x < grey.width(); ++x) {
            if (qGray(grey.pixel(x, y)) >= 128)
                line[x / 8] = char(quint8(line[x / 8]) | (0x80u >> (x % 8)));
        }
        rows += line;
    }
    QFile file(path);
    return file.open(QIODevice::WriteOnly)
           && file.write(QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header)
                         + chunk("IDAT", qCompress(rows).mid(4)) + chunk("IEND", QByteArray()))
                  > 0;
}

// The sample label with its first object turned into a picture that is
// nowhere to be found (or, `printable` false, left out of printing).
bool writeMissingPictureLabel(const QString& path, bool printable)
{
    if (!QFile::copy(QStringLiteral(TESSARYN_SOURCE_DIR "/samples/cable-marking.kql"), path))
        return false;
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    sqlite3_stmt* read = nullptr;
    sqlite3_prepare_v2(db, "select define from label_define", -1, &read, nullptr);
    QByteArray define;
    if (sqlite3_step(read) == SQLITE_ROW)
        define = QByteArray(static_cast<const char*>(sqlite3_column_blob(read, 0)), sqlite3_column_bytes(read, 0));
    sqlite3_finalize(read);
    QJsonObject label = QJsonDocument::fromJson(define).object();
    QJsonArray objects = label.value(QStringLiteral("define")).toArray();
    QJsonObject first = objects.first().toObject();
    first[QStringLiteral("shape")] = 9;
    first[QStringLiteral("value")] = QStringLiteral("/nowhere/missing-logo.png");
    first[QStringLiteral("printable")] = printable ? -1 : 0;
    objects[0] = first;
    label[QStringLiteral("define")] = objects;
    const QByteArray changed = QJsonDocument(label).toJson();
    sqlite3_stmt* write = nullptr;
    sqlite3_prepare_v2(db, "update label_define set define = ?", -1, &write, nullptr);
    sqlite3_bind_text(write, 1, changed.constData(), int(changed.size()), SQLITE_TRANSIENT);
    const bool done = sqlite3_step(write) == SQLITE_DONE && sqlite3_changes(db) == 1;
    sqlite3_finalize(write);
    sqlite3_close(db);
    return done;
}

// The server's reply to a GET of `path` (headers and body), asked for in
// `language`.
QByteArray webReply(int port, const QString& path, const QString& language = QStringLiteral("en"))
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(quint16(port));
    QByteArray reply;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        const QByteArray request = "GET " + path.toUtf8() + " HTTP/1.0\r\nHost: localhost\r\nAccept-Language: "
                                   + language.toUtf8() + "\r\n\r\n";
        if (::write(fd, request.constData(), size_t(request.size())) == request.size()) {
            char buffer[8192];
            for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
                reply.append(buffer, n);
        }
    }
    ::close(fd);
    return reply;
}

// The server's web page at `path`, asked for in `language`.
QString webPage(int port, const QString& path, const QString& language)
{
    return QString::fromUtf8(webReply(port, path, language));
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

    // Asked again and again, the printer answers with each attribute once
    // (ipptool fails a reply that repeats one).
    const QString again = file(QStringLiteral("again.test"));
    QFile againFile(again);
    ASSERT_TRUE(againFile.open(QIODevice::WriteOnly));
    againFile.write("{\n  NAME \"again\"\n  OPERATION Get-Printer-Attributes\n  GROUP operation-attributes-tag\n"
                    "  ATTR charset attributes-charset utf-8\n  ATTR naturalLanguage attributes-natural-language en\n"
                    "  ATTR uri printer-uri $uri\n  ATTR keyword requested-attributes all\n  STATUS successful-ok\n}\n");
    againFile.close();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        bool answeredOnce = false;
        const PrinterAppServer::Attributes reply = s_server->ipp(QStringLiteral("described"), again, {}, QString(), &answeredOnce);
        EXPECT_TRUE(answeredOnce);
        EXPECT_TRUE(reply.contains(QStringLiteral("printer-state")));
    }

    // The web page of the printer's defaults names its own options in words,
    // in the browser's language, or in English for a language of the
    // framework's pages the program has no words in.
    const QStringList english{QStringLiteral("Mirror the labels"), QStringLiteral("Cut after each label")};
    for (const auto& [language, words] : {std::pair{"en", english},
                                          std::pair{"zh", QStringList{QStringLiteral("镜像打印标签"), QStringLiteral("每张标签后切断")}},
                                          std::pair{"zh-CN,zh;q=0.9", QStringList{QStringLiteral("镜像打印标签")}},
                                          std::pair{"de-DE,de;q=0.9", english},
                                          std::pair{"fr", english},
                                          std::pair{"ja", english}}) {
        SCOPED_TRACE(language);
        const QString page = webPage(s_server->port(), QStringLiteral("/described/printing"), QString::fromLatin1(language));
        for (const QString& word : words)
            EXPECT_TRUE(page.contains(word)) << page.left(2000).toStdString();
        EXPECT_FALSE(page.contains(QStringLiteral("tessaryn-mirror:")));
        EXPECT_FALSE(page.contains(QStringLiteral("tessaryn-cut:")));
    }

    // The web pages show our own picture of the printer.
    for (const int size : PrinterIcon::kSizes) {
        SCOPED_TRACE(size);
        const char* name = size == PrinterIcon::kSizes[0] ? "sm" : size == PrinterIcon::kSizes[1] ? "md" : "lg";
        const QByteArray reply = webReply(s_server->port(), QStringLiteral("/described/icon-%1.png").arg(QLatin1String(name)));
        const QByteArray body = reply.mid(reply.indexOf("\r\n\r\n") + 4);
        EXPECT_TRUE(reply.startsWith("HTTP/1.") && reply.contains(" 200 ")) << reply.left(200).toStdString();
        EXPECT_EQ(body, PrinterIcon::png(size));
        EXPECT_EQ(QImage::fromData(body, "PNG").size(), QSize(size, size));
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
        {__LINE__, nullptr, "custom_40x12mm_40x12mm", "tape-12mm", {QStringLiteral("none")}},
        {__LINE__, "no-cassette", "", "", {QStringLiteral("media-empty"), QStringLiteral("media-needed")}},
        {__LINE__, "clear", "custom_40x12mm_40x12mm", "tape-12mm", {QStringLiteral("none")}},
        {__LINE__, "width-code 6", "custom_40x24mm_40x24mm", "tape-24mm", {QStringLiteral("none")}},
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
    // A 1-bit grey PNG (the framework's own reader made it solid black).
    const QString png1 = file(QStringLiteral("qr1.png"));
    ASSERT_TRUE(writeOneBitGreyPng(png1, qrPage(QStringLiteral("TUBE-PNG1-05"), m_dir.path())));
    const QString jpeg = file(QStringLiteral("qr.jpg"));
    ASSERT_TRUE(qrPage(QStringLiteral("TUBE-JPEG-06"), m_dir.path()).save(jpeg, "JPEG", 95));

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
        {__LINE__, png1, QStringLiteral("image/png"), ZXing::BarcodeFormat::QRCode, {QStringLiteral("TUBE-PNG1-05")}},
        {__LINE__, jpeg, QStringLiteral("image/jpeg"), ZXing::BarcodeFormat::QRCode, {QStringLiteral("TUBE-JPEG-06")}},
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
            // Why it stopped, and where the labels it printed are told:
            // the journal's job, under the printer's name.
            const QString message = s_server->job(name, id).value(QStringLiteral("job-state-message")).join(QLatin1Char(','));
            EXPECT_FALSE(message.isEmpty());
            EXPECT_TRUE(message.contains(name) && message.contains(QStringLiteral("journal"))) << message.toStdString();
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
    const QString pdf = file(QStringLiteral("qr.pdf"));
    ASSERT_TRUE(writePdf(pdf, QStringLiteral("VIA-CUPS-02"), m_dir.path()));
    int pieces = 0;
    for (const auto& [document, text] : {std::pair{png, QStringLiteral("VIA-CUPS-01")}, std::pair{pdf, QStringLiteral("VIA-CUPS-02")}}) {
        SCOPED_TRACE(text.toStdString());
        const int id = cups.print(QStringLiteral("tube"), document);
        ASSERT_GT(id, 0);
        ASSERT_TRUE(cups.waitForJob(id, {QStringLiteral("completed")}, 90000)) << cups.job(id).message.toStdString();
        const QStringList printed = waitForPieces(*printer, ++pieces);
        ASSERT_EQ(printed.size(), pieces);
        EXPECT_EQ(decodeLabels(printed.last(), 320, ZXing::BarcodeFormat::QRCode), QStringList{text});
    }
    // A plain text file goes through CUPS's own text filter onto the label:
    // a label long piece with its words on it, not a blank shrunk page.
    const QString notes = file(QStringLiteral("notes.txt"));
    {
        QFile out(notes);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("W-001 PWR-L1-01\n");
    }
    const int textJob = cups.print(QStringLiteral("tube"), notes);
    ASSERT_GT(textJob, 0);
    ASSERT_TRUE(cups.waitForJob(textJob, {QStringLiteral("completed")}, 90000)) << cups.job(textJob).message.toStdString();
    const QStringList printed = waitForPieces(*printer, ++pieces);
    ASSERT_EQ(printed.size(), pieces);
    const QImage piece(printed.last());
    ASSERT_FALSE(piece.isNull());
    EXPECT_TRUE(piece.width() >= 320 && piece.width() < 640) << piece.width() << " dots: one 40 mm label";
    int inked = 0;
    for (int y = 0; y < piece.height(); ++y) {
        for (int x = 0; x < 320; ++x)
            inked += qGray(piece.pixel(x, y)) < 128;
    }
    EXPECT_GT(inked, 200) << "the words print at a size the label shows";

    // The printer's jobs page counts the labels of each job the queue sent.
    const QString jobs = webPage(s_server->port(), QStringLiteral("/everywhere/jobs"), QStringLiteral("en"));
    static const QRegularExpression row(QStringLiteral("<tr><td>\\d+</td><td>[^<]*</td><td>[^<]*</td><td>(\\d+)</td>"));
    QStringList counts;
    for (auto match = row.globalMatch(jobs); match.hasNext();)
        counts << match.next().captured(1);
    EXPECT_EQ(counts, (QStringList{QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1")})) << jobs.toStdString();

    // The queue's default page is the label: with margins of 0 the sizes
    // became "borderless" ones and the default fell back to Letter. (The
    // scheduler writes the queue's description in the background; by the
    // first job it is there.)
    QByteArray ppd;
    for (QDirIterator it(cups.root(), {QStringLiteral("tube.ppd")}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        QFile found(it.next());
        if (found.open(QIODevice::ReadOnly))
            ppd = found.readAll();
    }
    EXPECT_TRUE(ppd.contains("*DefaultPageSize: 40x12mm\n")) << ppd.left(4000).toStdString();
}

// Documents the framework's own code would crash on or spin over: a grey
// raster page a dot larger than the label, pictures cut short or of another
// kind than they claim. Each ends as aborted, saying why; the server stays
// up and the next job prints.
TEST_F(PrinterApp, PagesLargerThanTheLabelAndUnreadablePicturesAbortAndTheNextJobPrints)
{
    const auto printer = addPrinter(QStringLiteral("hardened"));
    ASSERT_TRUE(printer);
    const QString wide = file(QStringLiteral("wide.pwg"));
    ASSERT_TRUE(writePwg(wide, QStringLiteral("TOO-WIDE"), m_dir.path(), 1, 0));
    const QString wider = file(QStringLiteral("wider.pwg"));
    ASSERT_TRUE(writePwg(wider, QStringLiteral("TOO-WIDE"), m_dir.path(), 2000, 0));
    const QString tall = file(QStringLiteral("tall.pwg"));
    ASSERT_TRUE(writePwg(tall, QStringLiteral("TOO-TALL"), m_dir.path(), 0, 40));
    const QString png = file(QStringLiteral("qr.png"));
    ASSERT_TRUE(qrPage(QStringLiteral("STILL-PRINTS"), m_dir.path()).save(png));
    const QString cut = file(QStringLiteral("cut.png"));
    {
        QFile whole(png);
        ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
        QFile part(cut);
        ASSERT_TRUE(part.open(QIODevice::WriteOnly));
        part.write(whole.read(whole.size() / 2));
    }
    const QString pdf = file(QStringLiteral("qr.pdf"));
    ASSERT_TRUE(writePdf(pdf, QStringLiteral("NOT-A-PNG"), m_dir.path()));

    const struct {
        int line;
        QString file;
        const char* format;
        const char* message; // in the job's state message
    } rows[] = {
        {__LINE__, wide, "image/pwg-raster", "larger than the label"},
        {__LINE__, wider, "image/pwg-raster", "larger than the label"},
        {__LINE__, tall, "image/pwg-raster", "larger than the label"},
        {__LINE__, cut, "image/png", "picture is damaged"},
        {__LINE__, pdf, "image/png", "picture is damaged"}, // a PDF sent as a picture
        {__LINE__, png, "image/jpeg", "picture is damaged"},
    };
    int pieces = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.line);
        const int id = s_server->printJob(QStringLiteral("hardened"), row.file, QString::fromLatin1(row.format));
        ASSERT_GT(id, 0);
        ASSERT_TRUE(s_server->waitForJob(QStringLiteral("hardened"), id, {QStringLiteral("aborted")}, 20000))
            << s_server->job(QStringLiteral("hardened"), id).value(QStringLiteral("job-state")).join(QLatin1Char(',')).toStdString();
        const PrinterAppServer::Attributes job = s_server->job(QStringLiteral("hardened"), id);
        EXPECT_TRUE(job.value(QStringLiteral("job-state-message")).join(QLatin1Char(',')).contains(QString::fromLatin1(row.message)))
            << job.value(QStringLiteral("job-state-message")).join(QLatin1Char(',')).toStdString();
        ASSERT_TRUE(s_server->isRunning());
        EXPECT_EQ(printer->pieces().size(), pieces); // nothing of it printed

        const int next = s_server->printJob(QStringLiteral("hardened"), png, QStringLiteral("image/png"));
        ASSERT_GT(next, 0);
        ASSERT_TRUE(s_server->waitForJob(QStringLiteral("hardened"), next, {QStringLiteral("completed")}));
        const QStringList printed = waitForPieces(*printer, ++pieces);
        ASSERT_EQ(printed.size(), pieces);
        EXPECT_EQ(decodeLabels(printed.last(), 320, ZXing::BarcodeFormat::QRCode), QStringList{QStringLiteral("STILL-PRINTS")});
    }
}

TEST_F(PrinterApp, QueuedJobsPrintInTheOrderTheyCame)
{
    // Slow replies keep the first job printing while the others queue.
    const auto printer = addPrinter(QStringLiteral("ordered"), {QStringLiteral("--delay"), QStringLiteral("150")});
    ASSERT_TRUE(printer);
    QStringList texts;
    QList<int> ids;
    for (int n = 1; n <= 5; ++n) {
        const QString text = QStringLiteral("ORD-%1").arg(n);
        const QString png = file(text + QStringLiteral(".png"));
        ASSERT_TRUE(qrPage(text, m_dir.path()).save(png));
        texts << text;
        ids << s_server->printJob(QStringLiteral("ordered"), png, QStringLiteral("image/png"));
        ASSERT_GT(ids.last(), 0);
    }
    for (const int id : ids)
        ASSERT_TRUE(s_server->waitForJob(QStringLiteral("ordered"), id, {QStringLiteral("completed")}, 90000));
    const QStringList printed = waitForPieces(*printer, 5);
    ASSERT_EQ(printed.size(), 5);
    QStringList order;
    for (const QString& piece : printed)
        order << decodeLabels(piece, 320, ZXing::BarcodeFormat::QRCode).join(QLatin1Char(','));
    EXPECT_EQ(order, texts);
}

// The control socket: the owner's alone, never taken over by a second
// server, reachable by no other user, gone when its server stops.
TEST_F(PrinterApp, ControlSocketIsTheOwnersAlone)
{
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(s_server->socketPath()).constData(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    EXPECT_EQ(info.st_mode & 07777, 0600u);

    // A second server on the same socket refuses to start; the first one
    // still answers its subcommands.
    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), s_server->runtimeFolder());
    env.insert(QStringLiteral("TMPDIR"), s_server->runtimeFolder());
    env.insert(QStringLiteral("XDG_STATE_HOME"), m_dir.filePath(QStringLiteral("second-state")));
    second.setProcessEnvironment(env);
    second.start(QStringLiteral(TESSARYN_PRINTER_APP),
                 {QStringLiteral("server"), QStringLiteral("-o"), QStringLiteral("server-port=0"), QStringLiteral("-o"),
                  QStringLiteral("listen-hostname=127.0.0.1")});
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_NE(second.exitCode(), 0);
    EXPECT_TRUE(QString::fromUtf8(second.readAllStandardError()).contains(QStringLiteral("another server")));
    EXPECT_EQ(s_server->app({QStringLiteral("printers")}).code, 0);
    EXPECT_TRUE(QFile::exists(s_server->socketPath()));

    if (::getuid() == 0) {
        // Another user cannot reach root's socket.
        const QByteArray path = QFile::encodeName(s_server->socketPath());
        const pid_t child = ::fork();
        if (child == 0) {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                ::_exit(3);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            ::_exit(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 1) << "a second user connected to root's socket";
    }

    // A server that stops leaves no socket; one that died leaves one the
    // next server replaces.
    PrinterAppServer own;
    ASSERT_TRUE(own.isReady());
    own.stop(); // as the service manager stops it
    EXPECT_FALSE(own.isRunning());
    EXPECT_FALSE(QFile::exists(own.socketPath()));
    ASSERT_TRUE(own.start());
    own.kill();
    EXPECT_TRUE(QFile::exists(own.socketPath()));
    EXPECT_TRUE(own.start());
}

// A job the server was printing when it was killed ends as aborted after
// the restart, saying why, instead of showing "processing" for ever.
TEST_F(PrinterApp, AJobARestartFindsUnfinishedEndsAsAborted)
{
    PrinterAppServer own;
    ASSERT_TRUE(own.isReady());
    SimulatorProcess printer({QStringLiteral("--delay"), QStringLiteral("150")});
    ASSERT_TRUE(printer.isReady());
    ASSERT_EQ(own.app({QStringLiteral("add"), QStringLiteral("-d"), QStringLiteral("restarted"), QStringLiteral("-v"),
                       QStringLiteral("tessaryn:") + printer.linkPath(), QStringLiteral("-m"), QStringLiteral("auto")})
                  .code,
              0);
    const QString kql = file(QStringLiteral("three.kql"));
    ASSERT_TRUE(writeThreeRecordLabel(kql));
    const int id = own.printJob(QStringLiteral("restarted"), kql, QStringLiteral("application/vnd.tessaryn-label"), 10);
    ASSERT_GT(id, 0);
    ASSERT_TRUE(own.waitForJob(QStringLiteral("restarted"), id, {QStringLiteral("processing")}));
    const QDeadlineTimer deadline(30000);
    while (countOf(printer.commands(), QStringLiteral("SG")) < 2 && !deadline.hasExpired())
        QThread::msleep(50);
    QThread::msleep(1500); // the server writes its state about once a second
    own.kill();

    ASSERT_TRUE(own.start());
    ASSERT_TRUE(own.waitForJob(QStringLiteral("restarted"), id, {QStringLiteral("aborted")}, 10000))
        << own.job(QStringLiteral("restarted"), id).value(QStringLiteral("job-state")).join(QLatin1Char(',')).toStdString();
    EXPECT_FALSE(own.job(QStringLiteral("restarted"), id).value(QStringLiteral("job-state-message")).join(QString()).isEmpty());
}

// A job name longer than IPP's 255 octets costs no job its place in the
// saved state: after a restart every job is there, the long name cut.
TEST_F(PrinterApp, AnOverlongJobNameKeepsTheJobsThroughARestart)
{
    PrinterAppServer own;
    ASSERT_TRUE(own.isReady());
    SimulatorProcess printer;
    ASSERT_TRUE(printer.isReady());
    ASSERT_EQ(own.app({QStringLiteral("add"), QStringLiteral("-d"), QStringLiteral("named"), QStringLiteral("-v"),
                       QStringLiteral("tessaryn:") + printer.linkPath(), QStringLiteral("-m"), QStringLiteral("auto")})
                  .code,
              0);
    const QString png = file(QStringLiteral("qr.png"));
    ASSERT_TRUE(qrPage(QStringLiteral("NAMED"), m_dir.path()).save(png));
    const QString longName(2000, QLatin1Char('n'));
    QList<int> ids;
    for (const QString& name : {QStringLiteral("first"), longName, QStringLiteral("last")}) {
        const int id = own.printJob(QStringLiteral("named"), png, QStringLiteral("image/png"), 1,
                                    QStringLiteral("ATTR name job-name \"%1\"").arg(name));
        ASSERT_GT(id, 0);
        ASSERT_TRUE(own.waitForJob(QStringLiteral("named"), id, {QStringLiteral("completed")}));
        ids << id;
    }
    own.stop();
    ASSERT_TRUE(own.start());
    const QStringList expected{QStringLiteral("first"), longName.left(255), QStringLiteral("last")};
    for (int i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE(i);
        const PrinterAppServer::Attributes job = own.job(QStringLiteral("named"), ids[i]);
        EXPECT_EQ(job.value(QStringLiteral("job-state")), QStringList{QStringLiteral("completed")});
        EXPECT_EQ(job.value(QStringLiteral("job-name")), QStringList{expected[i]});
    }
}

TEST_F(PrinterApp, LabelsCountAsTheyLeaveThePrinter)
{
    const auto printer = addPrinter(QStringLiteral("counted"));
    ASSERT_TRUE(printer);
    const QString kql = file(QStringLiteral("three.kql"));
    ASSERT_TRUE(writeThreeRecordLabel(kql));
    const QString png = file(QStringLiteral("qr.png"));
    ASSERT_TRUE(qrPage(QStringLiteral("COUNTED"), m_dir.path()).save(png));
    const QString pwg = file(QStringLiteral("qr.pwg"));
    ASSERT_TRUE(writePwg(pwg, QStringLiteral("COUNTED"), m_dir.path()));
    const QString pdf = file(QStringLiteral("qr.pdf"));
    ASSERT_TRUE(writePdf(pdf, QStringLiteral("COUNTED"), m_dir.path()));
    const struct {
        int line;
        QString file;
        const char* format;
        int copies;
        int labels;
    } rows[] = {
        {__LINE__, kql, "application/vnd.tessaryn-label", 1, 3},
        {__LINE__, kql, "application/vnd.tessaryn-label", 2, 6},
        {__LINE__, png, "image/png", 2, 2},
        {__LINE__, pwg, "image/pwg-raster", 1, 1},
        {__LINE__, pdf, "application/pdf", 1, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.line);
        const int id = s_server->printJob(QStringLiteral("counted"), row.file, QString::fromLatin1(row.format), row.copies);
        ASSERT_GT(id, 0);
        ASSERT_TRUE(s_server->waitForJob(QStringLiteral("counted"), id, {QStringLiteral("completed")}));
        EXPECT_EQ(s_server->job(QStringLiteral("counted"), id).value(QStringLiteral("job-impressions-completed")),
                  QStringList{QString::number(row.labels)});
        // The printer's jobs page counts the same labels.
        const QString jobs = webPage(s_server->port(), QStringLiteral("/counted/jobs"), QStringLiteral("en"));
        const QRegularExpression rowOfJob(QStringLiteral("<td>%1</td><td>[^<]*</td><td>[^<]*</td><td>(\\d+)</td>").arg(id));
        EXPECT_EQ(rowOfJob.match(jobs).captured(1), QString::number(row.labels)) << jobs.toStdString();
    }

    // Waiting for a cassette, nothing has left the printer yet.
    ASSERT_TRUE(printer->control(QStringLiteral("no-cassette")));
    const int waiting = s_server->printJob(QStringLiteral("counted"), png, QStringLiteral("image/png"));
    ASSERT_GT(waiting, 0);
    ASSERT_TRUE(s_server->waitForJob(QStringLiteral("counted"), waiting, {QStringLiteral("processing")}));
    QThread::msleep(1500);
    EXPECT_EQ(s_server->job(QStringLiteral("counted"), waiting).value(QStringLiteral("job-impressions-completed")),
              QStringList{QStringLiteral("0")});
    ASSERT_TRUE(printer->control(QStringLiteral("clear")));
    ASSERT_TRUE(s_server->waitForJob(QStringLiteral("counted"), waiting, {QStringLiteral("completed")}));
}

// A label whose picture is missing prints nothing in its place (as if the
// picture were left out of printing) and the job says which picture.
TEST_F(PrinterApp, MissingPicturePrintsNothingAndTheJobSaysSo)
{
    const auto printer = addPrinter(QStringLiteral("pictures"));
    ASSERT_TRUE(printer);
    const QString missing = file(QStringLiteral("missing.kql"));
    ASSERT_TRUE(writeMissingPictureLabel(missing, true));
    const QString leftOut = file(QStringLiteral("left-out.kql"));
    ASSERT_TRUE(writeMissingPictureLabel(leftOut, false));
    QStringList messages;
    for (const QString& label : {missing, leftOut}) {
        const int id = s_server->printJob(QStringLiteral("pictures"), label, QStringLiteral("application/vnd.tessaryn-label"));
        ASSERT_GT(id, 0);
        ASSERT_TRUE(s_server->waitForJob(QStringLiteral("pictures"), id, {QStringLiteral("completed")}));
        messages << s_server->job(QStringLiteral("pictures"), id).value(QStringLiteral("job-state-message")).join(QLatin1Char(','));
    }
    const QStringList printed = waitForPieces(*printer, 2);
    ASSERT_EQ(printed.size(), 2);
    EXPECT_EQ(QImage(printed[0]).convertToFormat(QImage::Format_Grayscale8),
              QImage(printed[1]).convertToFormat(QImage::Format_Grayscale8));
    EXPECT_TRUE(messages[0].contains(QStringLiteral("missing-logo.png"))) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains(QStringLiteral("nothing was printed in its place"))) << messages[0].toStdString();
    EXPECT_FALSE(messages[1].contains(QStringLiteral("missing-logo.png")));
}

// Printers on one server print at the same time, each job reporting to its
// own printer; a printer that waits for a person holds only its own queue.
TEST_F(PrinterApp, PrintersPrintAtTheSameTimeAndOneWaitingHoldsOnlyItsOwnQueue)
{
    // At a printer's own speed, so that each job takes seconds.
    const QStringList speed{QStringLiteral("--baud"), QStringLiteral("115200"), QStringLiteral("--head-speed"),
                            QStringLiteral("50")};
    const QStringList names{QStringLiteral("bench-a"), QStringLiteral("bench-b"), QStringLiteral("bench-c")};
    std::vector<std::unique_ptr<SimulatorProcess>> printers;
    QStringList pngs;
    for (const QString& name : names) {
        printers.push_back(addPrinter(name, speed));
        ASSERT_TRUE(printers.back());
        pngs << file(name + QStringLiteral(".png"));
        ASSERT_TRUE(qrPage(name.toUpper(), m_dir.path()).save(pngs.last()));
    }
    constexpr int kCopies = 3;
    const auto submitAll = [&](QList<int>& ids) {
        ids.clear();
        for (int i = 0; i < names.size(); ++i) {
            ids << s_server->printJob(names[i], pngs[i], QStringLiteral("image/png"), kCopies);
            ASSERT_GT(ids.last(), 0);
        }
    };
    const auto expectPrinted = [&](int i, int pieces) {
        const QStringList printed = waitForPieces(*printers[size_t(i)], pieces);
        ASSERT_EQ(printed.size(), pieces);
        EXPECT_EQ(decodeLabels(printed.last(), 320, ZXing::BarcodeFormat::QRCode),
                  QStringList(QList<QString>(kCopies, names[i].toUpper())));
    };

    // All three at once: the printers print at the same time. Seen from the
    // printers: a moment comes when each has been sent its job's first
    // label and none has fed its labels out yet. Jobs printed one after
    // another never give such a moment.
    QList<int> ids;
    submitAll(ids);
    bool allPrinting = false;
    const QDeadlineTimer deadline(90000);
    for (bool allDone = false; !allDone && !deadline.hasExpired(); QThread::msleep(20)) {
        int printing = 0;
        int done = 0;
        for (const auto& printer : printers) {
            const bool out = !printer->pieces().isEmpty();
            done += out;
            printing += !out && countOf(printer->commands(), QStringLiteral("SG 0 ")) > 0;
        }
        allPrinting = allPrinting || printing == int(printers.size());
        allDone = done == int(printers.size());
    }
    EXPECT_TRUE(allPrinting) << "the printers printed one after another";
    for (int i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i].toStdString());
        ASSERT_TRUE(s_server->waitForJob(names[i], ids[i], {QStringLiteral("completed")}, 90000));
        expectPrinted(i, 1);
    }

    // The third printer has no cassette: its job waits, saying so, and the
    // other two print all the same.
    ASSERT_TRUE(printers[2]->control(QStringLiteral("no-cassette")));
    const int waitingId = s_server->printJob(names[2], pngs[2], QStringLiteral("image/png"), kCopies);
    ASSERT_GT(waitingId, 0);
    const QDeadlineTimer waitDeadline(20000);
    bool waiting = false;
    while (!waiting && !waitDeadline.hasExpired()) {
        waiting = s_server->job(names[2], waitingId).value(QStringLiteral("job-state")) == QStringList{QStringLiteral("processing")}
                  && s_server->printerAttributes(names[2])
                         .value(QStringLiteral("printer-state-reasons"))
                         .contains(QStringLiteral("media-needed"));
        if (!waiting)
            QThread::msleep(250);
    }
    ASSERT_TRUE(waiting);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(names[i].toStdString());
        const int id = s_server->printJob(names[i], pngs[i], QStringLiteral("image/png"), kCopies);
        ASSERT_GT(id, 0);
        ASSERT_TRUE(s_server->waitForJob(names[i], id, {QStringLiteral("completed")}, 60000));
        expectPrinted(i, 2);
        EXPECT_FALSE(s_server->printerAttributes(names[i])
                         .value(QStringLiteral("printer-state-reasons"))
                         .contains(QStringLiteral("media-needed")));
    }
    EXPECT_EQ(s_server->job(names[2], waitingId).value(QStringLiteral("job-state")),
              QStringList{QStringLiteral("processing")});
    EXPECT_EQ(printers[2]->pieces().size(), 1);
    ASSERT_TRUE(printers[2]->control(QStringLiteral("clear")));
    ASSERT_TRUE(s_server->waitForJob(names[2], waitingId, {QStringLiteral("completed")}, 60000));
    expectPrinted(2, 2);

    // The journal keeps each printer's jobs apart, under the printer's name,
    // every label with the job it belongs to.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(s_server->stateFolder() + QStringLiteral("/print-journal.db")).constData(),
                              &db, SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        sqlite3_stmt* rows = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db,
                                     "select (select count(*) from labels where job = jobs.id and state = 'confirmed') "
                                     "from jobs where program = ?",
                                     -1, &rows, nullptr),
                  SQLITE_OK);
        const QByteArray program = ("printer application: " + name).toUtf8();
        sqlite3_bind_text(rows, 1, program.constData(), int(program.size()), SQLITE_TRANSIENT);
        QList<int> confirmed;
        while (sqlite3_step(rows) == SQLITE_ROW)
            confirmed << sqlite3_column_int(rows, 0);
        sqlite3_finalize(rows);
        EXPECT_EQ(confirmed, QList<int>({kCopies, kCopies}));
    }
    sqlite3_close(db);
}

// One printer a port: a second printer on a port another has, under the
// same name or through a link to it, is refused with the first one named.
TEST_F(PrinterApp, ASecondPrinterOnAPortIsRefused)
{
    const auto printer = addPrinter(QStringLiteral("port-first"));
    ASSERT_TRUE(printer);
    const QString link = file(QStringLiteral("by-id-link"));
    ASSERT_TRUE(QFile::link(printer->linkPath(), link));
    const struct {
        int line;
        QString port;
    } rows[] = {
        {__LINE__, printer->linkPath()},
        {__LINE__, link},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.line);
        const PrinterAppServer::Run add =
            s_server->app({QStringLiteral("add"), QStringLiteral("-d"), QStringLiteral("port-second"), QStringLiteral("-v"),
                           QStringLiteral("tessaryn:") + row.port, QStringLiteral("-m"), QStringLiteral("auto")});
        EXPECT_NE(add.code, 0);
        EXPECT_TRUE(add.err.contains(QStringLiteral("\"port-first\""))) << add.err.toStdString();
        EXPECT_FALSE(s_server->app({QStringLiteral("printers")}).out.split(QLatin1Char('\n')).contains(QStringLiteral("port-second")));
    }
}

// The tape as a supply: one name for the cassette's whole life, a level
// from 0 to 100, and a cassette fitted just before a job is no longer
// reported missing once the job has found it.
TEST_F(PrinterApp, TheTapeSupplyKeepsItsNameAndAJobClearsAMissingCassette)
{
    const auto printer = addPrinter(QStringLiteral("supply"), {QStringLiteral("--baud"), QStringLiteral("115200"),
                                                                QStringLiteral("--head-speed"), QStringLiteral("50")});
    ASSERT_TRUE(printer);
    const QString png = file(QStringLiteral("qr.png"));
    ASSERT_TRUE(qrPage(QStringLiteral("SUPPLY"), m_dir.path()).save(png));
    const auto expectSupply = [&](const PrinterAppServer::Attributes& attributes) {
        EXPECT_EQ(attributes.value(QStringLiteral("marker-names")), QStringList{QStringLiteral("tape-12mm")});
        EXPECT_EQ(attributes.value(QStringLiteral("printer-supply-description")), QStringList{QStringLiteral("tape-12mm")});
        const QStringList levels = attributes.value(QStringLiteral("marker-levels"));
        ASSERT_EQ(levels.size(), 1);
        EXPECT_GE(levels.first().toInt(), 0);
        EXPECT_LE(levels.first().toInt(), 100);
    };
    QThread::msleep(1100); // the printer is asked at most once a second
    expectSupply(s_server->printerAttributes(QStringLiteral("supply")));

    ASSERT_TRUE(printer->control(QStringLiteral("no-cassette")));
    bool missing = false;
    for (const QDeadlineTimer seen(10000); !missing && !seen.hasExpired(); QThread::msleep(250)) {
        missing = s_server->printerAttributes(QStringLiteral("supply"))
                      .value(QStringLiteral("printer-state-reasons"))
                      .contains(QStringLiteral("media-empty"));
    }
    ASSERT_TRUE(missing);
    ASSERT_TRUE(printer->control(QStringLiteral("clear")));
    const int id = s_server->printJob(QStringLiteral("supply"), png, QStringLiteral("image/png"), 3);
    ASSERT_GT(id, 0);
    // While the job prints.
    const QDeadlineTimer deadline(30000);
    while (countOf(printer->commands(), QStringLiteral("SG 0 ")) == 0 && !deadline.hasExpired())
        QThread::msleep(20);
    ASSERT_TRUE(printer->pieces().isEmpty());
    const PrinterAppServer::Attributes printing = s_server->printerAttributes(QStringLiteral("supply"));
    EXPECT_EQ(printing.value(QStringLiteral("printer-state-reasons")), QStringList{QStringLiteral("none")});
    expectSupply(printing);
    ASSERT_TRUE(s_server->waitForJob(QStringLiteral("supply"), id, {QStringLiteral("completed")}));
    expectSupply(s_server->printerAttributes(QStringLiteral("supply")));
    QThread::msleep(1100);
    expectSupply(s_server->printerAttributes(QStringLiteral("supply")));
}

// A printer that does not answer at all is offline, and the job waiting for
// it says the printer does not answer, not that the cassette is unreadable.
TEST_F(PrinterApp, ASilentPrinterIsOfflineAndTheJobSaysItDoesNotAnswer)
{
    const auto printer = addPrinter(QStringLiteral("silent"));
    ASSERT_TRUE(printer);
    const QString png = file(QStringLiteral("qr.png"));
    ASSERT_TRUE(qrPage(QStringLiteral("AFTER-SILENCE"), m_dir.path()).save(png));
    ASSERT_TRUE(printer->control(QStringLiteral("silent")));
    const int id = s_server->printJob(QStringLiteral("silent"), png, QStringLiteral("image/png"));
    ASSERT_GT(id, 0);
    QString message;
    QStringList reasons;
    for (const QDeadlineTimer deadline(30000); !deadline.hasExpired(); QThread::msleep(250)) {
        message = s_server->job(QStringLiteral("silent"), id).value(QStringLiteral("job-state-message")).join(QLatin1Char(','));
        reasons = s_server->printerAttributes(QStringLiteral("silent")).value(QStringLiteral("printer-state-reasons"));
        if (message.contains(QStringLiteral("does not answer")) && reasons.contains(QStringLiteral("offline")))
            break;
    }
    EXPECT_TRUE(message.contains(QStringLiteral("does not answer"))) << message.toStdString();
    EXPECT_TRUE(reasons.contains(QStringLiteral("offline"))) << reasons.join(QLatin1Char(',')).toStdString();
    EXPECT_FALSE(reasons.contains(QStringLiteral("media-needed"))) << reasons.join(QLatin1Char(',')).toStdString();

    // It prints once the printer answers again.
    ASSERT_TRUE(printer->control(QStringLiteral("clear")));
    ASSERT_TRUE(s_server->waitForJob(QStringLiteral("silent"), id, {QStringLiteral("completed")}));
    const QStringList printed = waitForPieces(*printer, 1);
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(decodeLabels(printed.last(), 320, ZXing::BarcodeFormat::QRCode), QStringList{QStringLiteral("AFTER-SILENCE")});
}

// A job's name is whatever a client sent: listing the jobs never sends its
// control characters (a terminal's escape sequences) to the terminal.
TEST_F(PrinterApp, JobNamesReachTheTerminalWithoutControlCharacters)
{
    const auto printer = addPrinter(QStringLiteral("names"));
    ASSERT_TRUE(printer);
    ASSERT_TRUE(printer->control(QStringLiteral("no-cassette"))); // the job stays listed
    const QString png = file(QStringLiteral("qr.png"));
    ASSERT_TRUE(qrPage(QStringLiteral("NAMES"), m_dir.path()).save(png));
    const int id = s_server->printJob(QStringLiteral("names"), png, QStringLiteral("image/png"), 1,
                                      QStringLiteral("ATTR name job-name \"cable\x1b]0;owned\x07\x1b[2Jlabels\""));
    ASSERT_GT(id, 0);
    const PrinterAppServer::Run jobs = s_server->app({QStringLiteral("jobs"), QStringLiteral("-d"), QStringLiteral("names")});
    EXPECT_EQ(jobs.code, 0) << jobs.err.toStdString();
    EXPECT_TRUE(jobs.out.contains(QStringLiteral("cable"))) << jobs.out.toStdString();
    for (const QChar c : jobs.out)
        EXPECT_TRUE(c == QLatin1Char('\n') || c == QLatin1Char('\t') || c.unicode() >= 0x20) << int(c.unicode());
    EXPECT_TRUE(s_server->cancelJob(QStringLiteral("names"), id));
}

// A server started without DNS-SD (the default) logs no error on its way up:
// a machine without an mDNS daemon is no fault of ours.
TEST(PrinterAppStart, ServerWithoutDnsSdStartsWithoutAnError)
{
    PrinterAppServer server;
    ASSERT_TRUE(server.isReady());
    // The printers the server knows are listed once its start is over.
    EXPECT_EQ(server.app({QStringLiteral("printers")}).code, 0);
    server.stop();
    QFile log(server.stateFolder() + QStringLiteral("/server.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("Listening for connections"))) << text.toStdString();
    for (const QString& line : text.split(QLatin1Char('\n')))
        EXPECT_FALSE(line.startsWith(QLatin1String("E ")) || line.startsWith(QLatin1String("F "))) << line.toStdString();
}
