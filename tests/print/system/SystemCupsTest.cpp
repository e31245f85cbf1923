#include "SystemLabelFixture.h"
#include "cups/PrivateCupsServer.h"
#include "preflight/SettingsPageReport.h"
#include "support/TempRoot.h"
#include "support/ZxingDecode.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <cups/raster.h>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

using namespace tessaryn;

namespace {

const QString kPtModel = QStringLiteral("ptouch:0/ppd/ptouch-driver/Brother-PT-P700-ptouch-pt.ppd");
const QString kDymoModel = QStringLiteral("dymo:0/cups/model/lw450.ppd");

// One page of CUPS raster as the driver got it.
struct DriverPage {
    int dpiX = 0;
    int dpiY = 0;
    int bitsPerColor = 0;
    bool blackAndWhite = true; // every sample is the lowest or the highest value
    QImage image;              // grey, black = 0
};

// Reads every page of a CUPS raster stream.
QList<DriverPage> readRaster(const QString& path)
{
    QList<DriverPage> pages;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return pages;
    cups_raster_t* raster = cupsRasterOpen(fd, CUPS_RASTER_READ);
    cups_page_header2_t header;
    while (raster && cupsRasterReadHeader2(raster, &header)) {
        DriverPage page;
        page.dpiX = int(header.HWResolution[0]);
        page.dpiY = int(header.HWResolution[1]);
        page.bitsPerColor = int(header.cupsBitsPerColor);
        page.image = QImage(int(header.cupsWidth), int(header.cupsHeight), QImage::Format_Grayscale8);
        // K spaces count ink up, W and sW count light up.
        const bool ink = header.cupsColorSpace == CUPS_CSPACE_K;
        const int bits = int(header.cupsBitsPerPixel);
        const int top = (1 << std::min(bits, 8)) - 1;
        std::vector<unsigned char> line(header.cupsBytesPerLine);
        for (unsigned y = 0; y < header.cupsHeight; ++y) {
            if (cupsRasterReadPixels(raster, line.data(), header.cupsBytesPerLine) == 0)
                break;
            uchar* out = page.image.scanLine(int(y));
            for (unsigned x = 0; x < header.cupsWidth; ++x) {
                int value = 0;
                if (bits == 1)
                    value = (line[x / 8] >> (7 - x % 8)) & 1;
                else
                    value = line[x * unsigned(bits / 8)];
                if (value != 0 && value != top)
                    page.blackAndWhite = false;
                const int light = ink ? top - value : value;
                out[x] = uchar(light * 255 / top);
            }
        }
        pages << page;
    }
    cupsRasterClose(raster);
    ::close(fd);
    return pages;
}

QString decodePage(const QImage& page)
{
    // The label runs to the page's edge: give it a quiet zone.
    QImage padded(page.width() + 60, page.height() + 60, QImage::Format_Grayscale8);
    padded.fill(255);
    for (int y = 0; y < page.height(); ++y)
        std::memcpy(padded.scanLine(y + 30) + 30, page.constScanLine(y), size_t(page.width()));
    const auto decoded = test::decodeGrey(padded.constBits(), padded.width(), padded.height(),
                                          int(padded.bytesPerLine()), ZXing::BarcodeFormat::Code128, true);
    return decoded ? QString::fromStdString(decoded->text) : QString();
}

class SystemPrintCups : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_server = new PrivateCupsServer;
        s_skip = s_server->start();
        if (!s_skip.isEmpty())
            return;
        for (const char* driver : {"/usr/lib/cups/driver/ptouch", "/usr/lib/cups/driver/dymo"}) {
            if (!QFileInfo(QString::fromLatin1(driver)).isExecutable()) {
                s_skip = QStringLiteral("printer-driver-ptouch and printer-driver-dymo are needed");
                return;
            }
        }
        // Each driver gets a stand-in that keeps what it was handed, with
        // its arguments, and then runs the driver on it.
        const QString captures = s_server->root() + QStringLiteral("/tmp/driver-input");
        QDir().mkpath(captures);
        QFile::setPermissions(captures, QFile::Permissions(0x7777));
        for (const char* name : {"rastertoptch", "raster2dymolw"}) {
            const QString stand = s_server->root() + QStringLiteral("/lib/cups/filter/") + QString::fromLatin1(name);
            QFile::remove(stand);
            QFile script(stand);
            script.open(QIODevice::WriteOnly);
            // A CUPS filter gets six arguments (the sixth its input file)
            // or reads its input from stdin; a driver foomatic-rip runs
            // gets its options as its one argument.
            script.write("#!/bin/sh\nn=" + captures.toUtf8() + "/$(date +%s%N)\n"
                         "printf '%s\\n' \"$*\" > \"$n.options\"\n"
                         "if [ $# -ge 6 ]; then cat \"$6\" > \"$n.ras\"; set -- \"$1\" \"$2\" \"$3\" \"$4\" \"$5\"; "
                         "else cat > \"$n.ras\"; fi\n"
                         "exec /usr/lib/cups/filter/" + QByteArray(name) + " \"$@\" < \"$n.ras\"\n");
            script.close();
            QFile::setPermissions(stand, QFile::Permissions(0x7555));
        }
        addQueue(QStringLiteral("pt"), kPtModel);
        addQueue(QStringLiteral("dymo"), kDymoModel);
    }
    static void TearDownTestSuite()
    {
        delete s_server;
        s_server = nullptr;
    }
    static void addQueue(const QString& name, const QString& model)
    {
        const auto out = s_server->client(
            QStringLiteral("lpadmin"),
            {"-p", name, "-E", "-v", QStringLiteral("file://%1/%2.out").arg(s_server->root(), name), "-m", model,
             "-o", "printer-error-policy=abort-job"});
        if (out.code != 0)
            s_skip = QStringLiteral("lpadmin: ") + out.text;
    }

    void SetUp() override
    {
        if (!s_skip.isEmpty())
            GTEST_SKIP() << s_skip.toStdString();
        QDir captures(s_server->root() + QStringLiteral("/tmp/driver-input"));
        for (const QString& name : captures.entryList(QDir::Files))
            captures.remove(name);
    }

    // Runs one of our programs against the private scheduler.
    PrivateCupsServer::Output run(const QString& program, const QStringList& args)
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("CUPS_SERVER"), s_server->socketPath());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("HOME"), m_home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.path() + QStringLiteral("/config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_home.path() + QStringLiteral("/data"));
        env.insert(QStringLiteral("XDG_STATE_HOME"), m_home.path() + QStringLiteral("/state"));
        env.insert(QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8"));
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, args);
        PrivateCupsServer::Output out;
        if (!process.waitForFinished(180000)) {
            process.kill();
            process.waitForFinished();
            out.text = QStringLiteral("timed out");
            return out;
        }
        out.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        out.text = QString::fromUtf8(process.readAll());
        return out;
    }

    QString label(const QStringList& records)
    {
        const QString file = m_home.path() + QStringLiteral("/cable.kql");
        QFile::remove(file);
        test::SystemLabel fixture;
        fixture.save(file, records);
        return file;
    }

    // What the drivers were handed since the test began: raster files and
    // the options each was run with.
    QStringList captured(const QString& suffix) const
    {
        QDir captures(s_server->root() + QStringLiteral("/tmp/driver-input"));
        QStringList files;
        for (const QString& name : captures.entryList({QStringLiteral("*") + suffix}, QDir::Files, QDir::Name))
            files << captures.filePath(name);
        return files;
    }

    static QByteArray deviceOutput(const QString& queue)
    {
        QFile file(s_server->root() + QLatin1Char('/') + queue + QStringLiteral(".out"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static inline PrivateCupsServer* s_server = nullptr;
    static inline QString s_skip;
    test::TempRoot m_root;
    QTemporaryDir m_home;
};

const QString kSystemPrint = QStringLiteral(TESSARYN_SYSTEM_PRINT);
const QString kCli = QStringLiteral(TESSARYN_CLI);

} // namespace

// Three records, two copies each, on a tape printer and a label printer:
// one job, each driver handed one bit per dot at its own resolution, a page
// per label copy in order, and every page's code reads back.
TEST_F(SystemPrintCups, OneJobOfOneBitPagesAtEachDriversResolution)
{
    const QStringList records{QStringLiteral("PWR-L1-01"), QStringLiteral("W-001"), QStringLiteral("NET-B7-12")};
    const QString file = label(records);
    struct Row {
        int line;
        QString queue;
        int dpi;
        // 12 mm across the feed, 40 mm along it (in whole points that are
        // whole dots), in the driver's dots.
        QSize page;
        int bits;
        bool viaCli;
    };
    const Row rows[] = {
        {__LINE__, QStringLiteral("pt"), 180, {85, 285}, 1, false},
        // The queue's one-bit choice, not its error diffusion.
        {__LINE__, QStringLiteral("dymo"), 300, {146, 475}, 1, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        SetUp();
        const QString settings = QStringLiteral(R"({"copycount":2,"onlySelectedData":false})");
        const auto out = row.viaCli ? run(kCli, {"print", file, "--settings", settings, "--printer", row.queue})
                                    : run(kSystemPrint, {file, "--settings", settings, "--printer", row.queue});
        ASSERT_EQ(out.code, 0) << out.text.toStdString();
        EXPECT_TRUE(out.text.contains(QStringLiteral("6 labels on the system printer ") + row.queue)) << out.text.toStdString();

        const QStringList rasters = captured(QStringLiteral(".ras"));
        ASSERT_EQ(rasters.size(), 1); // one job, one run of the driver
        const QList<DriverPage> pages = readRaster(rasters.first());
        ASSERT_EQ(pages.size(), 6);
        QStringList read;
        for (const DriverPage& page : pages) {
            EXPECT_EQ(page.dpiX, row.dpi);
            EXPECT_EQ(page.dpiY, row.dpi);
            EXPECT_EQ(page.image.size(), row.page);
            EXPECT_EQ(page.bitsPerColor, row.bits);
            EXPECT_TRUE(page.blackAndWhite);
            read << decodePage(page.image);
        }
        EXPECT_EQ(read, QStringList({records[0], records[0], records[1], records[1], records[2], records[2]}));
        EXPECT_FALSE(deviceOutput(row.queue).isEmpty());
    }
}

// "Cut automatically" switches the tape printer's cutter on, its absence
// switches it off, whatever the queue's default: the driver is asked for
// it, and its mode command to the printer (ESC i M) carries the auto-cut
// bit or not.
TEST_F(SystemPrintCups, CutSettingReachesThePrinter)
{
    const QString file = label({QStringLiteral("W-001"), QStringLiteral("W-002")});
    struct Row {
        int line;
        const char* settings;
        bool cut;
    };
    const Row rows[] = {
        {__LINE__, R"({"copycount":1,"onlySelectedData":false,"AutoCut":true})", true},
        {__LINE__, R"({"copycount":1,"onlySelectedData":false,"AutoCut":false})", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        SetUp();
        const auto out = run(kSystemPrint, {file, "--settings", QString::fromLatin1(row.settings), "--printer", "pt"});
        ASSERT_EQ(out.code, 0) << out.text.toStdString();
        const QStringList options = captured(QStringLiteral(".options"));
        ASSERT_EQ(options.size(), 1);
        QFile f(options.first());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString given = QString::fromUtf8(f.readAll());
        EXPECT_EQ(given.contains(QStringLiteral("AutoCut")), row.cut) << given.toStdString();
        const QByteArray device = deviceOutput(QStringLiteral("pt"));
        const qsizetype mode = device.indexOf(QByteArray("\x1biM", 3));
        ASSERT_GE(mode, 0);
        ASSERT_LT(mode + 3, device.size());
        EXPECT_EQ((uchar(device[mode + 3]) & 0x40) != 0, row.cut);
    }
}

// A job whose printer fails is aborted or cancelled by the scheduler; a
// queue stopped with the job waiting in it ends the print: each exits 1
// with the scheduler's words.
TEST_F(SystemPrintCups, AJobThatDoesNotPrintFailsWithTheSchedulersReason)
{
    const QString file = label({QStringLiteral("W-001")});
    // Printers whose connection fails mid-job: the backend says why and
    // gives up (the queue's policy aborts the job), or has the job
    // cancelled.
    struct Row {
        int line;
        const char* queue;
        int exitCode; // 1: failed, 5: cancel the job
        const char* ended;
    };
    const Row rows[] = {
        {__LINE__, "broken", 1, "aborted job"},
        {__LINE__, "refusing", 5, "cancelled job"},
    };
    QFile::setPermissions(s_server->root() + QStringLiteral("/lib/cups/backend"), QFile::Permissions(0x7755));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        const QString scheme = QString::fromLatin1(row.queue) + QStringLiteral("link");
        const QString backend = s_server->root() + QStringLiteral("/lib/cups/backend/") + scheme;
        {
            QFile script(backend);
            ASSERT_TRUE(script.open(QIODevice::WriteOnly));
            script.write("#!/bin/sh\n[ $# -eq 0 ] && exit 0\ncat > /dev/null\n"
                         "echo 'ERROR: The tape cassette is empty' >&2\nexit " + QByteArray::number(row.exitCode) + "\n");
        }
        QFile::setPermissions(backend, QFile::Permissions(0x7555));
        ASSERT_EQ(s_server->client(QStringLiteral("lpadmin"),
                                   {"-p", row.queue, "-E", "-v", scheme + QStringLiteral(":/tape"), "-m", kDymoModel, "-o",
                                    "printer-error-policy=abort-job"})
                      .code,
                  0);
        const auto out = run(kSystemPrint, {file, "--printer", row.queue});
        EXPECT_EQ(out.code, 1) << out.text.toStdString();
        EXPECT_TRUE(out.text.contains(QString::fromLatin1(row.ended))) << out.text.toStdString();
        EXPECT_TRUE(out.text.contains(QStringLiteral("The tape cassette is empty"))) << out.text.toStdString();
    }

    ASSERT_EQ(s_server->client(QStringLiteral("cupsdisable"), {"-r", "Out of labels", "dymo"}).code, 0);
    auto out = run(kCli, {"print", file, "--printer", "dymo"});
    EXPECT_EQ(out.code, 1) << out.text.toStdString();
    EXPECT_TRUE(out.text.contains(QStringLiteral("stopped on the system printer"))) << out.text.toStdString();
    EXPECT_TRUE(out.text.contains(QStringLiteral("Out of labels"))) << out.text.toStdString();
    s_server->client(QStringLiteral("cancel"), {"-a", "dymo"});
    s_server->client(QStringLiteral("cupsenable"), {"dymo"});

    // A queue that does not exist.
    out = run(kSystemPrint, {file, "--printer", "no-such-queue"});
    EXPECT_EQ(out.code, 1) << out.text.toStdString();
    EXPECT_TRUE(out.text.contains(QStringLiteral("no-such-queue"))) << out.text.toStdString();
}

// The settings page's estimate for a system printer: what the job is made
// of, and no timing of a link the queue does not have.
TEST_F(SystemPrintCups, EstimateShowsLabelsPagesAndLength)
{
    qputenv("CUPS_SERVER", s_server->socketPath().toUtf8());
    test::SystemLabel label;
    label.doc.settings().printerType = QStringLiteral("pt");
    label.save(m_home.path() + QStringLiteral("/estimate.kql"), {"A-1", "A-2", "A-3"});
    const QJsonObject e = QJsonDocument::fromJson(
                              SettingsPageReport::estimate(label.doc, QStringLiteral(R"({"copycount":2,"onlySelectedData":false})"))
                                  .toUtf8())
                              .object();
    EXPECT_TRUE(e.value(QStringLiteral("system")).toBool());
    EXPECT_TRUE(e.value(QStringLiteral("queueKnown")).toBool());
    EXPECT_EQ(e.value(QStringLiteral("labels")).toInt(), 6);
    EXPECT_EQ(e.value(QStringLiteral("pages")).toInt(), 6);
    // 40 mm of 12 mm tape a label.
    EXPECT_NEAR(e.value(QStringLiteral("pageWidthMm")).toDouble(), 12.0, 0.1);
    EXPECT_NEAR(e.value(QStringLiteral("lengthMm")).toDouble(), 240.0, 0.5);
    for (const char* serialOnly : {"seconds", "linkSeconds", "waitSeconds", "bytes"})
        EXPECT_FALSE(e.contains(QLatin1String(serialOnly))) << serialOnly;
    qunsetenv("CUPS_SERVER");
}
