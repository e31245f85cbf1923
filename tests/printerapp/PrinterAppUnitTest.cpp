// The printer application's pure parts: its media names, what a cassette
// answer means for the printer's IPP state, the status keywords it maps,
// where it keeps its state and its socket, how it reads pictures, which
// raster pages fit a label and which saved jobs a restart ends.

#include "printerapp/CassetteReport.h"
#include "printerapp/ControlSocket.h"
#include "printerapp/ImageDocument.h"
#include "printerapp/InterruptedJobs.h"
#include "printerapp/JobStatus.h"
#include "printerapp/LabelJob.h"
#include "printerapp/LabelMedia.h"
#include "printerapp/PrinterAppSystem.h"
#include "printerapp/PrinterPorts.h"
#include "printerapp/StateFileNames.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

using namespace tessaryn;

TEST(PrinterAppMedia, SizeNamesRunAlongTheTapeAcrossTheCassette)
{
    EXPECT_EQ(LabelMedia::sizeName(40, 12), QStringLiteral("custom_40x12mm_40x12mm"));
    const QStringList sizes = LabelMedia::supportedSizes();
    EXPECT_TRUE(sizes.contains(QStringLiteral("custom_40x12mm_40x12mm")));
    EXPECT_TRUE(sizes.contains(QStringLiteral("custom_100x24mm_100x24mm")));
    // Beside its fixed sizes, the list holds a min and a max range entry; lengthOf below refuses 4
    // mm and 20000 mm, which fall outside the 5 to 10000 mm these two entries span.
    EXPECT_TRUE(sizes.contains(QStringLiteral("custom_min_5x6mm")));
    EXPECT_TRUE(sizes.contains(QStringLiteral("custom_max_10000x24mm")));

    // Each row keeps its own __LINE__ so that SCOPED_TRACE names the failing row; every table test
    // below uses the same pattern.
    const struct {
        int line;
        const char* name;
        int length;
    } rows[] = {
        {__LINE__, "custom_40x12mm_40x12mm", 40},
        {__LINE__, "custom_75x6mm_75x6mm", 75},
        {__LINE__, "custom_40x13mm_40x13mm", 0}, // no such cassette
        {__LINE__, "custom_4x12mm_4x12mm", 0},   // shorter than a label can be
        {__LINE__, "custom_20000x12mm_20000x12mm", 0},
        {__LINE__, "na_letter_8.5x11in", 0},
        {__LINE__, "", 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.line);
        // lengthOf gives the length in millimetres for a name it accepts and 0 for anything else:
        // an unknown width such as 13, a length out of range, a name that is not a custom label
        // size, or an empty string.
        EXPECT_EQ(LabelMedia::lengthOf(QString::fromLatin1(row.name)), row.length);
    }
}

// Each option follows one input alone: trim sets autoCut, only the media type heat-shrink-tube
// sets heatShrink, and only the exact text true sets mirror, so the last row's yes and empty type
// give all three false.
TEST(PrinterAppMedia, JobOptionsFollowFinishingsMediaTypeAndMirror)
{
    const struct {
        int line;
        bool trim;
        const char* type;
        const char* mirror;
        bool autoCut, heatShrink, mirrored;
    } rows[] = {
        {__LINE__, false, "labels-continuous", "false", false, false, false},
        {__LINE__, true, "labels-continuous", "false", true, false, false},
        {__LINE__, false, "heat-shrink-tube", "false", false, true, false},
        {__LINE__, false, "labels-continuous", "true", false, false, true},
        {__LINE__, true, "heat-shrink-tube", "true", true, true, true},
        {__LINE__, false, "", "yes", false, false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.line);
        const QueueOptions options =
            LabelMedia::jobOptions(row.trim, QString::fromLatin1(row.type), QString::fromLatin1(row.mirror));
        EXPECT_EQ(options.autoCut, row.autoCut);
        EXPECT_EQ(options.heatShrink, row.heatShrink);
        EXPECT_EQ(options.mirror, row.mirrored);
    }
}

TEST(PrinterAppCassette, AnswersBecomeReasonsReadyMediaAndSupply)
{
    // Supply level is the length left over the most seen, rounded up: 120000 of 240000 is 50, 8000
    // of 240000 is 3.3 and becomes 4, and 200 becomes 1. A width of zero or below, or one that is
    // not known, gives width 0, level -1 and no supply name. A disconnected printer reports
    // offline even with tape in.
    const struct {
        int line;
        CassetteInfo info;
        qint64 mostSeen; // the most tape the cassette was seen with
        bool connected;
        bool offline, empty, needed;
        int width;
        int level;
        const char* supply;
    } rows[] = {
        // A cassette seen for the first time is full; then what is left of
        // the most it had, never under 1 % while there is tape.
        {__LINE__, {240000, 12}, 0, true, false, false, false, 12, 100, "tape-12mm"},
        {__LINE__, {120000, 12}, 240000, true, false, false, false, 12, 50, "tape-12mm"},
        {__LINE__, {8000, 12}, 240000, true, false, false, false, 12, 4, "tape-12mm"},
        {__LINE__, {200, 12}, 240000, true, false, false, false, 12, 1, "tape-12mm"}, // low
        {__LINE__, {0, 24}, 240000, true, false, true, true, 24, 0, "tape-24mm"},
        {__LINE__, {-5, 6}, 0, true, false, true, true, 6, 0, "tape-6mm"},
        {__LINE__, {0, -2}, 0, true, false, true, true, 0, -1, ""},  // no cassette
        {__LINE__, {0, -1}, 0, true, false, false, true, 0, -1, ""}, // one it does not accept
        {__LINE__, {0, 0}, 0, true, true, false, false, 0, -1, ""},  // no answer about it
        {__LINE__, {240000, 12}, 0, false, true, false, false, 0, -1, ""},
        {__LINE__, {100, 99}, 0, true, false, false, true, 0, -1, ""}, // a width no cassette has
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.line);
        const CassetteReport report = CassetteReport::from(row.info, row.connected, 8, row.mostSeen);
        EXPECT_EQ(report.offline, row.offline);
        // A length of zero or below with a known width reports both empty and needed, with level 0
        // and the supply still named, as tape-24mm and tape-6mm show.
        EXPECT_EQ(report.mediaEmpty, row.empty);
        EXPECT_EQ(report.mediaNeeded, row.needed);
        EXPECT_EQ(report.widthMm, row.width);
        EXPECT_EQ(report.supplyLevel, row.level);
        EXPECT_EQ(report.supplyDescription, QString::fromUtf8(row.supply));
        // Low is worked out here rather than tabled: only a positive length under 8000 with a
        // recognised width counts. So 8000 itself, at level 4, is not low while 200 is, and an
        // empty cassette is empty, not low.
        EXPECT_EQ(report.mediaLow, row.info.length > 0 && row.info.length < 8000 && report.widthMm > 0);
    }
}

// Only the listed error and report keywords map to a reason, with connecting-to-device counted as
// offline; a keyword with no mapping, or an empty one, gives PAPPL_PREASON_NONE.
TEST(PrinterAppStatus, JobCodeKeywordsBecomePrinterReasons)
{
    const struct {
        int line;
        const char* keyword;
        pappl_preason_t reason;
    } rows[] = {
        {__LINE__, "media-needed-error", PAPPL_PREASON_MEDIA_NEEDED},
        {__LINE__, "media-empty-error", PAPPL_PREASON_MEDIA_EMPTY},
        {__LINE__, "media-low-report", PAPPL_PREASON_MEDIA_LOW},
        {__LINE__, "connecting-to-device", PAPPL_PREASON_OFFLINE},
        {__LINE__, "media-jam-error", PAPPL_PREASON_MEDIA_JAM},
        {__LINE__, "cups-insecure-filter-warning", PAPPL_PREASON_NONE},
        {__LINE__, "", PAPPL_PREASON_NONE},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.line);
        EXPECT_EQ(JobStatus::reasonFor(QString::fromLatin1(row.keyword)), row.reason);
    }
}

// An absolute service folder wins and is used as given, only its part before the first colon when
// it lists several. Otherwise an absolute XDG folder, trailing slash dropped, gets the app folder
// appended. Relative values of either fall back to home/.local/state, and with nothing set the
// result is empty.
TEST(PrinterAppSystemFolders, StateFolderFollowsServiceThenXdgThenHome)
{
    const struct {
        int line;
        const char* service;
        const char* xdg;
        const char* home;
        const char* folder;
    } rows[] = {
        {__LINE__, "/var/lib/tessaryn-printer-app", "/x", "/home/a", "/var/lib/tessaryn-printer-app"},
        {__LINE__, "/var/lib/a:/var/lib/b", "", "", "/var/lib/a"},
        {__LINE__, "", "/home/a/state", "/home/a", "/home/a/state/tessaryn-printer-app"},
        {__LINE__, "", "/home/a/state/", "/home/a", "/home/a/state/tessaryn-printer-app"},
        {__LINE__, "", "relative/state", "/home/a", "/home/a/.local/state/tessaryn-printer-app"},
        {__LINE__, "relative", "", "/home/a", "/home/a/.local/state/tessaryn-printer-app"},
        {__LINE__, "", "", "", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.line);
        EXPECT_EQ(PrinterAppSystem::stateFolder(QString::fromLatin1(row.service), QString::fromLatin1(row.xdg),
                                                QString::fromLatin1(row.home)),
                  QString::fromLatin1(row.folder));
    }
}

namespace {

// A 64 × 32 picture: white with a black 16 × 16 square in its middle.
QImage squarePicture(QImage::Format format)
{
    // Drawing happens in RGB32 and the conversion comes last, so every format starts from the same
    // pixels; the temporary QPainter is destroyed at the end of its statement, which ends painting
    // before the conversion.
    QImage picture(64, 32, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter(&picture).fillRect(24, 8, 16, 16, Qt::black);
    return picture.convertToFormat(format);
}

// The share of black (below half grey) dots in `rect` of a grey image.
double blackShare(const QImage& grey, const QRect& rect)
{
    int black = 0;
    // Both loops include bottom() and right(), which for a QRect are its last row and column, so
    // exactly width × height dots are counted and the share lies between 0 and 1.
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x)
            black += qGray(grey.pixel(x, y)) < 128;
    }
    return double(black) / (rect.width() * rect.height());
}

} // namespace

// Every kind of PNG and JPEG reads as the picture it is; files that are cut
// short, of another kind than they claim, or not pictures at all are
// refused with a reason, never half read.
TEST(PrinterAppPictures, EveryKindReadsAndDamagedFilesAreRefused)
{
    QTemporaryDir dir;
    // The file holds PDF text under a .png name, so decode must judge the bytes rather than the
    // file name, as checked after the table.
    const QString pdf = dir.filePath(QStringLiteral("document.png"));
    {
        QFile file(pdf);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.4\n1 0 obj << /Type /Catalog >> endobj\ntrailer << /Root 1 0 R >>\n%%EOF\n");
    }
    // 1-bit grey: a bit set is white.
    QImage grey1(64, 32, QImage::Format_Mono);
    // Index 0 is black and 1 white, so fill(1) whitens the whole picture and setting 0 draws the
    // same 16 × 16 square at 24, 8 that squarePicture draws.
    grey1.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    grey1.fill(1);
    for (int y = 8; y < 24; ++y) {
        for (int x = 24; x < 40; ++x)
            grey1.setPixel(x, y, 0);
    }
    QImage transparent(64, 32, QImage::Format_ARGB32);
    transparent.fill(Qt::transparent); // black ink nowhere: the label is white
    QPainter(&transparent).fillRect(24, 8, 16, 16, Qt::black);
    const struct {
        int line;
        QImage picture;  // saved as `saveAs`, then read as `readAs`
        const char* saveAs;
        const char* readAs;
        int cutTo; // bytes kept, 0 for all
        bool reads;
    } rows[] = {
        {__LINE__, grey1, "png", "png", 0, true},
        {__LINE__, squarePicture(QImage::Format_Grayscale8), "png", "png", 0, true},
        {__LINE__, squarePicture(QImage::Format_Grayscale16), "png", "png", 0, true},
        {__LINE__, squarePicture(QImage::Format_Indexed8), "png", "png", 0, true},
        {__LINE__, squarePicture(QImage::Format_RGB32), "png", "png", 0, true},
        {__LINE__, transparent, "png", "png", 0, true},
        {__LINE__, squarePicture(QImage::Format_RGB32), "jpeg", "jpeg", 0, true},
        {__LINE__, squarePicture(QImage::Format_Grayscale8), "jpeg", "jpeg", 0, true},
        {__LINE__, squarePicture(QImage::Format_RGB32), "png", "png", 60, false}, // cut short
        {__LINE__, squarePicture(QImage::Format_RGB32), "png", "jpeg", 0, false}, // not what it claims
        {__LINE__, squarePicture(QImage::Format_RGB32), "jpeg", "png", 0, false},
    };
    // n gives each row its own file, so no row can read bytes left from another.
    int n = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.line);
        const QString path = dir.filePath(QStringLiteral("picture%1").arg(++n));
        // The picture is saved to memory first so that its bytes can be truncated before they
        // reach the file.
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(row.picture.save(&buffer, row.saveAs));
        if (row.cutTo)
            bytes.truncate(row.cutTo);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // Closing flushes the written bytes, so decode sees the whole file.
        file.close();

        QString problem;
        const QImage read = ImageDocument::decode(path, row.readAs, &problem);
        // Success and an empty problem must go together: a read picture leaves no reason and a
        // refusal always gives one, which is streamed into the failure message.
        EXPECT_EQ(!read.isNull(), row.reads) << problem.toStdString();
        EXPECT_EQ(problem.isEmpty(), row.reads);
        if (read.isNull())
            continue;
        // On a label of its own size it prints as it is: black square, white
        // around it (transparency is the label's white).
        const QImage label = ImageDocument::onLabel(read, QSize(64, 32), false, false);
        ASSERT_EQ(label.size(), QSize(64, 32));
        // The square spans 24 to 39 across and 8 to 23 along; the inner box tested sits two dots
        // inside it and the side strips stay four dots clear, leaving room for soft JPEG edges.
        EXPECT_GT(blackShare(label, QRect(26, 10, 12, 12)), 0.95);
        EXPECT_LT(blackShare(label, QRect(0, 0, 20, 32)), 0.05);
        EXPECT_LT(blackShare(label, QRect(44, 0, 20, 32)), 0.05);
    }
    QString problem;
    EXPECT_TRUE(ImageDocument::decode(pdf, "png", &problem).isNull());
    EXPECT_FALSE(problem.isEmpty());
    // A path with no file behind it also reads as a null picture.
    EXPECT_TRUE(ImageDocument::decode(dir.filePath(QStringLiteral("missing.png")), "png", &problem).isNull());
}

TEST(PrinterAppPictures, SmallerPicturesKeepTheirSizeLargerOnesFit)
{
    const QImage picture = squarePicture(QImage::Format_RGB32); // 64 × 32
    // On 128 × 64 the picture keeps its 64 × 32 size and is centred with offsets 32 and 16, moving
    // the square to 56, 24. On 32 × 16 it is halved, so the square becomes 8 × 8 at 12, 4. With
    // fill on 32 × 32 the picture covers the label at its own scale, its middle 32 columns are
    // kept, and the square lands at 8, 8.
    const struct {
        int line;
        QSize label;
        bool fill;
        QRect square; // where the black square lands
    } rows[] = {
        {__LINE__, QSize(128, 64), false, QRect(56, 24, 16, 16)},  // centred at its size
        {__LINE__, QSize(32, 16), false, QRect(12, 4, 8, 8)},      // shrunk to fit
        {__LINE__, QSize(64, 64), false, QRect(24, 24, 16, 16)},   // fits across, centred along
        {__LINE__, QSize(32, 32), true, QRect(8, 8, 16, 16)},      // fill: covers the label
        {__LINE__, QSize(63, 31), false, QRect(24, 8, 16, 16)},    // a dot larger: as it is, not blurred
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.line);
        const QImage label = ImageDocument::onLabel(picture, row.label, row.fill, false);
        ASSERT_EQ(label.size(), row.label);
        // The square is shrunk by one dot on each side so that edges blended by scaling do not
        // count. The total black count must then match the square's area within two widths plus
        // two, e.g. 256 ± 34 dots for a 16 × 16 square.
        EXPECT_GT(blackShare(label, row.square.adjusted(1, 1, -1, -1)), 0.9);
        // Adding 0.5 before truncating rounds the share times the area back to a whole count.
        const int black = int(blackShare(label, label.rect()) * label.width() * label.height() + 0.5);
        EXPECT_NEAR(black, row.square.width() * row.square.height(), row.square.width() * 2 + 2);
    }
}

// A client's raster page is checked against the label before any of its
// lines is read: larger than the label, than the print head, or at
// another resolution, it is refused.
TEST(PrinterAppRaster, PagesLargerThanTheLabelOrHeadAreRefused)
{
    // Both headers come from CUPS at 203 dpi in 8-bit grey; the 40 × 24 mm one stands for the
    // wider cassette.
    cups_page_header2_t label;
    ASSERT_TRUE(cupsRasterInitPWGHeader(&label, pwgMediaForPWG("custom_40x12mm_40x12mm"), "sgray_8", 203, 203,
                                        "one-sided", nullptr));
    cups_page_header2_t wide;
    ASSERT_TRUE(cupsRasterInitPWGHeader(&wide, pwgMediaForPWG("custom_40x24mm_40x24mm"), "sgray_8", 203, 203,
                                        "one-sided", nullptr));
    const auto page = [](const cups_page_header2_t& base, int dx, int dy, unsigned dpi) {
        cups_page_header2_t header = base;
        // The sums are unsigned, so a negative dx wraps and the addition still subtracts: dx −20
        // makes the page 20 dots narrower.
        header.cupsWidth += unsigned(dx);
        header.cupsHeight += unsigned(dy);
        // Bytes per line equals the width because 8-bit grey takes one byte per dot.
        header.cupsBytesPerLine = header.cupsWidth;
        header.HWResolution[0] = header.HWResolution[1] = dpi;
        return header;
    };
    cups_page_header2_t overHead = wide;
    // Here page and media agree, so this height alone is what makes the row fail.
    overHead.cupsHeight = 400; // a label that claims more than the head has
    // A page of exactly the media's size, or smaller, fits; one dot more either way, a huge width,
    // or 300 dpi against the 203 dpi media is refused.
    const struct {
        int line;
        cups_page_header2_t page;
        cups_page_header2_t media;
        bool fits;
    } rows[] = {
        {__LINE__, page(label, 0, 0, 203), label, true},
        {__LINE__, page(label, -20, -10, 203), label, true},
        {__LINE__, page(label, 1, 0, 203), label, false},
        {__LINE__, page(label, 0, 1, 203), label, false},
        {__LINE__, page(label, 100000, 0, 203), label, false},
        {__LINE__, page(label, 0, 0, 300), label, false},
        {__LINE__, page(wide, 0, 0, 203), wide, true},
        {__LINE__, page(overHead, 0, 0, 203), overHead, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.line);
        EXPECT_EQ(LabelJob::pageProblem(row.page, row.media).isEmpty(), row.fits);
    }
    // bitmapHeader keeps the width but packs one bit per dot, rounding bytes per line up: a
    // 321-dot line needs (321 + 7) / 8 = 41 bytes.
    const cups_page_header2_t bitmap = LabelJob::bitmapHeader(label);
    EXPECT_EQ(bitmap.cupsBitsPerPixel, 1u);
    EXPECT_EQ(bitmap.cupsBytesPerLine, (label.cupsWidth + 7) / 8);
    EXPECT_EQ(bitmap.cupsWidth, label.cupsWidth);
}

// In IPP job states, 3 is pending, 5 processing, 8 aborted and 9 completed. abort rewrites only
// state 5 to 8 and leaves pending and completed jobs alone. It lists each changed job with the id
// of the Printer block around it, in file order. Job 3's escaped name holding state=\"5\" sits
// inside a quoted value and is not matched.
TEST(PrinterAppRestart, JobsThatWerePrintingEndAsAborted)
{
    const QByteArray saved = "UUID urn:uuid:1\n"
                             "<Printer id=\"2\" name=\"office\">\n"
                             "Job id=\"3\" name=\"a state=\\\"5\\\" b\" state=\"3\" username=\"u\"\n"
                             "Job id=\"4\" name=\"labels\" state=\"5\" username=\"u\"\n"
                             "Job id=\"5\" name=\"done\" state=\"9\"\n"
                             "</Printer>\n"
                             "<Printer id=\"7\" name=\"tube\">\n"
                             "Job id=\"1\" state=\"5\" name=\"x\"\n"
                             "</Printer>\n";
    QList<InterruptedJobs::Job> jobs;
    const QByteArray changed = InterruptedJobs::abort(saved, &jobs);
    ASSERT_EQ(jobs.size(), 2);
    EXPECT_EQ(jobs[0].printerId, 2);
    EXPECT_EQ(jobs[0].jobId, 4);
    EXPECT_EQ(jobs[1].printerId, 7);
    EXPECT_EQ(jobs[1].jobId, 1);
    // The expected text is the saved text with only those two state values changed, one job in
    // each printer.
    QByteArray expected = saved;
    expected.replace("Job id=\"4\" name=\"labels\" state=\"5\"", "Job id=\"4\" name=\"labels\" state=\"8\"");
    expected.replace("Job id=\"1\" state=\"5\"", "Job id=\"1\" state=\"8\"");
    EXPECT_EQ(changed, expected); // a name that reads like a state is left as it is
}

TEST(PrinterAppRestart, NamesAreCutAtACharacterSoTheStateReadsBack)
{
    // The limit is 255 octets, cut at a UTF-8 character boundary: 100 three-octet characters make
    // 300 octets and 85 of them fill exactly 255. After 252 ASCII octets the character still fits
    // and only the trailing b goes.
    const QByteArray threeOctets = "\xe6\xa0\x87"; // 标
    const struct {
        int line;
        QByteArray name;
        QByteArray expected;
    } rows[] = {
        {__LINE__, QByteArray(255, 'a'), QByteArray(255, 'a')},
        {__LINE__, QByteArray(256, 'a'), QByteArray(255, 'a')},
        {__LINE__, "short", "short"},
        // 254 octets, then a character of three: it is left out whole.
        {__LINE__, QByteArray(254, 'a') + threeOctets, QByteArray(254, 'a')},
        {__LINE__, QByteArray(252, 'a') + threeOctets + "b", QByteArray(252, 'a') + threeOctets},
        {__LINE__, threeOctets.repeated(100), threeOctets.repeated(85)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.line);
        EXPECT_EQ(StateFileNames::cut(row.name), row.expected);
    }

    // In a saved state: names, owners and formats of jobs, escaped as saved;
    // everything else stays as it was.
    const QByteArray saved = "UUID urn:uuid:1\n"
                             "<Printer id=\"2\" name=\"" + QByteArray(300, 'p') + "\">\n"
                             "Job format=\"image/png\" id=\"3\" name=\"" + QByteArray(298, 'x') + "\\\"\\\\tail\" "
                             "state=\"9\" username=\"" + QByteArray(400, 'u') + "\"\n"
                             "Job format=\"image/png\" id=\"4\" name=\"ok\" state=\"9\" username=\"u\"\n"
                             "</Printer>\n";
    bool changed = false;
    // The printer's 300-octet name is kept, so only job fields are cut. Job 3's name of 298 x
    // followed by an escaped quote, backslash and tail loses everything past 255 x, and the
    // 400-octet username becomes 255.
    const QByteArray cutText = StateFileNames::cutInState(saved, &changed);
    EXPECT_TRUE(changed);
    const QByteArray expected = "UUID urn:uuid:1\n"
                                "<Printer id=\"2\" name=\"" + QByteArray(300, 'p') + "\">\n"
                                "Job format=\"image/png\" id=\"3\" name=\"" + QByteArray(255, 'x') + "\" "
                                "state=\"9\" username=\"" + QByteArray(255, 'u') + "\"\n"
                                "Job format=\"image/png\" id=\"4\" name=\"ok\" state=\"9\" username=\"u\"\n"
                                "</Printer>\n";
    EXPECT_EQ(cutText, expected);
    // A quote and a backslash at the cut keep their escapes.
    const QByteArray atCut = "Job id=\"5\" name=\"" + QByteArray(253, 'x') + "\\\"\\\\" + QByteArray(10, 'y') + "\"";
    // The limit counts unescaped octets: 253 x plus the quote and the backslash make 255, so both
    // stay and are written back with their escapes, while the ten y go.
    EXPECT_EQ(StateFileNames::cutInState(atCut, &changed), "Job id=\"5\" name=\"" + QByteArray(253, 'x') + "\\\"\\\\\"");
    // Nothing to cut: the text comes back as it was.
    EXPECT_EQ(StateFileNames::cutInState(expected, &changed), expected);
    // changed was left true by the earlier call, so cutInState must set it false itself when
    // nothing is cut.
    EXPECT_FALSE(changed);
}

TEST(PrinterAppControlSocket, LivesInTheUsersOwnRuntimeFolder)
{
    // own is private to the user at 0700 and open is writable by all at 0777; the rows show that
    // only own is taken.
    QTemporaryDir dir;
    const QString own = dir.filePath(QStringLiteral("own"));
    const QString open = dir.filePath(QStringLiteral("open"));
    ASSERT_TRUE(QDir().mkpath(own));
    ASSERT_TRUE(QDir().mkpath(open));
    ::chmod(QFile::encodeName(own).constData(), 0700);
    ::chmod(QFile::encodeName(open).constData(), 0777);
    const unsigned me = unsigned(::getuid());
    // other is a uid that is not the running one: 1000 when running as root, else 0.
    const unsigned other = me == 0 ? 1000 : 0;
    // An absolute XDG folder, trailing slash dropped, is used for the running user's uid, but not
    // when it is open to all or when another uid is given. Otherwise root gets
    // /run/tessaryn-printer-app and any other uid gets a folder named with its uid under the third
    // argument, here /tmp.
    const struct {
        int line;
        unsigned uid;
        QString xdg;
        QString folder;
    } rows[] = {
        {__LINE__, me, own, own},
        {__LINE__, me, own + QLatin1Char('/'), own},
        {__LINE__, me, open, me == 0 ? QStringLiteral("/run/tessaryn-printer-app") : QStringLiteral("/tmp/tessaryn-printer-app-%1").arg(me)},
        {__LINE__, 0, QStringLiteral("relative"), QStringLiteral("/run/tessaryn-printer-app")},
        {__LINE__, 0, QString(), QStringLiteral("/run/tessaryn-printer-app")},
        {__LINE__, 1000, QString(), QStringLiteral("/tmp/tessaryn-printer-app-1000")},
        {__LINE__, other, own, other == 0 ? QStringLiteral("/run/tessaryn-printer-app") : QStringLiteral("/tmp/tessaryn-printer-app-%1").arg(other)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.line);
        EXPECT_EQ(ControlSocket::folder(row.uid, row.xdg, QStringLiteral("/tmp")), row.folder);
    }
    // The socket name carries the uid after the app name, except for uid 0, which gets none.
    EXPECT_EQ(ControlSocket::path(own, 0), own + QStringLiteral("/tessaryn-printer-app.sock"));
    EXPECT_EQ(ControlSocket::path(own, 1000), own + QStringLiteral("/tessaryn-printer-app1000.sock"));
}

// printerInState returns the name of the saved printer whose uri points at the port asked about,
// or an empty name when none does.
TEST(PrinterAppPorts, SavedPrintersNameThePortTheyHave)
{
    QTemporaryDir dir;
    const QString device = dir.filePath(QStringLiteral("ttyUSB0"));
    // The temporary QFile creates an empty file, so the link below has a real target, and it
    // closes that file at the end of the statement.
    QFile(device).open(QIODevice::WriteOnly);
    const QString link = dir.filePath(QStringLiteral("by-id"));
    ASSERT_TRUE(QFile::link(device, link));
    const QByteArray state = "DefaultPrinterID 1\n"
                             "<Printer did=\"MFG:Tessaryn;\" driver=\"auto\" id=\"1\" name=\"shelf \\\"A\\\"\" uri=\"tessaryn:"
                             + QFile::encodeName(device) + "\">\nNextJobId 3\n</Printer>\n"
                             "<Printer id=\"2\" name=\"finder\" uri=\"tessaryn://auto\">\n</Printer>\n";
    const struct {
        int line;
        QString uri;
        const char* holder;
    } rows[] = {
        {__LINE__, QStringLiteral("tessaryn:") + device, "shelf \"A\""},
        {__LINE__, QStringLiteral("tessaryn://") + device, "shelf \"A\""},
        {__LINE__, QStringLiteral("tessaryn:") + link, "shelf \"A\""},          // a link to the same device
        {__LINE__, QStringLiteral("tessaryn://auto"), "finder"},
        {__LINE__, QStringLiteral("tessaryn:") + dir.filePath(QStringLiteral("ttyUSB1")), ""},
        {__LINE__, QStringLiteral("file:") + device, ""},                      // not a printer address
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.line);
        EXPECT_EQ(PrinterPorts::printerInState(state, row.uri), QString::fromUtf8(row.holder));
    }
}
