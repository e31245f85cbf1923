#include "print/system/SystemPageChoice.h"
#include "print/system/SystemQueue.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <fstream>
#include <iterator>
#include <string>

using namespace tessaryn;

namespace {

// The PPD a CUPS driver program makes for one of its models; empty when the
// driver is not installed.
QString driverPpd(const QTemporaryDir& dir, const QString& driver, const QString& model)
{
    const QString program = QStringLiteral("/usr/lib/cups/driver/") + driver;
    if (!QFileInfo(program).isExecutable())
        return {};
    QProcess process;
    process.start(program, {QStringLiteral("cat"), model});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    const QString path = dir.filePath(driver + QStringLiteral(".ppd"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(process.readAllStandardOutput()) <= 0)
        return {};
    return path;
}

const QString kPtModel = QStringLiteral("ptouch:0/ppd/ptouch-driver/Brother-PT-P700-ptouch-pt.ppd");
const QString kDymoModel = QStringLiteral("dymo:0/cups/model/lw450.ppd");

// A driver of our own making: a cutter with per-job and per-page choices,
// a grey default that dithers, sizes in both orientations.
const char* const kCutterPpd = R"PPD(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "CUTTER.PPD"
*Manufacturer: "Test"
*Product: "(Cutter)"
*ModelName: "Cutter"
*ShortNickName: "Cutter"
*NickName: "Cutter"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsFilter: "application/vnd.cups-raster 0 rastertocutter"
*OpenUI *PageSize: PickOne
*DefaultPageSize: w144h72
*PageSize w144h72/2x1in: "<</PageSize[144 72]>>setpagedevice"
*PageSize w72h144/1x2in: "<</PageSize[72 144]>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*DefaultPageRegion: w144h72
*PageRegion w144h72/2x1in: "<</PageSize[144 72]>>setpagedevice"
*PageRegion w72h144/1x2in: "<</PageSize[72 144]>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: w144h72
*ImageableArea w144h72/2x1in: "0 0 144 72"
*ImageableArea w72h144/1x2in: "0 0 72 144"
*DefaultPaperDimension: w144h72
*PaperDimension w144h72/2x1in: "144 72"
*PaperDimension w72h144/1x2in: "72 144"
*OpenUI *Resolution: PickOne
*DefaultResolution: 203dpi
*Resolution 203dpi/203 DPI: "<</HWResolution[203 203]>>setpagedevice"
*Resolution 406dpi/406 DPI: "<</HWResolution[406 406]>>setpagedevice"
*CloseUI: *Resolution
*OpenUI *CutMedia/Cut: PickOne
*DefaultCutMedia: Never
*CutMedia Never/Never: "<</CutMedia 0>>setpagedevice"
*CutMedia EndOfJob/After the job: "<</CutMedia 2>>setpagedevice"
*CutMedia EndOfPage/After every label: "<</CutMedia 4>>setpagedevice"
*CloseUI: *CutMedia
*OpenUI *Shading: PickOne
*DefaultShading: Dither
*Shading Dither/Dither: "<</cupsColorSpace 0/cupsBitsPerColor 8>>setpagedevice"
*Shading Line/Line art: "<</cupsColorSpace 3/cupsBitsPerColor 1>>setpagedevice"
*CloseUI: *Shading
*DefaultFont: Courier
*Font Courier: Standard "(002.004S)" Standard ROM
)PPD";

// The cut as an IPP printer's PPD from CUPS offers it: a finishing template
// among others.
QByteArray finishingsPpd()
{
    QByteArray ppd(kCutterPpd);
    const qsizetype from = ppd.indexOf("*OpenUI *CutMedia");
    const qsizetype to = ppd.indexOf("*CloseUI: *CutMedia") + qsizetype(strlen("*CloseUI: *CutMedia\n"));
    ppd.replace(from, to - from,
                "*OpenUI *cupsFinishingTemplate/Finishing: PickOne\n"
                "*DefaultcupsFinishingTemplate: none\n"
                "*cupsFinishingTemplate none/None: \"\"\n"
                "*cupsFinishingTemplate staple/Staple: \"\"\n"
                "*cupsFinishingTemplate trim-after-pages/Cut after every label: \"\"\n"
                "*CloseUI: *cupsFinishingTemplate\n");
    return ppd;
}

} // namespace

// What printing needs from the drivers people have: resolution, sizes, the
// cutter switch and the choice that keeps the driver from dithering.
TEST(SystemQueue, ReadsResolutionSizesCutterAndOneBitChoiceFromDriverPpds)
{
    QTemporaryDir dir;
    const QString cutterPath = dir.filePath(QStringLiteral("cutter.ppd"));
    const QString finishingsPath = dir.filePath(QStringLiteral("finishings.ppd"));
    for (const auto& [path, text] : {std::pair{cutterPath, QByteArray(kCutterPpd)}, std::pair{finishingsPath, finishingsPpd()}}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    struct Row {
        int line;
        QString path;
        int dpi;
        QString size; // one size the queue lists
        double widthMm;
        double lengthMm;
        QString cutOption, cutOn, cutOff;
        QStringList monochrome;
        bool custom;
    };
    const QString pt = driverPpd(dir, QStringLiteral("ptouch"), kPtModel);
    const QString dymo = driverPpd(dir, QStringLiteral("dymo"), kDymoModel);
    QList<Row> rows{
        {__LINE__, cutterPath, 203, "w144h72", 50.8, 25.4, "CutMedia", "EndOfPage", "Never", {"Shading=Line"}, false},
        {__LINE__, finishingsPath, 203, "w72h144", 25.4, 50.8, "cupsFinishingTemplate", "trim-after-pages", "none",
         {"Shading=Line"}, false},
    };
    if (!pt.isEmpty())
        rows.append({__LINE__, pt, 180, "tz-12", 12.0, 100.2, "AutoCut", "True", "False", {}, true});
    if (!dymo.isEmpty())
        rows.append({__LINE__, dymo, 300, "w72h154", 25.4, 54.0, "", "", "", {"DymoHalftoning=Default"}, true});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        QString why;
        const std::optional<SystemQueue> queue = SystemQueue::fromPpd(QStringLiteral("q"), row.path, &why);
        ASSERT_TRUE(queue) << why.toStdString();
        EXPECT_EQ(queue->dpiX, row.dpi);
        EXPECT_EQ(queue->dpiY, row.dpi);
        bool listed = false;
        for (const SystemMediaSize& size : queue->media) {
            if (size.name == row.size) {
                listed = true;
                EXPECT_NEAR(size.widthMm, row.widthMm, 0.1);
                EXPECT_NEAR(size.lengthMm, row.lengthMm, 0.1);
            }
        }
        EXPECT_TRUE(listed);
        EXPECT_EQ(queue->cutOption, row.cutOption);
        EXPECT_EQ(queue->cutOn, row.cutOn);
        EXPECT_EQ(queue->cutOff, row.cutOff);
        EXPECT_EQ(queue->monochromeOptions, row.monochrome);
        EXPECT_EQ(queue->customSizes, row.custom);
    }
    if (pt.isEmpty() || dymo.isEmpty())
        GTEST_SKIP() << "printer-driver-ptouch or printer-driver-dymo is not installed";
}

TEST(SystemQueue, ADamagedPpdIsRefusedWithAReason)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bad.ppd"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("%!PS-Adobe-3.0\nnot a printer description\n");
    file.close();
    QString why;
    EXPECT_FALSE(SystemQueue::fromPpd(QStringLiteral("q"), path, &why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_FALSE(SystemQueue::fromPpd(QStringLiteral("q"), dir.filePath(QStringLiteral("none.ppd")), &why));
}

namespace {

bool cupsMapped()
{
    std::ifstream maps("/proc/self/maps");
    const std::string text((std::istreambuf_iterator<char>(maps)), std::istreambuf_iterator<char>());
    return text.find("/libcups.so") != std::string::npos;
}

// Whether the library was there before any test ran: linked in at start.
const bool cupsMappedAtStart = cupsMapped();

} // namespace

// A program that never uses a system printer never loads the CUPS client
// library (nor the TLS stack, Kerberos and Avahi it brings); the first
// question about a queue loads it.
TEST(SystemQueue, TheCupsLibraryIsLoadedWhenAQueueIsFirstUsed)
{
    EXPECT_FALSE(cupsMappedAtStart);
    QTemporaryDir dir;
    QString why;
    EXPECT_FALSE(SystemQueue::fromPpd(QStringLiteral("q"), dir.filePath(QStringLiteral("none.ppd")), &why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_TRUE(cupsMapped());
}

namespace {

SystemQueue tapeQueue()
{
    // A 12 mm tape printer: sizes listed across the tape, lengths made up
    // from 12.7 mm.
    SystemQueue q;
    q.dpiX = q.dpiY = 180;
    q.media = {{"hs-12", 11.6, 100.2}, {"tz-12", 12.0, 100.2}, {"hs-24", 23.6, 100.2}, {"tz-24", 24.0, 100.2}};
    q.customSizes = true;
    q.customMinWidthMm = q.customMinLengthMm = 12.7;
    q.customMaxWidthMm = q.customMaxLengthMm = 35000;
    return q;
}

SystemQueue zebraQueue()
{
    // Label sizes listed as they lie on the liner, wide labels sideways,
    // and made-up sizes from 19.05 mm wide.
    SystemQueue q;
    q.dpiX = q.dpiY = 203;
    q.media = {{"oe_2x1-label_2x1in", 50.8, 25.4}, {"oe_4x6-label_4x6in", 101.6, 152.4}, {"oe_2.25x1.25", 57.15, 31.75}};
    q.customSizes = true;
    q.customMinWidthMm = 19.05;
    q.customMaxWidthMm = 108;
    q.customMinLengthMm = 6.35;
    q.customMaxLengthMm = 990;
    return q;
}

SystemQueue sheetQueue()
{
    // Die-cut labels only, listed upright.
    SystemQueue q;
    q.media = {{"w72h154", 25.4, 54.3}, {"w79h252", 27.9, 88.9}, {"w167h288", 58.9, 101.6}};
    return q;
}

} // namespace

// The page a label goes on: the queue's own size in the orientation its
// media lists, never a size it refuses, and the nearest one it has when no
// size fits (then said so).
TEST(SystemPageChoice, LabelLiesOnAPageTheQueueTakes)
{
    struct Row {
        int line;
        SystemQueue queue;
        double width, height;
        QString size; // a prefix for made-up sizes
        double pageWidth, pageLength;
        bool turned;
        bool fallback;
    };
    const Row rows[] = {
        // A tape runs along the label: the tape's width across, the label's length along.
        {__LINE__, tapeQueue(), 40, 12, "Custom.", 12.0, 40, true, false},
        {__LINE__, tapeQueue(), 100.2, 24, "tz-24", 24.0, 100.2, true, false},
        {__LINE__, tapeQueue(), 12, 40, "Custom.", 12.0, 40, false, false},
        {__LINE__, tapeQueue(), 60, 24, "Custom.", 24.0, 60, true, false},
        // The Zebra takes 40 × 12 mm as it is: narrower pages it refuses.
        {__LINE__, zebraQueue(), 40, 12, "Custom.", 40, 12, false, false},
        {__LINE__, zebraQueue(), 50.8, 25.4, "oe_2x1-label_2x1in", 50.8, 25.4, false, false},
        {__LINE__, zebraQueue(), 25.4, 50.8, "oe_2x1-label_2x1in", 50.8, 25.4, true, false},
        // Die-cut labels: a listed size in either orientation, else the nearest.
        {__LINE__, sheetQueue(), 54.3, 25.4, "w72h154", 25.4, 54.3, true, false},
        {__LINE__, sheetQueue(), 25.4, 54.3, "w72h154", 25.4, 54.3, false, false},
        {__LINE__, sheetQueue(), 40, 12, "w72h154", 25.4, 54.3, true, true},
        {__LINE__, sheetQueue(), 80, 26, "w79h252", 27.9, 88.9, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        const SystemPageChoice page = SystemPageChoice::choose(row.queue, row.width, row.height);
        EXPECT_TRUE(page.sizeName.startsWith(row.size)) << page.sizeName.toStdString();
        EXPECT_NEAR(page.widthMm, row.pageWidth, 0.05);
        EXPECT_NEAR(page.lengthMm, row.pageLength, 0.05);
        EXPECT_EQ(page.turned, row.turned);
        EXPECT_EQ(page.fallback, row.fallback);
        if (page.sizeName.startsWith(QLatin1String("Custom."))) {
            // As wide as a listed size (the tape loaded) or a width the
            // queue makes up.
            bool listedWidth = false;
            for (const SystemMediaSize& size : row.queue.media)
                listedWidth = listedWidth || std::abs(size.widthMm - page.widthMm) < 0.01;
            EXPECT_TRUE(listedWidth || page.widthMm >= row.queue.customMinWidthMm - SystemPageChoice::kToleranceMm);
            EXPECT_GE(page.lengthMm, row.queue.customMinLengthMm - SystemPageChoice::kToleranceMm);
        }
    }
}
