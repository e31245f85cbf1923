// The label printer as a CUPS queue, end to end: a private cupsd, a queue on
// the tessaryn backend and the printer simulator on a pseudo-terminal.

#include "PrivateCupsServer.h"
#include "cups/DeviceDiscovery.h"
#include "print/SimulatorProcess.h"

#include "print/journal/PrintJournal.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

// Defined before the ZXing headers so that they take and return text as UTF-8 std::string, which
// is how qrModules passes it in and readQr reads it back with QString::fromStdString.
#define ZX_USE_UTF8 1
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>
#include <ZXing/ReadBarcode.h>

#include <functional>
#include <memory>

using namespace tessaryn;

namespace {

// 24 mm tape: width code 6. A 50 × 24 mm label is 400 × 192 dots.
const QStringList kTape24{QStringLiteral("--width-code"), QStringLiteral("6")};
// At 8 dots per millimetre, which is the resolution writeQrPng stamps on its image, a 50 mm label
// is 400 dots long and 24 mm tape is 192 dots across.
constexpr int kLabelDots = 400;
constexpr int kTapeDots = 192;
// Each QR module is 6 dots, or 0.75 mm at 8 dots per millimetre. This matches writeQrPdf's default
// moduleMm, so the PNG and PDF labels should print a symbol of the same size.
constexpr int kQrModuleDots = 6;

// Margin 0 and a requested size of 0 × 0 give the bare symbol at one matrix cell per module. Every
// caller scales it itself: writeQrPng by kQrModuleDots, writeQrPdf by moduleMm, and the first test
// to work out the expected printed width.
ZXing::BitMatrix qrModules(const std::string& text)
{
    ZXing::MultiFormatWriter writer(ZXing::BarcodeFormat::QRCode);
    writer.setMargin(0);
    return writer.encode(text, 0, 0);
}

// A 50 × 24 mm PNG at the printer's resolution holding a QR code.
QString writeQrPng(const QString& path, const std::string& text)
{
    const ZXing::BitMatrix modules = qrModules(text);
    // The image is exactly the label size in printer dots, so the queue has nothing to scale. A
    // test can expect a piece of kLabelDots × kTapeDots and a code whose modules are still 6 dots.
    QImage image(kLabelDots, kTapeDots, QImage::Format_Grayscale8);
    image.fill(255);
    QPainter painter(&image);
    // The symbol is placed 40 dots in and 24 dots down. For example, a 21-module symbol covers 126
    // dots, from x 40 to 166 and from y 24 to 150, well inside 400 × 192.
    for (int y = 0; y < modules.height(); ++y)
        for (int x = 0; x < modules.width(); ++x)
            if (modules.get(x, y))
                painter.fillRect(40 + x * kQrModuleDots, 24 + y * kQrModuleDots, kQrModuleDots, kQrModuleDots, Qt::black);
    // The painter must be ended before the image is saved, or pending drawing may be missing from
    // the file.
    painter.end();
    // 8000 dots per metre is 8 dots per millimetre. This lets a filter that honours the image
    // resolution take the PNG as 50 × 24 mm.
    image.setDotsPerMeterX(8000);
    image.setDotsPerMeterY(8000);
    // The result of save is not checked, and the path is returned either way. A failed write
    // surfaces later, as a job that fails or a readQr that finds nothing.
    image.save(path);
    return path;
}

// A one-page PDF holding a QR code drawn as vector squares: by default a
// 50 × 24 mm label with 0.75 mm modules (6 dots).
QString writeQrPdf(const QString& path, const std::string& text, QSizeF pageMm = QSizeF(50, 24),
                   double moduleMm = 0.75)
{
    const ZXing::BitMatrix modules = qrModules(text);
    QPdfWriter pdf(path);
    // Both units are 1200 per inch, so millimetres convert by 1200 / 25.4. The offsets of 5 mm
    // across and 3 mm down are 40 and 24 dots at 8 dots per mm, the same place writeQrPng puts its
    // code.
    pdf.setResolution(1200);
    pdf.setPageLayout(QPageLayout(QPageSize(pageMm, QPageSize::Millimeter), QPageLayout::Portrait,
                                  QMarginsF(0, 0, 0, 0)));
    QPainter painter(&pdf);
    // Module edge in PDF units. With the default 0.75 mm this is 1200 / 25.4 × 0.75 ≈ 35.4 units,
    // which becomes 6 printer dots. With the A4 test's 8 mm it is ≈ 378 units.
    const double unit = 1200.0 / 25.4 * moduleMm;
    for (int y = 0; y < modules.height(); ++y)
        for (int x = 0; x < modules.width(); ++x)
            if (modules.get(x, y))
                painter.fillRect(QRectF(5 * 1200 / 25.4 + x * unit, 3 * 1200 / 25.4 + y * unit, unit, unit), Qt::black);
    // Ending the painter finishes the PDF page and writes the file before the path is handed to
    // the queue.
    painter.end();
    return path;
}

// The result of readQr. It stays empty text with width 0 when the image cannot be loaded or holds
// no readable QR code, so a comparison against the expected text fails rather than crashing.
struct QrFound {
    QString text;
    int width = 0; // dots across the symbol
};

QrFound readQr(const QString& png)
{
    // Converting to Grayscale8 gives one byte per pixel, which is what ImageFormat::Lum expects. A
    // missing or half-written file gives a null image, and an empty result is returned.
    const QImage image = QImage(png).convertToFormat(QImage::Format_Grayscale8);
    QrFound found;
    if (image.isNull())
        return found;
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    // Trying harder lets the reader find codes in printed pieces whose module edges differ
    // slightly from the source.
    hints.setTryHarder(true);
    // bytesPerLine is passed as the row stride because QImage pads each scanline. Using width as
    // the stride would skew the rows of images whose width is not a multiple of four.
    const ZXing::ImageView view(image.constBits(), image.width(), image.height(), ZXing::ImageFormat::Lum,
                                int(image.bytesPerLine()));
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    if (!result.isValid())
        return found;
    found.text = QString::fromStdString(result.text());
    const auto& corners = result.position();
    // Corner positions are pixel indices at both ends, hence the + 1. For example, top corners at
    // x 40 and 165 give 126 dots, a 21-module code at 6 dots per module.
    found.width = std::abs(corners.topRight().x - corners.topLeft().x) + 1;
    return found;
}

// Polls done every 100 ms. With the default 30000 ms this is 300 checks in the loop plus one after
// it, so a condition that turns true during the last sleep still counts. Real time can exceed
// timeoutMs, because done itself takes time.
bool waitUntil(const std::function<bool()>& done, int timeoutMs = 30000)
{
    for (int waited = 0; waited < timeoutMs; waited += 100) {
        if (done())
            return true;
        QThread::msleep(100);
    }
    return done();
}

// The printed pieces once the newest one is written out completely.
QStringList finishedPieces(const SimulatorProcess& printer, int atLeast)
{
    QStringList pieces;
    // The result of waitUntil is ignored. On timeout, the last list seen is returned, and each
    // caller asserts its size itself.
    waitUntil([&] {
        pieces = printer.pieces();
        // A piece file that exists but cannot yet be loaded as an image is still being written, so
        // the wait goes on until the newest one decodes.
        return pieces.size() >= atLeast && !QImage(pieces.last()).isNull();
    });
    return pieces;
}

int countCommands(const QStringList& commands, const QString& prefix)
{
    // Matches by prefix. "SG" counts every SG line whatever its numbers, while "SG 0 192 400"
    // counts only that exact geometry and any longer line beginning with it.
    return int(std::count_if(commands.begin(), commands.end(),
                             [&](const QString& line) { return line.startsWith(prefix); }));
}

// The simulator at a fixed path, so the queue finds a restarted one.
std::unique_ptr<SimulatorProcess> startPrinter(const QString& link, QStringList args = kTape24)
{
    // args is a copy, so appending the link does not change kTape24. When the simulator does not
    // report ready, nullptr is returned, and each test's ASSERT_TRUE stops the test there.
    auto printer = std::make_unique<SimulatorProcess>(args << QStringLiteral("--link") << link);
    return printer->isReady() ? std::move(printer) : nullptr;
}

// One private cupsd serves the whole suite, while each test gets its own temporary folder holding
// the simulator link and the files it prints.
class CupsQueue : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_server = new PrivateCupsServer;
        // start returns an empty string on success. Otherwise it returns the reason, which SetUp
        // reports as the skip message of every test in the suite.
        s_why = s_server->start();
    }
    static void TearDownTestSuite()
    {
        delete s_server;
        s_server = nullptr;
    }
    void SetUp() override
    {
        // Skipping in SetUp means no test body runs against a server that failed to start.
        if (!s_why.isEmpty())
            GTEST_SKIP() << s_why.toStdString();
        // Every file a test writes and the simulator link live in m_files, so a folder that could
        // not be created fails the test before anything is printed.
        ASSERT_TRUE(m_files.isValid());
    }

    // A queue named after the test on a simulator of its own.
    QString addQueue(const QStringList& options = {QStringLiteral("PageSize=50x24mm")})
    {
        // Naming the queue after the running test keeps the queues of different tests apart on the
        // shared server.
        const QString name = QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name());
        // EXPECT rather than ASSERT, because gtest's ASSERT macros may only be used in functions
        // returning void, and this one returns the name.
        EXPECT_TRUE(s_server->addQueue(name, QStringLiteral("tessaryn:") + link(), options));
        return name;
    }
    // The simulator link and the queue's device URI both use this path. Because of that, a
    // simulator restarted at link() is found again by the same queue.
    QString link() const { return m_files.filePath(QStringLiteral("printer")); }
    QString file(const QString& name) const { return m_files.filePath(name); }

    // Prints a fresh QR PNG and expects it out of the printer whole.
    void expectNextJobPrints(const QString& queue, SimulatorProcess& printer, const char* text)
    {
        // The simulator's piece list grows over the whole test, so only a piece beyond this count
        // belongs to the job sent here.
        const int before = int(printer.pieces().size());
        // next.png is overwritten on every call, so each job prints the text passed in this time.
        const int id = s_server->print(queue, writeQrPng(file(QStringLiteral("next.png")), text));
        ASSERT_GT(id, 0);
        ASSERT_TRUE(s_server->waitForJob(id, {QStringLiteral("completed")})) << s_server->job(id).message.toStdString();
        const QStringList pieces = finishedPieces(printer, before + 1);
        ASSERT_GT(pieces.size(), before);
        EXPECT_EQ(readQr(pieces.last()).text, QString::fromUtf8(text));
    }

    static PrivateCupsServer* s_server;
    static QString s_why;
    QTemporaryDir m_files;
};

PrivateCupsServer* CupsQueue::s_server = nullptr;
QString CupsQueue::s_why;

} // namespace

// Both documents go to the same queue one after the other. The before count and the exact size
// check tie each piece to its own job.
TEST_F(CupsQueue, PdfAndPngWithAQrCodeComeOutReadableAtTheirSize)
{
    const auto printer = startPrinter(link());
    ASSERT_TRUE(printer);
    const QString queue = addQueue();

    const struct {
        int line;
        QString path;
        const char* text;
    } documents[] = {
        {__LINE__, writeQrPdf(file(QStringLiteral("label.pdf")), "TESSARYN-PDF-7"), "TESSARYN-PDF-7"},
        {__LINE__, writeQrPng(file(QStringLiteral("label.png")), "TESSARYN-PNG-8"), "TESSARYN-PNG-8"},
    };
    for (const auto& document : documents) {
        // SCOPED_TRACE with the row's source line names the failing document in gtest output.
        SCOPED_TRACE(document.line);
        const int before = int(printer->pieces().size());
        const int id = s_server->print(queue, document.path);
        ASSERT_GT(id, 0);
        ASSERT_TRUE(s_server->waitForJob(id, {QStringLiteral("completed")})) << s_server->job(id).message.toStdString();
        // One page gives one impression, which is the server's count of labels for the job.
        EXPECT_EQ(s_server->job(id).impressions, 1);
        const QStringList pieces = finishedPieces(*printer, before + 1);
        ASSERT_EQ(pieces.size(), before + 1);

        // One label: 50 mm along the tape, 24 mm across it, one pixel per dot.
        const QString piece = pieces.last();
        EXPECT_EQ(QImage(piece).size(), QSize(kLabelDots, kTapeDots));
        const QrFound qr = readQr(piece);
        EXPECT_EQ(qr.text, QString::fromUtf8(document.text));
        // The expected printed width is the module count times 6 dots. The 3-dot tolerance allows
        // for rounding at the edges when the PDF's vector squares are rendered into dots.
        const int expectedWidth = qrModules(document.text).width() * kQrModuleDots;
        EXPECT_NEAR(qr.width, expectedWidth, 3);
    }
    const QStringList commands = printer->commands();
    // Each of the two one-label jobs should send one SG command of 192 by 400, the full label at
    // tape width. Any other count means a page was split or scaled.
    EXPECT_EQ(countCommands(commands, QStringLiteral("SG 0 192 400")), 2) << commands.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(s_server->printerState(queue), QStringLiteral("idle"));
    EXPECT_EQ(s_server->printerReasons(queue), QStringLiteral("none"));
    // The cassette shows as the queue's supply.
    EXPECT_EQ(s_server->printerAttribute(queue, QStringLiteral("marker-names")), QStringLiteral("tape-24mm"));
}

TEST_F(CupsQueue, CopiesAutoCutMirrorAndTubeFollowTheQueueOptions)
{
    const auto printer = startPrinter(link());
    ASSERT_TRUE(printer);
    // Automatic cutting is set on the queue, while copies and mirroring come with the job, so both
    // sources of options are exercised.
    const QString queue = addQueue({QStringLiteral("PageSize=50x24mm"), QStringLiteral("TessarynAutoCut=True")});
    const QString png = writeQrPng(file(QStringLiteral("label.png")), "CUT-AND-MIRROR");

    const int id = s_server->print(queue, png, {QStringLiteral("copies=2"), QStringLiteral("TessarynMirror=True")});
    ASSERT_GT(id, 0);
    ASSERT_TRUE(s_server->waitForJob(id, {QStringLiteral("completed")})) << s_server->job(id).message.toStdString();
    const QStringList commands = printer->commands();
    // Each copy: its first 13 mm, a cut, the rest; the job ends with a blank
    // feed and a cut.
    EXPECT_EQ(countCommands(commands, QStringLiteral("SG 0 192 104")), 2) << commands.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(countCommands(commands, QStringLiteral("SG 0 192 296")), 2);
    // Three cuts: one inside each of the two copies plus the one after the final blank feed.
    EXPECT_EQ(countCommands(commands, QStringLiteral("XT")), 3);
    const QStringList pieces = finishedPieces(*printer, 2);
    ASSERT_GE(pieces.size(), 2);
    const QImage piece(pieces.first());
    ASSERT_EQ(piece.size(), QSize(kLabelDots, kTapeDots));
    // Mirrored along the tape: reading the label back turned over gives the code.
    const QString flipped = file(QStringLiteral("flipped.png"));
    // mirrored(true, false) flips along the image's width, which is the 400-dot length of the
    // tape. The printed piece is reversed that way and only reads once flipped back.
    piece.mirrored(true, false).save(flipped);
    EXPECT_EQ(readQr(flipped).text, QStringLiteral("CUT-AND-MIRROR"));

    // Tube marking: every dot is followed by a blank one, twice the dots a line.
    const int tube = s_server->print(queue, png, {QStringLiteral("TessarynHeatShrink=True"),
                                                  QStringLiteral("TessarynAutoCut=False")});
    ASSERT_GT(tube, 0);
    ASSERT_TRUE(s_server->waitForJob(tube, {QStringLiteral("completed")})) << s_server->job(tube).message.toStdString();
    // 384 dots is twice the 192 of the tape, because each dot is followed by a blank one. The
    // earlier job sent none of these, so a count over the whole list is exactly one.
    EXPECT_EQ(countCommands(printer->commands(), QStringLiteral("SG 0 384 400")), 1)
        << printer->commands().join(QLatin1Char('|')).toStdString();
}

TEST_F(CupsQueue, LabelFilePrintsEveryRecordAsTheCommandLineDoes)
{
    const QString sample = QStringLiteral(TESSARYN_SOURCE_DIR "/samples/cable-marking.kql");
    // pieces[0] collects the command-line run and pieces[1] the queue run. Their images are
    // compared index by index at the end.
    QStringList pieces[2];
    for (int run = 0; run < 2; ++run) {
        // Each run has its own folder and simulator. The printer is declared after the folder, so
        // it is destroyed first when the iteration ends.
        QTemporaryDir dir;
        const QString at = dir.filePath(QStringLiteral("printer"));
        const auto printer = startPrinter(at);
        ASSERT_TRUE(printer);
        if (run == 0) {
            QProcess cli;
            // --yes is passed so the command-line program does not wait for an answer on its input
            // while printing.
            cli.start(QStringLiteral(TESSARYN_CLI), {"print", sample, "--port", at, "--yes"});
            ASSERT_TRUE(cli.waitForFinished(120000));
            ASSERT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
        } else {
            ASSERT_TRUE(s_server->addQueue(QStringLiteral("kql"), QStringLiteral("tessaryn:") + at));
            const int id = s_server->print(QStringLiteral("kql"), sample);
            ASSERT_GT(id, 0);
            ASSERT_TRUE(s_server->waitForJob(id, {QStringLiteral("completed")}, 120000))
                << s_server->job(id).message.toStdString();
            // Four impressions, one for each record of the sample label file. The PDF test expects
            // the same four pages on an ordinary printer.
            EXPECT_EQ(s_server->job(id).impressions, 4);
            // The queue's job is in the journal of the server's cache
            // folder, every label confirmed.
            PrintJournal journal;
            // The journal database is read from the cache folder under the private server's root.
            ASSERT_TRUE(journal.open(s_server->root() + QStringLiteral("/cache/tessaryn/print-journal.db")));
            const QList<JournalJob> jobs = journal.jobs();
            ASSERT_FALSE(jobs.isEmpty());
            EXPECT_EQ(jobs.first().program, QStringLiteral("print queue"));
            EXPECT_EQ(jobs.first().ending, JobEnding::Finished);
            EXPECT_EQ(jobs.first().confirmed, 4);
        }
        for (const QString& piece : finishedPieces(*printer, 1)) {
            // Pieces are copied into m_files under run-prefixed names, because this run's folder
            // is deleted when the iteration ends and the two runs must not overwrite each other.
            const QString kept = file(QStringLiteral("run%1-%2").arg(run).arg(QFileInfo(piece).fileName()));
            ASSERT_TRUE(QFile::copy(piece, kept)) << piece.toStdString();
            pieces[run] << kept;
        }
    }
    // The counts must match before comparing. Otherwise the loop would read past the end of the
    // shorter list.
    ASSERT_EQ(pieces[0].size(), pieces[1].size());
    for (int i = 0; i < pieces[0].size(); ++i) {
        const QImage designer = QImage(pieces[0][i]).convertToFormat(QImage::Format_Grayscale8);
        const QImage queue = QImage(pieces[1][i]).convertToFormat(QImage::Format_Grayscale8);
        ASSERT_FALSE(designer.isNull());
        // QImage equality compares size, format and every pixel, so this checks the two outputs
        // are identical dot for dot.
        EXPECT_TRUE(designer == queue) << pieces[0][i].toStdString();
    }
}

// A label file sent to the queue of an ordinary printer (one that takes
// PDF) prints too: a page for every record.
TEST_F(CupsQueue, LabelFilePrintsOnAnOrdinaryPrinterAsPdf)
{
    const QString ppd = QStringLiteral("/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd");
    // The test needs the generic PDF printer description from cups-filters and skips where it is
    // not installed.
    if (!QFileInfo::exists(ppd))
        GTEST_SKIP() << "no generic PDF printer description (cups-filters)";
    const QString out = s_server->root() + QStringLiteral("/tmp/office.pdf");
    // The file: device URI makes the queue write its output into the server's tmp folder. -E
    // enables the queue so it accepts the job at once.
    ASSERT_EQ(s_server->client(QStringLiteral("lpadmin"), {"-p", "office", "-E", "-v", "file://" + out, "-P", ppd}).code, 0);
    const int id = s_server->print(QStringLiteral("office"), QStringLiteral(TESSARYN_SOURCE_DIR "/samples/cable-marking.kql"));
    ASSERT_GT(id, 0);
    ASSERT_TRUE(s_server->waitForJob(id, {QStringLiteral("completed")}, 120000)) << s_server->job(id).message.toStdString();
    QFile pdf(out);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // The printer's description wraps the PDF in its printer language.
    const QByteArray bytes = pdf.readAll();
    // The PDF is cut out of the printer-language wrapper, from its first "%PDF-" to its last
    // "%%EOF".
    const qsizetype start = bytes.indexOf("%PDF-");
    const qsizetype end = bytes.lastIndexOf("%%EOF");
    ASSERT_TRUE(start >= 0 && end > start) << bytes.left(40).toStdString();
    const QString document = file(QStringLiteral("office.pdf"));
    QFile clean(document);
    ASSERT_TRUE(clean.open(QIODevice::WriteOnly));
    // The + 5 keeps the five characters of "%%EOF" itself in the extracted file.
    clean.write(bytes.mid(start, end + 5 - start));
    clean.close();
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {document});
    ASSERT_TRUE(info.waitForFinished(30000));
    const QString shown = QString::fromUtf8(info.readAllStandardOutput());
    // pdfinfo reports one page per record. The trailing newline in the pattern keeps, for example,
    // 40 pages from matching.
    EXPECT_TRUE(shown.contains(QRegularExpression(QStringLiteral("Pages:\\s+4\\n")))) << shown.toStdString();
}

TEST_F(CupsQueue, CassetteFaultIsTheJobsStateMessageUntilTheCassetteIsIn)
{
    const auto printer = startPrinter(link());
    ASSERT_TRUE(printer);
    // The cassette is removed before the job is sent, so the job finds the fault at its very
    // start.
    ASSERT_TRUE(printer->control(QStringLiteral("no-cassette")));
    const QString queue = addQueue();
    const int id = s_server->print(queue, writeQrPng(file(QStringLiteral("label.png")), "AFTER-THE-CASSETTE"));
    ASSERT_GT(id, 0);

    // The job stays processing while the backend waits, and its state message carries the fault
    // text. The wait ends as soon as that exact message appears.
    ASSERT_TRUE(waitUntil([&] { return s_server->job(id).message == QStringLiteral("成功连接打印机，但打印机未安装带盒"); }))
        << s_server->job(id).message.toStdString();
    EXPECT_EQ(s_server->job(id).state, QStringLiteral("processing"));
    EXPECT_TRUE(s_server->printerReasons(queue).contains(QStringLiteral("media-needed-error")));
    // While the cassette is out, no label data may reach the printer at all.
    EXPECT_EQ(countCommands(printer->commands(), QStringLiteral("SG")), 0);
    // No cassette, no supply.
    EXPECT_EQ(s_server->printerAttribute(queue, QStringLiteral("marker-names")), QStringLiteral("none"));

    // The cassette goes in: the job prints by itself and the reason goes.
    ASSERT_TRUE(printer->control(QStringLiteral("clear")));
    ASSERT_TRUE(s_server->waitForJob(id, {QStringLiteral("completed")})) << s_server->job(id).message.toStdString();
    const QStringList pieces = finishedPieces(*printer, 1);
    ASSERT_FALSE(pieces.isEmpty());
    EXPECT_EQ(readQr(pieces.last()).text, QStringLiteral("AFTER-THE-CASSETTE"));
    EXPECT_EQ(s_server->printerReasons(queue), QStringLiteral("none"));
    EXPECT_EQ(s_server->printerAttribute(queue, QStringLiteral("marker-names")), QStringLiteral("tape-24mm"));
}

TEST_F(CupsQueue, CancelStopsThePrinterCleanlyAndTheNextJobPrints)
{
    // Slow replies: the job is still printing when it is cancelled.
    const auto printer = startPrinter(link(), kTape24 + QStringList{"--delay", "150"});
    ASSERT_TRUE(printer);
    const QString queue = addQueue();
    const int id = s_server->print(queue, writeQrPng(file(QStringLiteral("label.png")), "CANCELLED"),
                                   {QStringLiteral("copies=40")});
    ASSERT_GT(id, 0);
    // Waiting for at least two SG commands makes sure the cancel arrives while labels are being
    // sent, not before the first one.
    ASSERT_TRUE(waitUntil([&] { return countCommands(printer->commands(), QStringLiteral("SG")) >= 2; }, 60000));

    const PrivateCupsServer::Output cancelled = s_server->client(QStringLiteral("cancel"), {QString::number(id)});
    ASSERT_EQ(cancelled.code, 0) << cancelled.text.toStdString();
    ASSERT_TRUE(s_server->waitForJob(id, {QStringLiteral("canceled")}));
    // QList::value returns an empty string for an index out of range, so an empty command list
    // simply fails the check instead of reading out of bounds.
    ASSERT_TRUE(waitUntil([&] { return printer->commands().value(printer->commands().size() - 1) == QStringLiteral("ZZ"); }))
        << printer->commands().join(QLatin1Char('|')).toStdString();
    // The label under way is finished, the tape fed out, nothing sent after.
    const QStringList commands = printer->commands();
    // Fewer than 40 SG commands shows the cancel stopped the job before all its copies were sent.
    EXPECT_LT(countCommands(commands, QStringLiteral("SG")), 40);
    EXPECT_EQ(countCommands(commands, QStringLiteral("ZZ")), 1);
    // Only once the queue is idle again can the next job be expected to print on the same
    // simulator.
    ASSERT_TRUE(waitUntil([&] { return s_server->printerState(queue) == QStringLiteral("idle"); }));

    ASSERT_TRUE(printer->control(QStringLiteral("clear")));
    expectNextJobPrints(queue, *printer, "NEXT-AFTER-CANCEL");
}

TEST_F(CupsQueue, SecondClientPrintsOverIppToTheSharedQueue)
{
    const auto printer = startPrinter(link());
    ASSERT_TRUE(printer);
    // The shared queue is reachable over IPP at the server's port, which the ipptool client below
    // addresses directly.
    const QString queue = addQueue({QStringLiteral("PageSize=50x24mm"), QStringLiteral("printer-is-shared=true")});
    const QString png = writeQrPng(file(QStringLiteral("shared.png")), "OVER-IPP");

    // ipptool speaks IPP itself: no CUPS client library settings involved.
    const PrivateCupsServer::Output sent = s_server->client(
        QStringLiteral("ipptool"),
        {"-tf", png, QStringLiteral("ipp://127.0.0.1:%1/printers/%2").arg(s_server->port()).arg(queue),
         QStringLiteral("print-job.test")});
    ASSERT_EQ(sent.code, 0) << sent.text.toStdString();
    const QStringList pieces = finishedPieces(*printer, 1);
    ASSERT_FALSE(pieces.isEmpty());
    EXPECT_EQ(readQr(pieces.last()).text, QStringLiteral("OVER-IPP"));
}

TEST_F(CupsQueue, BadInputShowsItsMessageAndTheNextJobPrints)
{
    auto printer = startPrinter(link());
    ASSERT_TRUE(printer);
    const QString queue = addQueue();
    const QString png = writeQrPng(file(QStringLiteral("label.png")), "HELD");

    const struct {
        int line;
        const char* fault; // a simulator control line
        const char* message;
    } rows[] = {
        {__LINE__, "tape 300", "盒带长度不够，请换盒带"},
        {__LINE__, "width-code 2", "标签宽24毫米，当前带盒只有12毫米宽，请换用24毫米的带盒后继续打印。"},
        {__LINE__, "disconnect", "标签打印机可能已断开！"},
    };
    // Each row sets one fault, prints, and expects the job held with the row's message. It then
    // removes the fault and checks that a fresh job prints before moving to the next row.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.line);
        ASSERT_TRUE(printer->control(QString::fromUtf8(row.fault)));
        const int id = s_server->print(queue, png);
        ASSERT_GT(id, 0);
        // Held with its reason: nothing lost, the queue goes on.
        ASSERT_TRUE(s_server->waitForJob(id, {QStringLiteral("pending-held")})) << s_server->job(id).state.toStdString();
        EXPECT_EQ(s_server->job(id).message, QString::fromUtf8(row.message));
        EXPECT_NE(s_server->printerState(queue), QStringLiteral("stopped"));

        if (QString::fromUtf8(row.fault) == QLatin1String("disconnect")) {
            // The old simulator is destroyed before the new one is started, so the two never run
            // at once on the same link path.
            printer.reset();
            printer = startPrinter(link());
            ASSERT_TRUE(printer);
        } else {
            ASSERT_TRUE(printer->control(QStringLiteral("clear")));
            // Each row's fault is undone explicitly by restoring the tape length and a width code
            // of 6 (24 mm tape) after the clear.
            ASSERT_TRUE(printer->control(QStringLiteral("tape 240000")));
            ASSERT_TRUE(printer->control(QStringLiteral("width-code 6")));
        }
        expectNextJobPrints(queue, *printer, "NEXT-AFTER-FAULT");
        // The held job is cancelled so it does not stay queued and print during a later row. The
        // command's exit code is not checked.
        s_server->client(QStringLiteral("cancel"), {QString::number(id)});
    }

    // A label file that is not one: its reason shows, the next job prints.
    const QString junk = file(QStringLiteral("damaged.kql"));
    {
        QFile damaged(junk);
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        // The file begins with the SQLite header text, so it passes a first glance, but the rest
        // is filler the label filter cannot read.
        damaged.write(QByteArray("SQLite format 3") + QByteArray(2000, '\x5a'));
    }
    const int junkId = s_server->print(queue, junk);
    ASSERT_GT(junkId, 0);
    // Either canceled or aborted is accepted as the end of a job whose document is rejected.
    ASSERT_TRUE(s_server->waitForJob(junkId, {QStringLiteral("canceled"), QStringLiteral("aborted")}))
        << s_server->job(junkId).state.toStdString();
    EXPECT_EQ(s_server->job(junkId).message, QStringLiteral("不是标签文件"));
    EXPECT_NE(s_server->printerState(queue), QStringLiteral("stopped"));
    expectNextJobPrints(queue, *printer, "NEXT-AFTER-JUNK");

    // A device URI the backend does not know: the job ends with the reason,
    // the queue stays ready for the next one.
    ASSERT_TRUE(s_server->addQueue(QStringLiteral("nowhere"), QStringLiteral("tessaryn://nowhere")));
    const int id = s_server->print(QStringLiteral("nowhere"), png);
    ASSERT_GT(id, 0);
    ASSERT_TRUE(s_server->waitForJob(id, {QStringLiteral("canceled"), QStringLiteral("aborted")}));
    EXPECT_EQ(s_server->job(id).message, QStringLiteral("无法识别的打印机地址：tessaryn://nowhere"));
    EXPECT_NE(s_server->printerState(QStringLiteral("nowhere")), QStringLiteral("stopped"));
    // Adding the queue again under the same name points it at the simulator. The next job then
    // checks the queue still works after the failed one.
    ASSERT_TRUE(s_server->addQueue(QStringLiteral("nowhere"), QStringLiteral("tessaryn:") + link()));
    expectNextJobPrints(QStringLiteral("nowhere"), *printer, "NEXT-AFTER-URI");
}

TEST_F(CupsQueue, BackendListsUsbSerialPortsWithoutWritingToThem)
{
    const auto printer = startPrinter(link());
    ASSERT_TRUE(printer);
    // A second simulator stands behind the on-board port. Any probe the backend sent there would
    // show up in its command list.
    const auto onBoard = startPrinter(file(QStringLiteral("onboard")));
    ASSERT_TRUE(onBoard);
    // A system folder with the printer's own USB interface, another USB
    // serial adapter and an on-board port; udev's stable name for the first.
    const QString sys = file(QStringLiteral("sys"));
    const QString dev = file(QStringLiteral("dev"));
    const struct {
        const char* name;
        const char* device; // under sys/devices
        const char* manufacturer;
        const char* product;
        QString node; // what the device node is
    } ports[] = {
        {"ttyUSB0", "pci0/usb1/1-1", "Tessaryn", "RM6420", link()},
        {"ttyUSB1", "pci0/usb2/2-1", "FTDI", "FT232R USB UART", QStringLiteral("/dev/null")},
        {"ttyS0", "platform/serial8250", nullptr, nullptr, file(QStringLiteral("onboard"))},
    };
    // TESSARYN_SYSFS_TTY and TESSARYN_DEV_FOLDER below point the backend at these folders in place
    // of the system's.
    QDir().mkpath(dev + QStringLiteral("/serial/by-id"));
    for (const auto& port : ports) {
        const QString name = QString::fromLatin1(port.name);
        const QString usb = sys + QStringLiteral("/devices/") + QString::fromLatin1(port.device);
        // The tty folder sits inside an interface folder below the USB device folder. The
        // manufacturer and product files are written to the USB folder, two levels above the tty.
        const QString device = usb + QStringLiteral("/1.0/") + name;
        QDir().mkpath(device);
        // The on-board port gets no USB attribute files at all, and the expected output below has
        // no line for it.
        if (port.manufacturer) {
            for (const auto& [key, value] : {std::pair{"idVendor", "1a86"}, std::pair{"manufacturer", port.manufacturer},
                                             std::pair{"product", port.product}}) {
                QFile out(usb + QLatin1Char('/') + QString::fromLatin1(key));
                ASSERT_TRUE(out.open(QIODevice::WriteOnly));
                out.write(QByteArray(value) + '\n');
            }
        }
        QDir().mkpath(sys + QStringLiteral("/class/tty/") + name);
        // class/tty/<name>/device links to the device folder, and dev/<name> links to the port's
        // node: the first simulator, /dev/null or the on-board simulator. The results of these
        // link calls are not checked.
        QFile::link(device, sys + QStringLiteral("/class/tty/") + name + QStringLiteral("/device"));
        QFile::link(port.node, dev + QLatin1Char('/') + name);
    }
    const QString stable = dev + QStringLiteral("/serial/by-id/usb-Tessaryn_RM6420_0042-if00-port0");
    QFile::link(dev + QStringLiteral("/ttyUSB0"), stable);

    QProcess backend;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TESSARYN_SYSFS_TTY"), sys + QStringLiteral("/class/tty"));
    env.insert(QStringLiteral("TESSARYN_DEV_FOLDER"), dev);
    backend.setProcessEnvironment(env);
    // A CUPS backend run with no arguments lists the devices it can serve, one line each, and
    // exits.
    backend.start(QStringLiteral(TESSARYN_CUPS_TREE "/lib/cups/backend/tessaryn"), QStringList());
    ASSERT_TRUE(backend.waitForFinished(30000));
    EXPECT_EQ(backend.exitCode(), 0);
    // SkipEmptyParts drops the empty entry after the output's final newline, so only device lines
    // are compared.
    const QStringList lines = QString::fromUtf8(backend.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The printer's own interface is reported by its stable by-id name with make, model and device
    // ID. The other USB adapter is reported by its dev path as a generic label printer, and the
    // on-board port not at all.
    const QStringList expected{
        QStringLiteral("direct tessaryn:%1 \"Tessaryn RM6420\" \"Tessaryn RM6420 (%1)\" "
                       "\"MFG:Tessaryn;MDL:RM6420;CMD:TESSARYN;\" \"\"").arg(stable),
        QStringLiteral("direct tessaryn:%1/ttyUSB1 \"Tessaryn label printer\" "
                       "\"Tessaryn label printer on FT232R USB UART (%1/ttyUSB1)\" \"\" \"\"").arg(dev),
    };
    EXPECT_EQ(lines, expected) << lines.join(QLatin1Char('|')).toStdString();
    // Nothing was written to any port.
    QThread::msleep(300);
    EXPECT_TRUE(printer->commands().isEmpty()) << printer->commands().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(onBoard->commands().isEmpty()) << onBoard->commands().join(QLatin1Char('|')).toStdString();
}

TEST_F(CupsQueue, APageLargerThanTheLabelIsFittedToIt)
{
    const auto printer = startPrinter(link());
    ASSERT_TRUE(printer);
    const QString queue = addQueue();
    // An A4 page whose code covers most of its width.
    const QString a4 = writeQrPdf(file(QStringLiteral("a4.pdf")), "FITTED-A4", QSizeF(210, 297), 8);
    const int id = s_server->print(queue, a4);
    ASSERT_GT(id, 0);
    ASSERT_TRUE(s_server->waitForJob(id, {QStringLiteral("completed")})) << s_server->job(id).message.toStdString();
    const QStringList pieces = finishedPieces(*printer, 1);
    ASSERT_FALSE(pieces.isEmpty());
    EXPECT_EQ(QImage(pieces.last()).size(), QSize(kLabelDots, kTapeDots));
    EXPECT_EQ(readQr(pieces.last()).text, QStringLiteral("FITTED-A4"));
}

TEST_F(CupsQueue, MessagesSpeakTheJobsLanguage)
{
    const auto printer = startPrinter(link());
    ASSERT_TRUE(printer);
    const QString queue = addQueue();
    ASSERT_TRUE(s_server->addQueue(QStringLiteral("lost"), QStringLiteral("tessaryn://lost")));
    const QString junk = file(QStringLiteral("damaged.kql"));
    {
        QFile damaged(junk);
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        damaged.write(QByteArray("SQLite format 3") + QByteArray(2000, '\x5a'));
    }
    const QString png = writeQrPng(file(QStringLiteral("label.png")), "ANY");
    // The build tree's translation store is checked before and after, to show the jobs' programs
    // neither create nor rewrite it.
    const QFileInfo buildStore(QStringLiteral(TESSARYN_CUPS_TREE "/language.db"));
    const bool storeWas = buildStore.exists();
    const QDateTime storeTime = buildStore.lastModified();

    const struct {
        int line;
        const char* locale;
        QString queue;
        QString document;
        const char* message;
    } rows[] = {
        // The backend's messages, then the label filter's.
        {__LINE__, "en_US.UTF-8", QStringLiteral("lost"), png, "Unknown printer address: tessaryn://lost"},
        {__LINE__, "zh_CN.UTF-8", QStringLiteral("lost"), png, "无法识别的打印机地址：tessaryn://lost"},
        {__LINE__, "de_DE.UTF-8", QStringLiteral("lost"), png, "Unknown printer address: tessaryn://lost"},
        {__LINE__, "en_GB.UTF-8", queue, junk, "Not a label file"},
        {__LINE__, "zh_CN.UTF-8", queue, junk, "不是标签文件"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.line);
        // The fourth argument sets the job's locale, and only that decides the language of the
        // message.
        const int id = s_server->print(row.queue, row.document, {}, QString::fromLatin1(row.locale));
        ASSERT_GT(id, 0);
        ASSERT_TRUE(s_server->waitForJob(id, {QStringLiteral("canceled"), QStringLiteral("aborted")}))
            << s_server->job(id).state.toStdString();
        EXPECT_EQ(s_server->job(id).message, QString::fromUtf8(row.message));
    }

    // Only the shipped rows are read: no translation store appears where the
    // queue's programs ran.
    QDirIterator stores(s_server->root(), {QStringLiteral("language.db")}, QDir::Files, QDirIterator::Subdirectories);
    // gtest evaluates a streamed failure message only when the check fails, so next is called only
    // when a store was actually found.
    EXPECT_FALSE(stores.hasNext()) << stores.next().toStdString();
    const QFileInfo after(buildStore.filePath());
    EXPECT_EQ(after.exists(), storeWas);
    // When the store does not exist, lastModified is an invalid date both times, and two invalid
    // dates compare equal.
    EXPECT_EQ(after.lastModified(), storeTime);
}

TEST_F(CupsQueue, LpinfoFindsTheDriverForWhatDiscoveryReports)
{
    // One discovered device: its path, model and an empty third field. Exactly one device line
    // should come back.
    const QStringList lines = DeviceDiscovery::deviceLines(
        {{QStringLiteral("/dev/serial/by-id/usb-Tessaryn_RM6420_0042-if00-port0"), QStringLiteral("RM6420"), QString()}});
    ASSERT_EQ(lines.size(), 1);
    for (const QString& line : lines) {
        SCOPED_TRACE(line.toStdString());
        // direct URI "make and model" "info" "device ID" "location"
        const QStringList fields = line.split(QLatin1Char('"'));
        ASSERT_GE(fields.size(), 8);
        const QString deviceId = fields[5];
        const PrivateCupsServer::Output found =
            s_server->client(QStringLiteral("lpinfo"), {"--device-id", deviceId, "-m"});
        EXPECT_EQ(found.code, 0) << found.text.toStdString();
        EXPECT_TRUE(found.text.startsWith(QStringLiteral("tessaryn/tessaryn.ppd "))) << found.text.toStdString();
    }
}

TEST_F(CupsQueue, ImagesPrintAtTheChosenLabelLength)
{
    const auto printer = startPrinter(link());
    ASSERT_TRUE(printer);
    const QString queue = addQueue();
    const QString png = writeQrPng(file(QStringLiteral("label.png")), "LENGTH");
    const struct {
        int line;
        QStringList options;
        int lengthDots;
    } rows[] = {
        {__LINE__, {QStringLiteral("PageSize=80x24mm")}, 640},
        {__LINE__, {QStringLiteral("PageSize=30x24mm")}, 240},
        {__LINE__, {QStringLiteral("media=Custom.60x24mm")}, 480},
        {__LINE__, {QStringLiteral("PageSize=100x24mm"), QStringLiteral("fit-to-page")}, 800},
        {__LINE__, {}, 400}, // the queue's 50 x 24 mm
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.line);
        const int before = int(printer->pieces().size());
        const int id = s_server->print(queue, png, row.options);
        ASSERT_GT(id, 0);
        ASSERT_TRUE(s_server->waitForJob(id, {QStringLiteral("completed")})) << s_server->job(id).message.toStdString();
        const QStringList pieces = finishedPieces(*printer, before + 1);
        ASSERT_EQ(pieces.size(), before + 1);
        EXPECT_EQ(QImage(pieces.last()).size(), QSize(row.lengthDots, kTapeDots));
        EXPECT_EQ(readQr(pieces.last()).text, QStringLiteral("LENGTH"));
    }
}

TEST_F(CupsQueue, IppClientsChooseTubeAndCutterByTheirStandardNames)
{
    const auto printer = startPrinter(link());
    ASSERT_TRUE(printer);
    const QString queue = addQueue();
    // The queue advertises the IPP keywords heat-shrink-tube and trim, so clients can pick tube
    // and cutter without the vendor option names.
    EXPECT_TRUE(s_server->printerAttribute(queue, QStringLiteral("media-type-supported"))
                    .contains(QStringLiteral("heat-shrink-tube")));
    EXPECT_TRUE(s_server->printerAttribute(queue, QStringLiteral("finishings-supported")).contains(QStringLiteral("trim")));

    const QString png = writeQrPng(file(QStringLiteral("label.png")), "STANDARD-NAMES");
    const struct {
        int line;
        QStringList options;
        const char* command; // what the printer must be sent
        int times;
    } rows[] = {
        {__LINE__, {QStringLiteral("media-type=heat-shrink-tube")}, "SG 0 384 400", 1},
        {__LINE__, {QStringLiteral("finishings=11")}, "XT", 2},
        {__LINE__, {QStringLiteral("CutMedia=EndOfPage")}, "XT", 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.line);
        // The simulator's command list grows over all rows, so each row counts only the commands
        // added by its own job.
        const int before = countCommands(printer->commands(), QString::fromLatin1(row.command));
        const int id = s_server->print(queue, png, row.options);
        ASSERT_GT(id, 0);
        ASSERT_TRUE(s_server->waitForJob(id, {QStringLiteral("completed")})) << s_server->job(id).message.toStdString();
        EXPECT_EQ(countCommands(printer->commands(), QString::fromLatin1(row.command)) - before, row.times)
            << printer->commands().join(QLatin1Char('|')).toStdString();
    }
}

TEST_F(CupsQueue, LabelsAreCountedAsTheyLeaveThePrinterAndACancelIsNoFault)
{
    // Slow replies: the second job is still printing when it is cancelled.
    const auto printer = startPrinter(link(), kTape24 + QStringList{"--delay", "150"});
    ASSERT_TRUE(printer);
    const QString queue = addQueue();
    const QString png = writeQrPng(file(QStringLiteral("label.png")), "COUNTED");
    const int id = s_server->print(queue, png, {QStringLiteral("copies=3")});
    ASSERT_GT(id, 0);
    ASSERT_TRUE(s_server->waitForJob(id, {QStringLiteral("completed")})) << s_server->job(id).message.toStdString();
    // The completed three-copy job reports three impressions, one for each label.
    EXPECT_EQ(s_server->job(id).impressions, 3);

    // Only full-length label commands sent after this count belong to the job that will be
    // cancelled.
    const int before = countCommands(printer->commands(), QStringLiteral("SG 0 192 400"));
    const int cancelled = s_server->print(queue, png, {QStringLiteral("copies=40")});
    ASSERT_GT(cancelled, 0);
    ASSERT_TRUE(waitUntil(
        [&] { return countCommands(printer->commands(), QStringLiteral("SG 0 192 400")) - before >= 5; }, 60000));
    ASSERT_EQ(s_server->client(QStringLiteral("cancel"), {QString::number(cancelled)}).code, 0);
    ASSERT_TRUE(s_server->waitForJob(cancelled, {QStringLiteral("canceled")}));
    ASSERT_TRUE(waitUntil([&] { return s_server->printerState(queue) == QStringLiteral("idle"); }));
    // Every label body sent was finished and counted; nothing more.
    const int printed = countCommands(printer->commands(), QStringLiteral("SG 0 192 400")) - before;
    EXPECT_GE(printed, 5);
    // The cancelled job's impressions must equal the labels actually sent. Labels not yet started
    // must not be counted, and any label already sent must be counted.
    EXPECT_EQ(s_server->job(cancelled).impressions, printed);

    // The cancel is news in the log, not an error.
    QFile log(s_server->root() + QStringLiteral("/error_log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString logText = QString::fromUtf8(log.readAll());
    // The cancel must leave its message in the server's log.
    EXPECT_TRUE(logText.contains(QStringLiteral("打印任务被删除")));
    for (const QString& line : logText.split(QLatin1Char('\n'))) {
        if (line.contains(QStringLiteral("打印任务被删除"))) {
            // CUPS starts error-level log lines with "E ". The cancel's message may appear on
            // lines of any other level, but never at error level.
            EXPECT_FALSE(line.startsWith(QStringLiteral("E "))) << line.toStdString();
        }
    }
}
